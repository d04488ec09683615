/*
 * Prepares the process before either mode starts: the standard descriptors come first, then
 * character handling and SIGPIPE, then a UTF-8 check of the arguments. Control then goes to the
 * release tool or to the supervisor, and that mode's status becomes the return value.
 */
#include "Entry.h"

#include "Config.h"
#include "ReleaseTool.h"
#include "Supervisor.h"
#include "common/Locale.h"
#include "common/Utf8Sequence.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvikd {

namespace {

// Opens each closed standard descriptor on /dev/null, so that nothing this process opens later
// lands on 0, 1 or 2 by accident.
void ensure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // EBADF is how fcntl reports a closed descriptor; anything else is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0)
            std::abort();
        // open returns the lowest free number, so counting up from 0 it normally is `fd` already
        // and must stay open.
        if (opened != fd) {
            if (::dup2(opened, fd) < 0)
                std::abort();
            ::close(opened);
        }
    }
}

} // namespace

int run_main(int argc, char** argv) {
    ensure_standard_descriptors();
    use_utf8_locale();
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!is_valid_utf8(args[i])) {
            std::fprintf(stderr, "[tarvikd] argument %zu is not valid UTF-8\n", i);
            return 101;
        }
    }
    // For a bare "release", begin() + 2 equals end() and the tool gets an empty list.
    if (args.size() >= 2 && args[1] == "release") {
        const int status = release_main(std::vector<std::string>(args.begin() + 2, args.end()));
        std::fflush(stdout);
        return status;
    }
    return run_supervisor(load_config(args));
}

} // namespace tarvikd
