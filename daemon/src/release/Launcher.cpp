#include "release/Launcher.h"

#include "release/SystemError.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvikd::release {

Result<Done> launch_bundle(const std::string& bundle) {
    const std::string launcher = bundle + "/" + kBundleLauncherName;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return fail(launcher + ": " + os_error_text(errno));
    const pid_t first = ::fork();
    if (first < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        return fail(launcher + ": " + os_error_text(e));
    }
    if (first == 0) {
        // Intermediate child: new session, then a grandchild that the init process adopts.
        ::setsid();
        const pid_t second = ::fork();
        if (second != 0)
            ::_exit(second < 0 ? 1 : 0);
        // An ignored signal and the signal mask survive execve: the application starts with every
        // signal at its default (we ignore SIGPIPE, the supervisor TERM and INT) and none blocked.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::sigaction(sig, &standard, nullptr); // fails harmlessly for reserved numbers
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null_fd = ::open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            ::dup2(null_fd, 0);
            ::dup2(null_fd, 1);
            ::dup2(null_fd, 2);
            if (null_fd > 2)
                ::close(null_fd);
        }
        char* const args[] = {const_cast<char*>(launcher.c_str()), nullptr};
        ::execve(launcher.c_str(), args, environ);
        const int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    int exec_error = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &exec_error, sizeof exec_error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == sizeof exec_error)
        return fail(launcher + ": " + os_error_text(exec_error));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail(launcher + ": the process could not be started");
    return Done{};
}

} // namespace tarvikd::release
