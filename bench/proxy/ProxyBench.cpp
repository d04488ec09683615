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
//
//   tarvikd_proxy_bench --wrk [--tarvikd PATH] [--baseline PATH] [--rounds 5] [--seconds 3]
//                             [--cores WRK PROXIES SERVER | --cores none] [--no-perf] [--no-strace]
//
// --wrk runs no benchmark of its own either: it puts tarvikd (and the baseline), HAProxy (tcp mode)
// and socat in front of one HTTP server (this program, `--http-server`, tarvikd's child), and
// drives them and the server directly with wrk: 64-byte answers on 64 kept-alive connections,
// 1 MiB answers on 8, and a new connection per request ("Connection: close"). wrk, the proxies and
// the server run on cores of their own (taskset; by default the machine's last six, two each), the
// paths take turns within each round, and the medians and the per-round ratios to direct and to
// HAProxy are printed, with each proxy's context switches and processor time per request (from /proc,
// which counts in the system's clock ticks) and then its system calls per
// request: from a perf stat pass of each load (the calls as they are made, with the failures of the
// main ones), and from a strace -c pass (every call by name, slowed by the tracing). Needs wrk;
// HAProxy, socat, perf and strace are each left out when missing.
#include "HttpBackend.h"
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
            const std::string& stderr_path = "/dev/null", const std::string& stdout_path = {}) {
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
    if (!stdout_path.empty())
        posix_spawn_file_actions_addopen(&fa, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

// The processor time every thread of `pid` has used so far, in seconds (user and system).
double thread_cpu_seconds(pid_t pid) {
    long ticks = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = ::opendir(dir.c_str());
    if (!tasks)
        return 0;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        // "pid (name) state ..." with utime and stime the 14th and 15th fields; the name may hold
        // spaces, so the fields are counted from its closing parenthesis.
        const std::string stat = read_text(dir + "/" + task->d_name + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        for (int i = 3; i <= 13 && fields >> field; ++i) {
        }
        long user = 0, system = 0;
        if (fields >> user >> system)
            ticks += user + system;
    }
    ::closedir(tasks);
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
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

// strace -c over `run`, which returns how many requests it made (0 when it failed): which calls
// the proxy made per request, and how many of them failed.
bool strace_counts(pid_t pid, const std::function<long()>& run, Counts& counts) {
    const std::string base = "/tmp/tarvikd-bench-strace-" + std::to_string(::getpid());
    const std::string out = base + ".txt", log = base + ".log";
    const pid_t strace = spawn({"strace", "-c", "-f", "-p", std::to_string(pid), "-o", out}, {}, log);
    if (strace <= 0)
        return false;
    // One line for the process, however many threads it has ("attached with N threads").
    const bool attached = wait_for_text(log, "attached");
    const long requests = attached ? run() : 0;
    const bool ok = requests > 0;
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
        counts.calls[f.back()] = ok ? std::atof(f[3].c_str()) / static_cast<double>(requests) : 0;
        if (with_errors)
            counts.errors[f.back()] = ok ? std::atof(f[4].c_str()) / static_cast<double>(requests) : 0;
    }
    return ok;
}

bool strace_pass(pid_t pid, std::uint16_t port, const Load& load, Counts& counts) {
    return strace_counts(
        pid, [&] { return load.run(port) ? static_cast<long>(load.requests) : 0L; }, counts);
}

// The calls of one strace pass, most first, each with the share of them that failed.
std::string call_summary(const Counts& counts) {
    std::string calls;
    std::vector<std::pair<double, std::string>> by_count;
    for (const auto& [name, n] : counts.calls)
        by_count.emplace_back(n, name);
    std::sort(by_count.rbegin(), by_count.rend());
    for (const auto& [n, name] : by_count) {
        if (n < 0.05)
            continue;
        char part[96];
        const auto failed = counts.errors.find(name);
        if (failed != counts.errors.end() && failed->second >= 0.005)
            std::snprintf(part, sizeof part, "%s %.2f (%.2f) ", name.c_str(), n, failed->second);
        else
            std::snprintf(part, sizeof part, "%s %.2f ", name.c_str(), n);
        calls += part;
    }
    return calls;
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
            const std::string calls = call_summary(all.front());
            std::printf("  %-10s %9.2f %9.2f %9.2f %9.2f %9.2f %9.3f   %s\n", proxy.name.c_str(),
                        of(&Counts::cpu_us), of(&Counts::syscalls), of(&Counts::switches),
                        of(&Counts::voluntary), of(&Counts::involuntary), of(&Counts::migrations),
                        calls.c_str());
        }
    }
    std::printf("\n(socat forks a process per connection: its /proc counts miss the children.)\n");
    return 0;
}

// --- HTTP through wrk ------------------------------------------------------------------------------

// One load of the wrk comparison.
struct WrkLoad {
    const char* name;
    const char* path; // "/64": a 64-byte answer, "/1m": 1 MiB
    int connections;
    bool close; // a new connection per request
};

const WrkLoad wrk_loads[] = {
    {"64 B keep-alive, 64 conn.", "/64", 64, false},
    {"1 MiB keep-alive, 8 conn.", "/1m", 8, false},
    {"new connection per request (64 B), 64 conn.", "/64", 64, true},
};

struct WrkOptions {
    std::string client_cores, proxy_cores, server_cores; // taskset lists; empty: not pinned
    int rounds = 5;
    int seconds = 3;
    bool strace = true;
    bool perf = true;
};

// What one wrk run did.
struct WrkRun {
    double rate = 0; // requests per second
    long requests = 0;
    long errors = 0; // socket errors and answers other than 2xx/3xx
};

std::vector<std::string> pinned(const std::string& cores, std::vector<std::string> args) {
    if (!cores.empty())
        args.insert(args.begin(), {"taskset", "-c", cores});
    return args;
}

// The number of cores in a taskset list such as "9,10" or "9-12"; 1 when it is empty.
int core_count(const std::string& cores) {
    int count = 0;
    std::istringstream parts(cores);
    for (std::string part; std::getline(parts, part, ',');) {
        const auto dash = part.find('-');
        count +=
            dash == std::string::npos ? 1 : std::atoi(part.c_str() + dash + 1) - std::atoi(part.c_str()) + 1;
    }
    return std::max(1, count);
}

bool tool_found(const std::string& name) {
    return ::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

WrkRun run_wrk(const WrkOptions& options, std::uint16_t port, const WrkLoad& load) {
    const std::string out = "/tmp/tarvikd-bench-wrk-" + std::to_string(::getpid()) + ".txt";
    const int threads = std::min(load.connections, core_count(options.client_cores));
    std::vector<std::string> args{"wrk",
                                  "-t",
                                  std::to_string(threads),
                                  "-c",
                                  std::to_string(load.connections),
                                  "-d",
                                  std::to_string(options.seconds) + "s"};
    if (load.close)
        args.insert(args.end(), {"-H", "Connection: close"});
    args.push_back("http://127.0.0.1:" + std::to_string(port) + load.path);
    WrkRun run;
    const pid_t wrk = spawn(pinned(options.client_cores, args), {}, "/dev/null", out);
    if (wrk <= 0)
        return run;
    int status = 0;
    ::waitpid(wrk, &status, 0);
    std::istringstream lines(read_text(out));
    ::unlink(out.c_str());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("requests in") != std::string::npos)
            run.requests = std::atol(line.c_str());
        else if (const auto at = line.find("Requests/sec:"); at != std::string::npos)
            run.rate = std::atof(line.c_str() + at + 13);
        else if (const auto errors = line.find("Socket errors:"); errors != std::string::npos) {
            // "Socket errors: connect 0, read 0, write 0, timeout 0"
            std::istringstream fields(line.substr(errors + 14));
            for (std::string word; fields >> word;)
                if (std::isdigit(static_cast<unsigned char>(word[0])))
                    run.errors += std::atol(word.c_str());
        } else if (const auto bad = line.find("Non-2xx or 3xx responses:"); bad != std::string::npos)
            run.errors += std::atol(line.c_str() + bad + 25);
    }
    return run;
}

// One HTTP request with "Connection: close": true when it is answered with 200.
bool http_answers(std::uint16_t port) {
    const int fd = connect_to(port);
    if (fd < 0)
        return false;
    const std::string request = "GET /64 HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n";
    std::string answer;
    if (write_all(fd, request.data(), request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer.rfind("HTTP/1.1 200", 0) == 0;
}

bool wait_until_http(std::uint16_t port) {
    for (int i = 0; i < 200; ++i) {
        if (http_answers(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

std::string load_average() {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) != 3)
        return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// The calls counted one by one in the perf pass, and those whose failures are counted too.
const char* const perf_calls[] = {
    "accept4",    "recvfrom",   "recvmsg", "sendto",  "sendmsg", "epoll_wait", "epoll_ctl",
    "setsockopt", "getsockopt", "socket",  "connect", "close",   "shutdown",   "splice",
    "pipe2",      "fcntl",      "ioctl",   "read",    "write",   "futex",      "clock_gettime"};
const char* const perf_failing[] = {"accept4", "recvfrom", "recvmsg", "connect", "splice", "sendto"};

// perf stat over `run` (which returns its requests, 0 when it failed): the proxy's system calls,
// all of them and the ones of perf_calls one by one, with the failures of perf_failing, without
// slowing the proxy as strace does.
bool perf_counts(pid_t pid, const std::function<long()>& run, Counts& counts) {
    const std::string out = "/tmp/tarvikd-bench-perf-" + std::to_string(::getpid()) + ".csv";
    std::vector<std::string> args{
        "perf", "stat", "-x", ",", "-p", std::to_string(pid), "-o", out, "-e", "raw_syscalls:sys_enter"};
    for (const char* call : perf_calls)
        args.insert(args.end(), {"-e", std::string("syscalls:sys_enter_") + call});
    for (const char* call : perf_failing)
        args.insert(args.end(), {"-e", std::string("syscalls:sys_exit_") + call, "--filter", "ret < 0"});
    const pid_t perf = spawn(args, {});
    if (perf <= 0)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // perf says nothing once attached
    const long requests = run();
    interrupt(perf);
    std::istringstream lines(read_text(out));
    ::unlink(out.c_str());
    if (requests <= 0)
        return false;
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find(',');
        if (first == std::string::npos || line.empty() || line[0] == '#')
            continue;
        const auto second = line.find(',', first + 1);
        const auto third = second == std::string::npos ? second : line.find(',', second + 1);
        if (third == std::string::npos)
            continue;
        const std::string event = line.substr(second + 1, third - second - 1);
        const double value = std::atof(line.substr(0, first).c_str()) / static_cast<double>(requests);
        if (event == "raw_syscalls:sys_enter")
            counts.syscalls = value;
        else if (event.rfind("syscalls:sys_enter_", 0) == 0)
            counts.calls[event.substr(19)] = value;
        else if (event.rfind("syscalls:sys_exit_", 0) == 0)
            counts.errors[event.substr(18)] = value;
    }
    return true;
}

// tarvikd (and the baseline build), HAProxy and socat against direct connections, all to the one
// HTTP server, with wrk: interleaved rounds of each load on every path, the medians, and per
// request the proxies' system calls (strace -c, a pass of its own) and context switches.
int wrk_compare(const std::string& self, const std::string& tarvikd, const std::string& baseline,
                const WrkOptions& options) {
    if (!tool_found("wrk")) {
        std::printf("wrk not found: the HTTP comparison is skipped (Debian: apt-get install wrk)\n");
        return 0;
    }
    const bool with_haproxy = tool_found("haproxy") || ::access("/usr/sbin/haproxy", X_OK) == 0;
    const bool with_socat = tool_found("socat");
    const bool with_strace = options.strace && tool_found("strace");
    for (const auto& [tool, found] : {std::pair{"haproxy", with_haproxy}, {"socat", with_socat}})
        if (!found)
            std::printf("%s not found: its rows are skipped\n", tool);
    const std::uint16_t front = free_port(), child = free_port(), relay = free_port(), balancer = free_port(),
                        before_front = free_port();
    // The server is tarvikd's child, on cores of its own; every other path reaches it on its port.
    std::vector<std::string> server = pinned(options.server_cores, {self, "--http-server"});
    std::vector<std::string> command = pinned(options.proxy_cores, {tarvikd, "--"});
    command.insert(command.end(), server.begin(), server.end());
    const std::map<std::string, std::string> quick_stop{{"TARVIKD_GRACE_SECS", "2"},
                                                        {"TARVIKD_DRAIN_SECS", "1"}};
    auto env = quick_stop;
    env["PORT"] = std::to_string(front);
    env["TARVIKD_CHILD_PORT"] = std::to_string(child);
    const pid_t daemon = spawn(command, env);
    // The baseline relays to the same server; its own child only waits.
    pid_t before = -1;
    if (!baseline.empty()) {
        auto before_env = quick_stop;
        before_env["PORT"] = std::to_string(before_front);
        before_env["TARVIKD_CHILD_PORT"] = std::to_string(child);
        before = spawn(pinned(options.proxy_cores, {baseline, "--", "sleep", "1000000"}), before_env);
    }
    const std::string config = with_haproxy ? haproxy_config(balancer, child) : std::string();
    const pid_t haproxy =
        config.empty()
            ? -1
            : spawn(pinned(options.proxy_cores,
                           {::access("/usr/sbin/haproxy", X_OK) == 0 ? "/usr/sbin/haproxy" : "haproxy", "-db",
                            "-f", config}),
                    {});
    const pid_t socat =
        with_socat
            ? spawn(pinned(options.proxy_cores,
                           {"socat", "TCP-LISTEN:" + std::to_string(relay) + ",bind=127.0.0.1,reuseaddr,fork",
                            "TCP:127.0.0.1:" + std::to_string(child)}),
                    {})
            : -1;
    const auto stop_all = [&] {
        stop(socat);
        stop(haproxy);
        stop(before);
        stop(daemon);
        if (!config.empty())
            ::unlink(config.c_str());
    };
    struct Path {
        std::string name;
        std::uint16_t port;
        pid_t pid; // the proxy's process; -1 for direct connections
    };
    std::vector<Path> paths{{"direct", child, -1}, {"tarvikd", front, daemon}};
    if (before > 0)
        paths.push_back({"before", before_front, before});
    if (haproxy > 0)
        paths.push_back({"haproxy", balancer, haproxy});
    if (socat > 0)
        paths.push_back({"socat", relay, socat});
    for (const Path& path : paths)
        if (!wait_until_http(path.port)) {
            std::fprintf(stderr, "%s does not answer HTTP on :%u\n", path.name.c_str(), path.port);
            stop_all();
            return 1;
        }
    std::printf(
        "cores: wrk %s, proxies %s, server %s; %d rounds of %d s, interleaved\nload average at start: %s\n",
        options.client_cores.empty() ? "any" : options.client_cores.c_str(),
        options.proxy_cores.empty() ? "any" : options.proxy_cores.c_str(),
        options.server_cores.empty() ? "any" : options.server_cores.c_str(), options.rounds, options.seconds,
        load_average().c_str());
    std::fflush(stdout);

    // rates[load][path], one per round; switches and processor time per request of the proxy likewise.
    std::map<std::string, std::map<std::string, std::vector<double>>> rates, switches, cpu;
    long errors = 0;
    for (int round = 0; round < options.rounds; ++round)
        for (const WrkLoad& load : wrk_loads)
            for (std::size_t k = 0; k < paths.size(); ++k) {
                const Path& path = paths[(k + static_cast<std::size_t>(round)) % paths.size()];
                const auto [v0, i0] = path.pid > 0 ? thread_switches(path.pid) : std::pair<long, long>{0, 0};
                const double c0 = path.pid > 0 ? thread_cpu_seconds(path.pid) : 0;
                const WrkRun run = run_wrk(options, path.port, load);
                const double c1 = path.pid > 0 ? thread_cpu_seconds(path.pid) : 0;
                const auto [v1, i1] = path.pid > 0 ? thread_switches(path.pid) : std::pair<long, long>{0, 0};
                errors += run.errors;
                rates[load.name][path.name].push_back(run.rate);
                if (run.requests > 0) {
                    const auto requests = static_cast<double>(run.requests);
                    switches[load.name][path.name].push_back(static_cast<double>(v1 - v0 + i1 - i0) /
                                                             requests);
                    cpu[load.name][path.name].push_back((c1 - c0) * 1e6 / requests);
                }
            }
    std::printf("load average after the rounds: %s%s\n", load_average().c_str(),
                errors ? (", " + std::to_string(errors) + " wrk errors").c_str() : "");

    const auto median_of = [&](const std::string& load, const std::string& name) {
        return median(rates[load][name]);
    };
    // The per-round ratio of two paths' `figures`: its median and its range.
    using Figures = std::map<std::string, std::map<std::string, std::vector<double>>>;
    const auto ratio_text = [&](const std::string& load, const std::string& a, const std::string& b,
                                Figures& figures) {
        const auto& x = figures[load][a];
        const auto& y = figures[load][b];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
            if (y[i] > 0)
                ratios.push_back(x[i] / y[i]);
        if (ratios.empty())
            return std::string("      -");
        char text[64];
        std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", median(ratios),
                      *std::min_element(ratios.begin(), ratios.end()),
                      *std::max_element(ratios.begin(), ratios.end()));
        return std::string(text);
    };
    for (const WrkLoad& load : wrk_loads) {
        std::printf("\n%s: requests/s (median of %d) | ratio to direct | ratio to haproxy (median, range) | "
                    "context switches/request | processor us/request, ratio to haproxy\n",
                    load.name, options.rounds);
        for (const Path& path : paths) {
            const double rate = median_of(load.name, path.name);
            std::printf("  %-8s %10.0f", path.name.c_str(), rate);
            if (std::string(load.path) == "/1m")
                std::printf(" (%6.0f MiB/s)", rate);
            std::printf(" | %-18s | %-18s", ratio_text(load.name, path.name, "direct", rates).c_str(),
                        haproxy > 0 ? ratio_text(load.name, path.name, "haproxy", rates).c_str() : "-");
            if (path.pid > 0) {
                std::printf(" | %.2f | %6.1f", median(switches[load.name][path.name]),
                            median(cpu[load.name][path.name]));
                if (haproxy > 0)
                    std::printf(" %s", ratio_text(load.name, path.name, "haproxy", cpu).c_str());
            }
            std::printf("\n");
        }
    }
    std::fflush(stdout);

    if (options.perf && tool_found("perf")) {
        std::printf("\nSystem calls per request (perf stat, one run of each load; all of them, then the main "
                    "ones (failed)):\n");
        for (const WrkLoad& load : wrk_loads) {
            std::printf("\n%s:\n", load.name);
            for (const Path& path : paths) {
                if (path.pid <= 0 || path.name == "socat")
                    continue;
                Counts counts;
                if (!perf_counts(
                        path.pid, [&] { return run_wrk(options, path.port, load).requests; }, counts)) {
                    std::printf("  %-8s perf failed\n", path.name.c_str());
                    continue;
                }
                std::printf("  %-8s %6.2f  %s\n", path.name.c_str(), counts.syscalls,
                            call_summary(counts).c_str());
            }
        }
        std::fflush(stdout);
    }

    if (with_strace) {
        std::printf(
            "\nSystem calls per request (strace -c -f, one run of each load, made slower by the tracing):\n");
        for (const WrkLoad& load : wrk_loads) {
            std::printf("\n%s:\n", load.name);
            for (const Path& path : paths) {
                if (path.pid <= 0 || path.name == "socat")
                    continue; // socat forks a process per connection
                Counts counts;
                if (!strace_counts(
                        path.pid, [&] { return run_wrk(options, path.port, load).requests; }, counts)) {
                    std::printf("  %-8s strace failed\n", path.name.c_str());
                    continue;
                }
                double total = 0;
                for (const auto& [name, n] : counts.calls)
                    total += n;
                std::printf("  %-8s %6.2f  %s\n", path.name.c_str(), total, call_summary(counts).c_str());
            }
        }
        std::printf("load average at the end: %s\n", load_average().c_str());
    }
    stop_all();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--echo-server")
        return echo_server();
    if (argc > 1 && std::string(argv[1]) == "--http-server")
        return proxy_bench::http_server();
    std::signal(SIGPIPE, SIG_IGN);
    std::string tarvikd = TARVIKD_BINARY, baseline;
    bool counting = false, with_wrk = false;
    WrkOptions wrk;
    // Six cores at the end of the machine's: two for wrk, two for the proxies, two for the server.
    if (const long cores = ::sysconf(_SC_NPROCESSORS_ONLN); cores >= 6) {
        const auto pair = [&](long from) { return std::to_string(from) + "," + std::to_string(from + 1); };
        wrk.client_cores = pair(cores - 6);
        wrk.proxy_cores = pair(cores - 4);
        wrk.server_cores = pair(cores - 2);
    }
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tarvikd" && i + 1 < argc)
            tarvikd = argv[++i];
        else if (arg == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else if (arg == "--per-request")
            counting = true;
        else if (arg == "--wrk")
            with_wrk = true;
        else if (arg == "--rounds" && i + 1 < argc)
            wrk.rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            wrk.seconds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--no-strace")
            wrk.strace = false;
        else if (arg == "--no-perf")
            wrk.perf = false;
        else if (arg == "--cores" && i + 3 < argc) {
            // wrk's, the proxies' and the server's, or "none" for no pinning
            wrk.client_cores = argv[++i];
            wrk.proxy_cores = argv[++i];
            wrk.server_cores = argv[++i];
            if (wrk.client_cores == "none")
                wrk.client_cores = wrk.proxy_cores = wrk.server_cores = "";
        } else
            rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    self[len] = '\0';
    if (with_wrk)
        return wrk_compare(self, tarvikd, baseline, wrk);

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
