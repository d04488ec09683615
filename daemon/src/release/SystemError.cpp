#include "release/SystemError.h"

#include "common/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvikd::release {

std::string os_error_text(int error_number) {
    char buffer[256];
    const char* text = strerror_r(error_number, buffer, sizeof buffer);
    return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

bool read_whole_file(const std::string& path, std::string& out, std::string& error) {
    if (const int e = read_file(path, out)) {
        error = os_error_text(e);
        return false;
    }
    return true;
}

bool write_whole_file(const std::string& path, std::string_view data, std::string& error, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        error = os_error_text(errno);
        return false;
    }
    if (mode != 0644 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        error = os_error_text(errno);
        ::close(fd);
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = os_error_text(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = os_error_text(errno);
        return false;
    }
    return true;
}

std::string_view trim_ascii(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tarvikd::release
