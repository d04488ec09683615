/*
 * Keeps a bounded tail of the child's stderr and a private pidfd for signalling the child, each
 * behind its own mutex.
 */
#include "SupervisorState.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvikd {

void SupervisorState::record_stderr(const char* data, std::size_t size) {
    std::lock_guard lock(flight_recorder_mutex);
    // A chunk this large replaces everything held; a smaller one is appended and the excess
    // dropped from the front, so 65000 bytes plus 1000 lose the oldest 464.
    if (size >= recorder_capacity) {
        flight_recorder.assign(data + (size - recorder_capacity), data + size);
        return;
    }
    flight_recorder.insert(flight_recorder.end(), data, data + size);
    if (flight_recorder.size() > recorder_capacity)
        flight_recorder.erase(flight_recorder.begin(),
                              flight_recorder.begin() +
                                  static_cast<std::ptrdiff_t>(flight_recorder.size() - recorder_capacity));
}

bool SupervisorState::signal_child(int signal) {
    // Held across the system call, so set_child_pidfd cannot close the descriptor while it is in
    // use.
    std::lock_guard lock(pidfd_mutex_);
    if (child_pidfd_ < 0)
        return false;
    return ::syscall(SYS_pidfd_send_signal, child_pidfd_, signal, nullptr, 0) == 0;
}

void SupervisorState::set_child_pidfd(int pidfd) {
    // The caller keeps its own descriptor. A failed duplication also stores -1, and signal_child
    // then returns false.
    const int copy = pidfd >= 0 ? ::fcntl(pidfd, F_DUPFD_CLOEXEC, 3) : -1;
    std::lock_guard lock(pidfd_mutex_);
    if (child_pidfd_ >= 0)
        ::close(child_pidfd_);
    child_pidfd_ = copy;
}

SupervisorState::~SupervisorState() {
    if (child_pidfd_ >= 0)
        ::close(child_pidfd_);
}

} // namespace tarvikd
