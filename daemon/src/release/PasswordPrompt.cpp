#include "release/PasswordPrompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvikd::release {

std::optional<std::string> prompt_password(const std::string& prompt) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios saved{};
    const bool is_tty = ::tcgetattr(fd, &saved) == 0;
    if (!is_tty) {
        ::close(fd);
        return std::nullopt;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    (void)!::write(fd, prompt.data(), prompt.size());
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
    std::string line;
    char c;
    bool got_any = false;
    while (::read(fd, &c, 1) == 1) {
        got_any = true;
        if (c == '\n')
            break;
        line.push_back(c);
    }
    ::tcsetattr(fd, TCSAFLUSH, &saved);
    ::close(fd);
    if (!got_any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace tarvikd::release
