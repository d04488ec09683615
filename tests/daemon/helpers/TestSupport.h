#pragma once
// Shared pieces of the daemon's tests: temporary folders, free ports, loopback clients, an
// in-process runtime with a captured console, and a tarvikd process with captured stderr.

#include "LoopbackSocket.h"
#include "supervisor/Console.h"
#include "supervisor/Context.h"
#include "supervisor/Runtime.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tarvikd::test {

using namespace std::chrono_literals;

// Writes to a peer that has gone must fail, not end the test program.
inline const bool sigpipe_ignored = (std::signal(SIGPIPE, SIG_IGN), true);

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    std::string path;
    TempDir() {
        char pattern[] = "/tmp/tarvikd-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string write(const std::string& name, const std::string& content) const {
        const auto p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
};

// Polls `done` until it holds or the time is up.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

// A loopback port held for the whole test: bound with address reuse and never listened on. The
// program under test binds and listens on it (with address reuse, as tarvikd and the test child do),
// while no other program can take it in between, as it could a port picked and released.
class ReservedPort {
  public:
    ReservedPort()
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        port_ = loopback::bind_any_port(fd_);
    }
    ~ReservedPort() { ::close(fd_); }
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;
    std::uint16_t port() const { return port_; }

  private:
    int fd_;
    std::uint16_t port_ = 0;
};

// A blocking loopback client socket with 15 s send and receive time-outs; -1 when the connect fails.
inline int connect_to(std::uint16_t port) {
    const int fd = loopback::connect_to(port);
    if (fd < 0)
        return -1;
    timeval tv{15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return fd;
}

inline bool send_all(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        off += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until end of file (or an error / the receive time-out).
inline std::string read_to_end(int fd) {
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

inline std::string read_exactly(int fd, std::size_t size) {
    std::string out;
    char buffer[65536];
    while (out.size() < size) {
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, size - out.size()), 0);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Deterministic pseudo-random bytes.
inline std::string pattern_bytes(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

// A multi-threaded runtime in this process with the console captured in files.
class InProcess {
  public:
    InProcess()
        : out_fd_(::open(dir.write("stdout", "").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC))
        , err_fd_(::open(dir.write("stderr", "").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC))
        , console_(out_fd_, err_fd_)
        , context{console_}
        , io_(std::make_unique<Runtime>())
        , work_(io_->get_executor()) {
        context.cgroup =
            CgroupFiles{dir.file("no-cgroup-v2"), dir.file("no-cgroup-v1"), dir.file("no-cgroup-v1")};
    }

    boost::asio::io_context& io() { return *io_; }

    void start(unsigned threads = 4) {
        for (unsigned i = 0; i < threads; ++i)
            pool_.emplace_back([this] { io_->run(); });
    }

    ~InProcess() { stop(); }

    // Stops the runtime and ends every task still running (a running child is killed). The context
    // itself stays until the fixture goes, so cancellation signals declared after the fixture, whose
    // handlers hold strands of it, can still be destroyed.
    void stop() {
        if (stopped_)
            return;
        stopped_ = true;
        work_.reset();
        io_->stop();
        for (auto& t : pool_)
            t.join();
        console_.flush();
        io_->drop_pending(); // destroys the pending handlers, and with them the coroutines
        ::close(out_fd_);
        ::close(err_fd_);
    }

    std::string err_text() {
        console_.flush();
        return slurp(dir.file("stderr"));
    }
    std::string out_text() {
        console_.flush();
        return slurp(dir.file("stdout"));
    }

    TempDir dir;

  private:
    int out_fd_, err_fd_;
    Console console_;

  public:
    Context context;

  private:
    std::unique_ptr<Runtime> io_;
    bool stopped_ = false;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::vector<std::thread> pool_;
};

inline std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size()))
        ++n;
    return n;
}

// A tarvikd process whose stderr (and stdout) is collected by a reader thread.
class DaemonProcess {
  public:
    DaemonProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                  const std::string& program = TARVIKD_BINARY) {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto name = entry.substr(0, entry.find('='));
            if (!env.count(name) && name != "PORT" && name.rfind("TARVIKD_", 0) != 0)
                envs.push_back(entry);
        }
        for (const auto& [k, v] : env)
            envs.push_back(k + "=" + v);
        std::vector<std::string> argv_s{program};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : argv_s)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, pipe_fds[1], 1);
        posix_spawn_file_actions_adddup2(&fa, pipe_fds[1], 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        if (::posix_spawn(&pid_, program.c_str(), &fa, &attr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        ::close(pipe_fds[1]);
        reader_ = std::thread([this, fd = pipe_fds[0]] {
            char buffer[8192];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                std::lock_guard lock(mutex_);
                text_.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(fd);
        });
    }

    ~DaemonProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            wait_exit(5000ms);
        }
        if (reader_.joinable())
            reader_.join();
    }

    pid_t pid() const { return pid_; }
    void signal(int sig) { ::kill(pid_, sig); }

    std::string text() {
        std::lock_guard lock(mutex_);
        return text_;
    }

    bool wait_for_text(const std::string& what, std::chrono::milliseconds limit = 5000ms,
                       std::size_t times = 1) {
        return eventually([&] { return count_of(text(), what) >= times; }, limit);
    }

    // The raw wait status, or none when the process has not ended in time.
    std::optional<int> wait_exit(std::chrono::milliseconds limit) {
        if (status_)
            return status_;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                status_ = st;
                if (reader_.joinable())
                    reader_.join();
                return status_;
            }
            if (std::chrono::steady_clock::now() > end)
                return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::thread reader_;
    std::mutex mutex_;
    std::string text_;
};

// The pid printed in the last "[tarvikd] child started (pid N)" line of the text, or 0.
inline pid_t last_child_pid(const std::string& text) {
    const std::string key = "child started (pid ";
    const auto p = text.rfind(key);
    if (p == std::string::npos)
        return 0;
    return static_cast<pid_t>(std::atoi(text.c_str() + p + key.size()));
}

inline bool process_gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace tarvikd::test
