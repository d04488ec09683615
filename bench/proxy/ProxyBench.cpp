// Measures a loopback echo server reached four ways in the same run: directly, through tarvikd's
// front proxy, through socat and through HAProxy (tcp mode), with three loads: bulk throughput,
// new connections, and small requests on kept-alive connections. The echo server is this program
// itself, started by tarvikd as its child (`--echo-server`), so every path ends at the same process.
//
//   tarvikd_proxy_bench [--tarvikd PATH] [benchmark flags]
//
// On a machine shared with other work, single runs vary by ±10 %; for figures worth comparing use
//   --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
// and read the medians (the ratio lines use them).
#include "LoopbackSocket.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t connections = 4;
constexpr std::size_t bytes_per_connection = 32u << 20;
constexpr int handshakes_per_iteration = 200;
constexpr std::size_t request_connections = 4;
constexpr int requests_per_connection = 500;
constexpr std::size_t request_size = 128;

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int echo_server() {
    const char* port = std::getenv("PORT");
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = tarvikd::loopback::address(static_cast<std::uint16_t>(port ? std::atoi(port) : 0));
    if (::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(server, 1024) != 0)
        return 1;
    for (;;) {
        const int fd = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::thread([fd, one] {
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::vector<char> buffer(65536);
            for (;;) {
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n <= 0 || !write_all(fd, buffer.data(), static_cast<std::size_t>(n)))
                    break;
            }
            ::close(fd);
        }).detach();
    }
}

using tarvikd::loopback::free_port;

int connect_to(std::uint16_t port) {
    const int fd = tarvikd::loopback::connect_to(port);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One 1-byte round trip on a fresh connection: proves the path reaches the echo server.
bool handshake(std::uint16_t port) {
    const int fd = connect_to(port);
    if (fd < 0)
        return false;
    char c = 'x';
    const bool ok = write_all(fd, &c, 1) && ::recv(fd, &c, 1, MSG_WAITALL) == 1;
    ::close(fd);
    return ok;
}

bool wait_until_served(std::uint16_t port) {
    for (int i = 0; i < 200; ++i) {
        if (handshake(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e)
        envs.emplace_back(*e);
    for (const auto& [k, v] : env)
        envs.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args;
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : envs)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0); // keep the report readable
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status;
    ::waitpid(pid, &status, 0);
}

// Echoes bytes_per_connection over each of `connections` connections at once; a sender and a
// receiver thread per connection.
void throughput(benchmark::State& state, std::uint16_t port) {
    std::vector<char> payload(65536, 'p');
    for (auto _ : state) {
        std::vector<std::thread> threads;
        std::vector<int> fds;
        for (std::size_t c = 0; c < connections; ++c)
            fds.push_back(connect_to(port));
        for (const int fd : fds) {
            if (fd < 0) {
                state.SkipWithError("connect failed");
                return;
            }
            threads.emplace_back([fd, &payload] {
                for (std::size_t sent = 0; sent < bytes_per_connection; sent += payload.size())
                    if (!write_all(fd, payload.data(), payload.size()))
                        return;
                ::shutdown(fd, SHUT_WR);
            });
            threads.emplace_back([fd] {
                std::vector<char> buffer(65536);
                std::size_t got = 0;
                while (got < bytes_per_connection) {
                    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                    if (n <= 0)
                        break;
                    got += static_cast<std::size_t>(n);
                }
            });
        }
        for (auto& t : threads)
            t.join();
        for (const int fd : fds)
            ::close(fd);
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * connections * bytes_per_connection));
}

// Round trips of a small request on each of `request_connections` kept-alive connections at once,
// each waiting for its answer before the next request, as a client of a web server does.
void request_rate(benchmark::State& state, std::uint16_t port) {
    std::vector<int> fds;
    for (std::size_t c = 0; c < request_connections; ++c)
        fds.push_back(connect_to(port));
    for (const int fd : fds)
        if (fd < 0) {
            state.SkipWithError("connect failed");
            return;
        }
    bool failed = false;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (const int fd : fds)
            threads.emplace_back([fd, &failed] {
                char request[request_size];
                std::memset(request, 'r', sizeof request);
                char answer[request_size];
                for (int i = 0; i < requests_per_connection; ++i)
                    if (!write_all(fd, request, sizeof request) ||
                        ::recv(fd, answer, sizeof answer, MSG_WAITALL) !=
                            static_cast<ssize_t>(sizeof answer)) {
                        failed = true;
                        return;
                    }
            });
        for (auto& t : threads)
            t.join();
        if (failed) {
            state.SkipWithError("round trip failed");
            break;
        }
    }
    for (const int fd : fds)
        ::close(fd);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(request_connections) *
                            requests_per_connection);
}

// A configuration of HAProxy in tcp mode relaying `front` to `back`, in a file of its own.
std::string haproxy_config(std::uint16_t front, std::uint16_t back) {
    char path[] = "/tmp/tarvikd-bench-haproxy-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return {};
    const std::string text = "global\n  maxconn 4000\n"
                             "defaults\n  mode tcp\n  timeout connect 5s\n  timeout client 60s\n"
                             "  timeout server 60s\n"
                             "frontend front\n  bind 127.0.0.1:" +
                             std::to_string(front) +
                             "\n  default_backend back\n"
                             "backend back\n  server echo 127.0.0.1:" +
                             std::to_string(back) + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok ? path : std::string();
}

void connection_rate(benchmark::State& state, std::uint16_t port) {
    for (auto _ : state)
        for (int i = 0; i < handshakes_per_iteration; ++i)
            if (!handshake(port)) {
                state.SkipWithError("handshake failed");
                return;
            }
    state.SetItemsProcessed(state.iterations() * handshakes_per_iteration);
}

// Keeps the rate of every benchmark so that the ratios can be printed after the table. With
// --benchmark_repetitions the median of the repetitions is used (on a shared machine, run them with
// --benchmark_enable_random_interleaving=true so that all three paths see the same load).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options)
        : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            for (const char* key : {"bytes_per_second", "items_per_second"}) {
                auto it = run.counters.find(key);
                if (it != run.counters.end())
                    (median ? medians_ : last_)[run.run_name.function_name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median rate of the benchmark, or its last run's rate; 0 when it did not run.
    double rate(const std::string& name) const {
        for (const auto* rates : {&medians_, &last_})
            if (const auto it = rates->find(name); it != rates->end())
                return it->second;
        return 0;
    }

  private:
    std::map<std::string, double> medians_, last_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--echo-server")
        return echo_server();
    std::signal(SIGPIPE, SIG_IGN);
    std::string tarvikd = TARVIKD_BINARY;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--tarvikd" && i + 1 < argc)
            tarvikd = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    self[len] = '\0';

    const std::uint16_t front = free_port(), child = free_port(), relay = free_port(), balancer = free_port();
    const pid_t daemon =
        spawn({tarvikd, "--", self, "--echo-server"}, {{"PORT", std::to_string(front)},
                                                       {"TARVIKD_CHILD_PORT", std::to_string(child)},
                                                       {"TARVIKD_GRACE_SECS", "2"},
                                                       {"TARVIKD_DRAIN_SECS", "1"}});
    const pid_t socat =
        spawn({"socat", "TCP-LISTEN:" + std::to_string(relay) + ",bind=127.0.0.1,reuseaddr,fork",
               "TCP:127.0.0.1:" + std::to_string(child)},
              {});
    const std::string config = haproxy_config(balancer, child);
    const pid_t haproxy =
        config.empty() ? -1
                       : spawn({::access("/usr/sbin/haproxy", X_OK) == 0 ? "/usr/sbin/haproxy" : "haproxy",
                                "-db", "-f", config},
                               {});
    const bool ready = wait_until_served(child) && wait_until_served(front) && wait_until_served(relay) &&
                       wait_until_served(balancer);
    if (!ready) {
        std::fprintf(stderr, "the echo server, tarvikd, socat or haproxy did not come up\n");
        stop(haproxy);
        stop(socat);
        stop(daemon);
        if (!config.empty())
            ::unlink(config.c_str());
        return 1;
    }

    const std::pair<const char*, std::uint16_t> paths[] = {
        {"direct", child}, {"tarvikd", front}, {"socat", relay}, {"haproxy", balancer}};
    for (const auto& [name, port] : paths) {
        const std::uint16_t p = port;
        benchmark::RegisterBenchmark((std::string("throughput/") + name).c_str(),
                                     [p](benchmark::State& s) { throughput(s, p); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    for (const auto& [name, port] : paths) {
        const std::uint16_t p = port;
        benchmark::RegisterBenchmark((std::string("requests/") + name).c_str(),
                                     [p](benchmark::State& s) { request_rate(s, p); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    for (const auto& [name, port] : paths) {
        const std::uint16_t p = port;
        benchmark::RegisterBenchmark((std::string("connections/") + name).c_str(),
                                     [p](benchmark::State& s) { connection_rate(s, p); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    RatioReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    stop(haproxy);
    stop(socat);
    stop(daemon);
    ::unlink(config.c_str());

    auto ratio = [&](const std::string& a, const std::string& b) {
        const double y = reporter.rate(b);
        return y == 0 ? 0.0 : reporter.rate(a) / y;
    };
    std::printf("\n%-12s %16s %16s %16s %16s\n", "", "tarvikd/direct", "socat/direct", "haproxy/direct",
                "tarvikd/haproxy");
    for (const char* kind : {"throughput", "requests", "connections"}) {
        const std::string k = kind;
        std::printf("%-12s %15.1f%% %15.1f%% %15.1f%% %15.2fx\n", kind,
                    100.0 * ratio(k + "/tarvikd", k + "/direct"), 100.0 * ratio(k + "/socat", k + "/direct"),
                    100.0 * ratio(k + "/haproxy", k + "/direct"), ratio(k + "/tarvikd", k + "/haproxy"));
    }
    return 0;
}
