#include "ChildDescriptors.h"

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvik::model {

namespace {

// Descriptors up to this are walked one by one where the kernel cannot mark a range at once.
constexpr unsigned int kWalkedLimit = 1u << 20;

void markRange(unsigned int first, unsigned int last) noexcept {
    if (first > last)
        return;
    if (::syscall(SYS_close_range, first, last, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11: one by one, up to the process's limit.
    rlimit limit{};
    unsigned int end = kWalkedLimit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        end = static_cast<unsigned int>(std::min<rlim_t>(limit.rlim_cur, kWalkedLimit));
    for (unsigned int fd = first; fd <= last && fd < end; ++fd) {
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

void closeOtherDescriptorsOnExec(std::span<const int> keep) noexcept {
    // The kept ones in order, on the stack: nothing is allocated here.
    int sorted[16];
    std::size_t count = 0;
    for (const int fd : keep)
        if (fd > STDERR_FILENO && count < std::size(sorted))
            sorted[count++] = fd;
    std::sort(sorted, sorted + count);
    unsigned int from = STDERR_FILENO + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const auto fd = static_cast<unsigned int>(sorted[i]);
        if (fd > from)
            markRange(from, fd - 1);
        from = std::max(from, fd + 1);
        ::fcntl(sorted[i], F_SETFD, 0);
    }
    markRange(from, UINT_MAX);
}

void keepOnlyStandardDescriptors(QProcess& process, std::vector<int> keep, std::function<void()> prepare) {
    // Marked close-on-exec, not closed: QProcess's own pipe that reports a failed exec stays open
    // until the exec.
    process.setChildProcessModifier([keep = std::move(keep), prepare = std::move(prepare)] {
        if (prepare)
            prepare();
        closeOtherDescriptorsOnExec(keep);
    });
}

} // namespace tarvik::model
