#pragma once

#include "MemorySample.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tarvikd {

// The state that serve, the child supervisor, the accept loop, the proxy tasks and the memory watcher
// share; one per process, reached through a shared_ptr.
//
// The guarded fields use std::mutex rather than a suspending lock: every critical section is a handful
// of memory operations (a push, a trim, a copy, a swap) with no I/O and no suspension inside it, so a
// waiter is blocked for microseconds at most and never holds up a worker thread in a way a suspending
// lock would avoid. Nobody holds two of these locks at once except the death report, which takes
// flight_recorder, then memory_history, then last_crash, always in that order.
struct SupervisorState {
    // Samples of the current child's memory; the watcher holds a handle of its own.
    std::shared_ptr<MemoryHistory> memory_history = std::make_shared<MemoryHistory>();
    std::atomic<std::uint64_t> active_connections{0};
    // Splice pipes held by relayed connections (two descriptors each).
    std::atomic<std::uint64_t> splice_pipes{0};

    // The last bytes the child wrote to stderr since its spawn (at most recorder_capacity).
    std::mutex flight_recorder_mutex;
    std::deque<char> flight_recorder;

    // The serialised report of the last unexpected death, for the next spawn.
    std::mutex last_crash_mutex;
    std::optional<std::string> last_crash;

    std::atomic<std::uint32_t> child_pid{0}; // 0 = no child
    std::atomic<bool> shutting_down{false};
    std::atomic<bool> child_running{false};

    static constexpr std::size_t recorder_capacity = 65536;

    // Appends to the flight recorder and keeps only its last recorder_capacity bytes.
    void record_stderr(const char* data, std::size_t size);

    // Sends a signal to the running child through its pidfd, so that a process that has since taken
    // over the child's pid is never hit. Returns false when there is no child or the send failed.
    bool signal_child(int signal);

    // The supervisor installs the pidfd of each new child here and withdraws it once the child is gone.
    void set_child_pidfd(int pidfd); // takes a duplicate; -1 clears

    ~SupervisorState();

  private:
    std::mutex pidfd_mutex_;
    int child_pidfd_ = -1;
};

} // namespace tarvikd
