/*
 * Reads a file through plain system calls in pieces of up to 64 KiB and reports a failure as an
 * errno value.
 */
#include "common/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarvikd {

int read_file(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first because close may change errno. `out` keeps the bytes read before the
            // failure.
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
}

} // namespace tarvikd
