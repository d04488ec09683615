// A child program for the supervisor's tests. Usage:
//   tarvikd_test_child [--record FILE] MODE [ARGS...]
// --record appends "<monotonic ns> <TARVIKD_LAST_CRASH or ->" as one line to FILE at start.
// Modes:
//   echo [--listen-delay MS] [--ignore-term] [--exit-after MS]
//        echo server on 127.0.0.1:$PORT; on end of file it finishes the reply and closes
//   exit CODE [TEXT]        writes TEXT (no line feed) to stdout and exits with CODE
//   crash SIGNAL [BYTES]    writes BYTES bytes of stderr (a pattern with multi-byte characters)
//                           ending in "last words\n", then dies of SIGNAL
//   stderr-file FILE SIGNAL writes FILE's bytes to stderr, then dies of SIGNAL
//   sleep                   sleeps until killed
//   hog                     allocates and touches memory until the kernel stops it
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void record(const char* file) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const char* crash = std::getenv("TARVIKD_LAST_CRASH");
    const std::string line =
        std::to_string(ts.tv_sec * 1000000000LL + ts.tv_nsec) + " " + (crash ? crash : "-") + "\n";
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        write_all(fd, line.data(), line.size());
        ::close(fd);
    }
}

void serve_connection(int fd) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        write_all(fd, buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

int echo(int argc, char** argv) {
    int listen_delay = 0, exit_after = -1;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--listen-delay" && i + 1 < argc)
            listen_delay = std::atoi(argv[++i]);
        else if (a == "--ignore-term")
            std::signal(SIGTERM, SIG_IGN);
        else if (a == "--exit-after" && i + 1 < argc)
            exit_after = std::atoi(argv[++i]);
    }
    const char* port = std::getenv("PORT");
    if (!port)
        return 2;
    if (listen_delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(listen_delay));
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(std::atoi(port)));
    if (::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(server, 128) != 0) {
        std::fprintf(stderr, "echo: cannot listen on %s: %s\n", port, std::strerror(errno));
        return 3;
    }
    std::fprintf(stderr, "echo: listening on %s\n", port);
    if (exit_after >= 0)
        std::thread([exit_after] {
            std::this_thread::sleep_for(std::chrono::milliseconds(exit_after));
            std::_Exit(0);
        }).detach();
    for (;;) {
        const int fd = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return 4;
        }
        std::thread(serve_connection, fd).detach();
    }
}

[[noreturn]] void die_of(int signal) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    std::_Exit(120);
}

int crash(int argc, char** argv) {
    const int signal = argc > 0 ? std::atoi(argv[0]) : SIGSEGV;
    const std::size_t bytes = argc > 1 ? static_cast<std::size_t>(std::atol(argv[1])) : 0;
    const std::string tail = "last words\n";
    std::string text;
    const std::string pattern = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // a b é € 😀 (2+2+3+4 bytes)
    while (text.size() + tail.size() < bytes)
        text += pattern;
    if (bytes > tail.size())
        text.resize(bytes - tail.size());
    text += tail;
    write_all(2, text.data(), text.size());
    die_of(signal);
}

int stderr_file(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const int fd = ::open(argv[0], O_RDONLY | O_CLOEXEC);
    char buffer[8192];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        write_all(2, buffer, static_cast<std::size_t>(n));
    die_of(std::atoi(argv[1]));
}

int hog() {
    std::vector<char*> blocks;
    for (;;) {
        char* block = static_cast<char*>(std::malloc(4 << 20));
        if (!block)
            continue;
        std::memset(block, 1, 4 << 20);
        blocks.push_back(block);
    }
}

} // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--record") {
        record(argv[i + 1]);
        i += 2;
    }
    if (i >= argc)
        return 2;
    const std::string mode = argv[i++];
    char** rest = argv + i;
    const int count = argc - i;
    if (mode == "echo")
        return echo(count, rest);
    if (mode == "exit") {
        if (count > 1)
            write_all(1, rest[1], std::strlen(rest[1]));
        return count > 0 ? std::atoi(rest[0]) : 0;
    }
    if (mode == "crash")
        return crash(count, rest);
    if (mode == "stderr-file")
        return stderr_file(count, rest);
    if (mode == "sleep") {
        for (;;)
            ::pause();
    }
    if (mode == "hog")
        return hog();
    return 2;
}
