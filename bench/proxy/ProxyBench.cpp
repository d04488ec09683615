// Measures a loopback echo server reached four ways in the same run: directly, through tarvikd's
// front proxy, through socat and through HAProxy (tcp mode), with three loads: bulk throughput,
// new connections, and small requests on kept-alive connections. The echo server is this program
// itself, started by tarvikd as its child (`--echo-server`), so every path ends at the same process.
//
//   tarvikd_proxy_bench [--tarvikd PATH] [--baseline PATH] [--per-request] [benchmark flags]
//
// --baseline runs a second tarvikd (another build, "before") beside the first, on every load.
// On a machine shared with other work, single runs vary by ±10 %; for figures worth comparing use
//   --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
// and read the medians (the ratio lines use them).
//
// --per-request runs no timed benchmark: it drives a fixed number of requests through each proxy
// (small kept-alive requests on 4 and on 64 connections, and new connections) and prints, per
// request, the proxy's processor time (perf's task-clock) and system calls (perf's raw_syscalls
// counter, and strace -c in a pass of its own for the calls that make them up, with the ones that
// failed), its context switches (perf,
// and /proc's voluntary and involuntary counts over its threads) and its CPU migrations. Each
// proxy is measured alternately, three rounds; the medians are printed.
#include "LoopbackSocket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <sstream>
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
constexpr std::size_t many_request_connections = 64;
constexpr int requests_per_many_connection = 40; // 2,560 round trips an iteration, as the 4 above make 2,000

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

pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& stderr_path = "/dev/null") {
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
    // Keep the report readable.
    posix_spawn_file_actions_addopen(&fa, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

// `rounds` round trips of a small request on each of the connections at once, each waiting for
// its answer before the next request, as a client of a web server does. False when one failed.
bool round_trips(const std::vector<int>& fds, int rounds) {
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (const int fd : fds)
        threads.emplace_back([fd, rounds, &failed] {
            char request[request_size];
            std::memset(request, 'r', sizeof request);
            char answer[request_size];
            for (int i = 0; i < rounds; ++i)
                if (!write_all(fd, request, sizeof request) ||
                    ::recv(fd, answer, sizeof answer, MSG_WAITALL) != static_cast<ssize_t>(sizeof answer)) {
                    failed = true;
                    return;
                }
        });
    for (auto& t : threads)
        t.join();
    return !failed;
}

// `count` kept-alive connections; empty when one could not be made.
std::vector<int> open_connections(std::uint16_t port, std::size_t count) {
    std::vector<int> fds;
    for (std::size_t c = 0; c < count; ++c) {
        const int fd = connect_to(port);
        if (fd < 0) {
            for (const int open : fds)
                ::close(open);
            return {};
        }
        fds.push_back(fd);
    }
    return fds;
}

// Small round trips on `count` kept-alive connections at once, `rounds` on each per iteration.
void request_rate(benchmark::State& state, std::uint16_t port, std::size_t count, int rounds) {
    const std::vector<int> fds = open_connections(port, count);
    if (fds.empty()) {
        state.SkipWithError("connect failed");
        return;
    }
    for (auto _ : state)
        if (!round_trips(fds, rounds)) {
            state.SkipWithError("round trip failed");
            break;
        }
    for (const int fd : fds)
        ::close(fd);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count) * rounds);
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

// --- per-request counts ----------------------------------------------------------------------------

// A fixed amount of one load: how many requests it makes, and the run (false when it failed).
struct Load {
    const char* name;
    int requests;
    std::function<bool(std::uint16_t)> run;
};

std::vector<Load> counted_loads() {
    const auto kept_alive = [](std::size_t count, int rounds) {
        return [count, rounds](std::uint16_t port) {
            const std::vector<int> fds = open_connections(port, count);
            const bool ok = !fds.empty() && round_trips(fds, rounds);
            for (const int fd : fds)
                ::close(fd);
            return ok;
        };
    };
    return {
        {"requests (4 conn.)", 4 * 2500, kept_alive(4, 2500)},
        {"requests (64 conn.)", 64 * 160, kept_alive(64, 160)},
        {"connections", 3000,
         [](std::uint16_t port) {
             for (int i = 0; i < 3000; ++i)
                 if (!handshake(port))
                     return false;
             return true;
         }},
    };
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The voluntary and involuntary context switches of every thread of `pid` so far.
std::pair<long, long> thread_switches(pid_t pid) {
    long voluntary = 0, involuntary = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = ::opendir(dir.c_str());
    if (!tasks)
        return {0, 0};
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::istringstream status(read_text(dir + "/" + task->d_name + "/status"));
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" && status >> value)
                voluntary += value;
            else if (key == "nonvoluntary_ctxt_switches:" && status >> value)
                involuntary += value;
        }
    }
    ::closedir(tasks);
    return {voluntary, involuntary};
}

// Waits until `path` holds `needle` (a tracer's "attached" line), up to 5 s.
bool wait_for_text(const std::string& path, const std::string& needle) {
    for (int i = 0; i < 500; ++i) {
        if (read_text(path).find(needle) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void interrupt(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGINT);
    int status;
    ::waitpid(pid, &status, 0);
}

// What one proxy did for one load, per request.
struct Counts {
    double syscalls = 0, switches = 0, migrations = 0, voluntary = 0, involuntary = 0, cpu_us = 0;
    std::map<std::string, double> calls, errors; // strace's, per request
};

// perf stat over the load: system calls, context switches and migrations of the proxy.
bool perf_pass(pid_t pid, std::uint16_t port, const Load& load, Counts& counts) {
    const std::string out = "/tmp/tarvikd-bench-perf-" + std::to_string(::getpid()) + ".csv";
    const pid_t perf = spawn({"perf", "stat", "-x", ",", "-e",
                              "raw_syscalls:sys_enter,context-switches,cpu-migrations,task-clock", "-p",
                              std::to_string(pid), "-o", out},
                             {});
    if (perf <= 0)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // perf says nothing once attached
    const auto [v0, i0] = thread_switches(pid);
    const bool ok = load.run(port);
    const auto [v1, i1] = thread_switches(pid);
    interrupt(perf);
    std::istringstream lines(read_text(out));
    ::unlink(out.c_str());
    for (std::string line; std::getline(lines, line);) {
        // value,unit,event,...
        const auto first = line.find(',');
        if (first == std::string::npos || line.empty() || line[0] == '#')
            continue;
        const auto second = line.find(',', first + 1);
        const auto third = line.find(',', second + 1);
        if (second == std::string::npos)
            continue;
        const std::string event = line.substr(second + 1, third - second - 1);
        const double value = std::atof(line.substr(0, first).c_str()) / load.requests;
        if (event.find("sys_enter") != std::string::npos)
            counts.syscalls = value;
        else if (event.find("context-switches") != std::string::npos)
            counts.switches = value;
        else if (event.find("cpu-migrations") != std::string::npos)
            counts.migrations = value;
        else if (event.find("task-clock") != std::string::npos)
            counts.cpu_us = value * 1000; // perf gives milliseconds
    }
    counts.voluntary = static_cast<double>(v1 - v0) / load.requests;
    counts.involuntary = static_cast<double>(i1 - i0) / load.requests;
    return ok;
}

// strace -c over the load: which calls the proxy made, and how many of them failed.
bool strace_pass(pid_t pid, std::uint16_t port, const Load& load, Counts& counts) {
    const std::string base = "/tmp/tarvikd-bench-strace-" + std::to_string(::getpid());
    const std::string out = base + ".txt", log = base + ".log";
    const pid_t strace = spawn({"strace", "-c", "-f", "-p", std::to_string(pid), "-o", out}, {}, log);
    if (strace <= 0)
        return false;
    // One line for the process, however many threads it has ("attached with N threads").
    const bool attached = wait_for_text(log, "attached");
    const bool ok = attached && load.run(port);
    interrupt(strace);
    std::istringstream lines(read_text(out));
    ::unlink(out.c_str());
    ::unlink(log.c_str());
    // "% time  seconds  usecs/call  calls  errors  syscall", errors may be blank.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;)
            f.push_back(field);
        if (f.size() < 5 || f.back() == "total" || f.back() == "syscall" || f[0].find('-') == 0)
            continue;
        const bool with_errors = f.size() >= 6;
        counts.calls[f.back()] = std::atof(f[3].c_str()) / load.requests;
        if (with_errors)
            counts.errors[f.back()] = std::atof(f[4].c_str()) / load.requests;
    }
    return ok;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Proxy {
    std::string name;
    pid_t pid;
    std::uint16_t port;
};

int per_request(const std::vector<Proxy>& proxies) {
    constexpr int rounds = 3;
    const bool have_strace = ::system("strace -V > /dev/null 2>&1") == 0;
    for (const Load& load : counted_loads()) {
        std::map<std::string, std::vector<Counts>> runs;
        for (int round = 0; round < rounds; ++round)
            for (const Proxy& proxy : proxies) {
                Counts counts;
                if (!perf_pass(proxy.pid, proxy.port, load, counts) ||
                    (have_strace && round == 0 && !strace_pass(proxy.pid, proxy.port, load, counts))) {
                    std::fprintf(stderr, "%s: %s failed\n", proxy.name.c_str(), load.name);
                    return 1;
                }
                runs[proxy.name].push_back(counts);
            }
        std::printf("\n%s, %d requests, per request (median of %d):\n", load.name, load.requests, rounds);
        std::printf("  %-10s %9s %9s %9s %9s %9s %9s   %s\n", "", "cpu us", "syscalls", "switches", "volunt.",
                    "involunt.", "migrat.", "strace -c: calls (failed)");
        for (const Proxy& proxy : proxies) {
            const std::vector<Counts>& all = runs[proxy.name];
            const auto of = [&](double Counts::*field) {
                std::vector<double> values;
                for (const Counts& c : all)
                    values.push_back(c.*field);
                return median(values);
            };
            std::string calls;
            std::vector<std::pair<double, std::string>> by_count;
            for (const auto& [name, n] : all.front().calls)
                by_count.emplace_back(n, name);
            std::sort(by_count.rbegin(), by_count.rend());
            for (const auto& [n, name] : by_count) {
                if (n < 0.05)
                    continue;
                char part[96];
                const auto failed = all.front().errors.find(name);
                if (failed != all.front().errors.end() && failed->second >= 0.005)
                    std::snprintf(part, sizeof part, "%s %.2f (%.2f) ", name.c_str(), n, failed->second);
                else
                    std::snprintf(part, sizeof part, "%s %.2f ", name.c_str(), n);
                calls += part;
            }
            std::printf("  %-10s %9.2f %9.2f %9.2f %9.2f %9.2f %9.3f   %s\n", proxy.name.c_str(),
                        of(&Counts::cpu_us), of(&Counts::syscalls), of(&Counts::switches),
                        of(&Counts::voluntary), of(&Counts::involuntary), of(&Counts::migrations),
                        calls.c_str());
        }
    }
    std::printf("\n(socat forks a process per connection: its /proc counts miss the children.)\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--echo-server")
        return echo_server();
    std::signal(SIGPIPE, SIG_IGN);
    std::string tarvikd = TARVIKD_BINARY, baseline;
    bool counting = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tarvikd" && i + 1 < argc)
            tarvikd = argv[++i];
        else if (arg == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else if (arg == "--per-request")
            counting = true;
        else
            rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    self[len] = '\0';

    const std::uint16_t front = free_port(), child = free_port(), relay = free_port(), balancer = free_port();
    const auto start_tarvikd = [&](const std::string& binary, std::uint16_t port, std::uint16_t child_port) {
        return spawn({binary, "--", self, "--echo-server"},
                     {{"PORT", std::to_string(port)},
                      {"TARVIKD_CHILD_PORT", std::to_string(child_port)},
                      {"TARVIKD_GRACE_SECS", "2"},
                      {"TARVIKD_DRAIN_SECS", "1"}});
    };
    const pid_t daemon = start_tarvikd(tarvikd, front, child);
    // The other build's tarvikd has an echo server of its own, the same program on another port.
    const std::uint16_t before_front = baseline.empty() ? 0 : free_port();
    const std::uint16_t before_child = baseline.empty() ? 0 : free_port();
    const pid_t before = baseline.empty() ? -1 : start_tarvikd(baseline, before_front, before_child);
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
    const auto stop_all = [&] {
        stop(haproxy);
        stop(socat);
        stop(before);
        stop(daemon);
        if (!config.empty())
            ::unlink(config.c_str());
    };
    const bool ready = wait_until_served(child) && wait_until_served(front) && wait_until_served(relay) &&
                       wait_until_served(balancer) && (baseline.empty() || wait_until_served(before_front));
    if (!ready) {
        std::fprintf(stderr, "the echo server, tarvikd, socat or haproxy did not come up\n");
        stop_all();
        return 1;
    }

    if (counting) {
        std::vector<Proxy> proxies{{"tarvikd", daemon, front}};
        if (!baseline.empty())
            proxies.push_back({"before", before, before_front});
        proxies.push_back({"haproxy", haproxy, balancer});
        proxies.push_back({"socat", socat, relay});
        const int status = per_request(proxies);
        stop_all();
        return status;
    }

    std::vector<std::pair<std::string, std::uint16_t>> paths{{"direct", child}, {"tarvikd", front}};
    if (!baseline.empty())
        paths.emplace_back("before", before_front);
    paths.emplace_back("socat", relay);
    paths.emplace_back("haproxy", balancer);
    const auto add = [](const std::string& name, std::function<void(benchmark::State&)> run) {
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& s) { run(s); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    };
    for (const auto& [name, port] : paths) {
        const std::uint16_t p = port;
        add("throughput/" + name, [p](benchmark::State& s) { throughput(s, p); });
        add("requests/" + name,
            [p](benchmark::State& s) { request_rate(s, p, request_connections, requests_per_connection); });
        add("requests64/" + name, [p](benchmark::State& s) {
            request_rate(s, p, many_request_connections, requests_per_many_connection);
        });
        add("connections/" + name, [p](benchmark::State& s) { connection_rate(s, p); });
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    RatioReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    stop_all();

    auto ratio = [&](const std::string& a, const std::string& b) {
        const double y = reporter.rate(b);
        return y == 0 ? 0.0 : reporter.rate(a) / y;
    };
    std::printf("\n%-12s %16s %16s %16s %16s %16s\n", "", "tarvikd/direct", "before/direct", "socat/direct",
                "haproxy/direct", "tarvikd/haproxy");
    for (const char* kind : {"throughput", "requests", "requests64", "connections"}) {
        const std::string k = kind;
        std::printf("%-12s %15.1f%% %15.1f%% %15.1f%% %15.1f%% %15.2fx\n", kind,
                    100.0 * ratio(k + "/tarvikd", k + "/direct"), 100.0 * ratio(k + "/before", k + "/direct"),
                    100.0 * ratio(k + "/socat", k + "/direct"), 100.0 * ratio(k + "/haproxy", k + "/direct"),
                    ratio(k + "/tarvikd", k + "/haproxy"));
    }
    return 0;
}
