#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tarvikd {

// "<system text> (os error <n>)".
std::string os_error_text(int error);

// The standard text of a raw wait status: "exit status: <code>" or "signal: <n> (<NAME>)" with
// " (core dumped)" when the status records a core dump.
std::string wait_status_text(int raw_status);

// One started child with its output pipes and its pidfd. Releasing a child that has not been reaped
// kills it with SIGKILL (through the pidfd) and reaps it.
class ChildProcess {
  public:
    struct LaunchPlan {
        std::vector<std::string> argv;      // argv[0] is looked up on PATH
        std::vector<std::string> set_env;   // "NAME=value" entries that replace inherited ones
        std::vector<std::string> unset_env; // names removed from the inherited environment
    };

    // Starts the child; on failure returns an invalid child and sets `error` to the errno.
    static ChildProcess spawn(const LaunchPlan& plan, int& error);

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess();

    bool valid() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int pidfd() const { return pidfd_; }
    int pidfd_error() const { return pidfd_error_; } // why pidfd() is -1 (pidfd_open failed)

    // The read ends of the child's stdout and stderr; ownership passes to the caller.
    int take_stdout() { return take(out_fd_); }
    int take_stderr() { return take(err_fd_); }

    // Reaps the child (it must have exited: the pidfd is readable). Returns the raw wait status, or
    // -1 with `error` set.
    int reap(int& error);

    void kill_and_reap();

  private:
    static int take(int& fd) {
        const int f = fd;
        fd = -1;
        return f;
    }
    void close_all();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    bool reaped_ = false;
    int pidfd_error_ = 0;
};

} // namespace tarvikd
