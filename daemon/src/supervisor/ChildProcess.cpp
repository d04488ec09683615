#include "ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvikd {

std::string os_error_text(int error) {
    return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

std::string wait_status_text(int raw) {
    if (WIFEXITED(raw))
        return "exit status: " + std::to_string(WEXITSTATUS(raw));
    if (WIFSIGNALED(raw)) {
        const int sig = WTERMSIG(raw);
        std::string text = "signal: " + std::to_string(sig);
        if (const char* name = sigabbrev_np(sig))
            text += std::string(" (SIG") + name + ")";
        if (WCOREDUMP(raw))
            text += " (core dumped)";
        return text;
    }
    return "unknown wait status: " + std::to_string(raw);
}

namespace {

bool has_name(const std::vector<std::string>& names, std::string_view entry) {
    const auto eq = entry.find('=');
    const std::string_view name = entry.substr(0, eq);
    for (const auto& n : names)
        if (n == name)
            return true;
    return false;
}

std::vector<std::string> set_names(const std::vector<std::string>& set_env) {
    std::vector<std::string> names;
    for (const auto& e : set_env)
        names.push_back(e.substr(0, e.find('=')));
    return names;
}

} // namespace

ChildProcess ChildProcess::spawn(const LaunchPlan& plan, int& error) {
    error = 0;
    ChildProcess child;
    if (plan.argv.empty()) {
        error = EINVAL;
        return child;
    }
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = errno;
        return child;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        error = errno;
        ::close(out[0]);
        ::close(out[1]);
        return child;
    }

    std::vector<std::string> env;
    const auto replaced = set_names(plan.set_env);
    for (char** e = environ; *e; ++e)
        if (!has_name(replaced, *e) && !has_name(plan.unset_env, *e))
            env.emplace_back(*e);
    env.insert(env.end(), plan.set_env.begin(), plan.set_env.end());
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = plan.argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Nothing of ours beyond the three standard descriptors reaches the child, even a descriptor
    // another thread opened without close-on-exec a moment ago.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // We ignore SIGPIPE and catch TERM/INT; the child starts with the ordinary dispositions and mask.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        error = rc;
        ::close(out[0]);
        ::close(err[0]);
        return child;
    }
    child.pid_ = pid;
    child.out_fd_ = out[0];
    child.err_fd_ = err[0];
    child.pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (child.pidfd_ < 0)
        child.pidfd_error_ = errno;
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : pid_(o.pid_)
    , pidfd_(o.pidfd_)
    , out_fd_(o.out_fd_)
    , err_fd_(o.err_fd_)
    , reaped_(o.reaped_)
    , pidfd_error_(o.pidfd_error_) {
    o.pid_ = -1;
    o.pidfd_ = o.out_fd_ = o.err_fd_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& o) noexcept {
    if (this != &o) {
        kill_and_reap();
        close_all();
        pid_ = o.pid_;
        pidfd_ = o.pidfd_;
        out_fd_ = o.out_fd_;
        err_fd_ = o.err_fd_;
        reaped_ = o.reaped_;
        pidfd_error_ = o.pidfd_error_;
        o.pid_ = -1;
        o.pidfd_ = o.out_fd_ = o.err_fd_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    kill_and_reap();
    close_all();
}

int ChildProcess::reap(int& error) {
    error = 0;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &status, 0);
        if (r == pid_)
            break;
        if (r < 0 && errno == EINTR)
            continue;
        error = r < 0 ? errno : ECHILD;
        reaped_ = true; // nothing more we can do with it
        return -1;
    }
    reaped_ = true;
    return status;
}

void ChildProcess::kill_and_reap() {
    if (pid_ <= 0 || reaped_)
        return;
    if (pidfd_ >= 0)
        ::syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0);
    else
        ::kill(pid_, SIGKILL);
    int error = 0;
    reap(error);
}

void ChildProcess::close_all() {
    for (int* fd : {&pidfd_, &out_fd_, &err_fd_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

} // namespace tarvikd
