// The HTTP server at the end of every path of the wrk comparison: a small epoll server, one thread
// per core of its affinity, each with a listener of its own on the one port (SO_REUSEPORT). Every
// request gets 200 with a body of 64 bytes, or of 1 MiB for a path that starts with "/1m"; a request
// with "Connection: close" gets that header back and the connection is closed after the answer.
#include "HttpBackend.h"

#include "LoopbackSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace proxy_bench {

namespace {

// Serves prepared HTTP answers from several threads that share nothing writable. http_server opens
// one listener per thread and starts serve on each, which accepts connections, collects input
// until a request head is complete, picks one of four ready texts and sends it through flush. A
// connection is either reading or writing: while its output is set, events lead to flush, and a
// new request is looked for once that is null again.
constexpr std::size_t small_body = 64;
constexpr std::size_t bulk_body = 1u << 20;

std::string answer(std::size_t body, bool close) {
    std::string text = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                       std::to_string(body) + "\r\n";
    if (close)
        text += "Connection: close\r\n";
    text += "\r\n";
    text.append(body, 'b');
    return text;
}

// Built once and read by all threads, so a request costs no formatting or copying of the body.
struct Answers {
    std::string small = answer(small_body, false), small_close = answer(small_body, true),
                bulk = answer(bulk_body, false), bulk_close = answer(bulk_body, true);
};

struct Connection {
    std::string input;
    // Points into the shared Answers and is not owned; null means that the connection is reading.
    const std::string* output = nullptr; // the answer being written
    std::size_t written = 0;
    bool close_after = false;
};

// Works on a lower-case copy, so the case of the header does not matter. The leading line break
// ties the match to the start of a header line, and the form looked for has one space after the
// colon.
bool contains_close(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("\r\nconnection: close") != std::string::npos;
}

// Writes what is left of the answer; false when the connection is to be closed.
bool flush(int fd, Connection& c, int epoll, bool& waiting_write) {
    while (c.output && c.written < c.output->size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd, c.output->data() + c.written, c.output->size() - c.written,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // Write readiness is asked for just while the socket is full, since a level-triggered
            // EPOLLOUT would otherwise wake the thread all the time. The flag spares a repeated
            // epoll_ctl.
            if (!waiting_write) {
                epoll_event event{EPOLLIN | EPOLLOUT, {.fd = fd}};
                ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
                waiting_write = true;
            }
            return true;
        }
        if (n <= 0)
            return false;
        // A partial send resumes here: after 200,000 bytes of a bulk answer, the next send starts
        // at offset 200,000.
        c.written += static_cast<std::size_t>(n);
    }
    c.output = nullptr;
    if (waiting_write) {
        epoll_event event{EPOLLIN, {.fd = fd}};
        ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
        waiting_write = false;
    }
    // Reached when the whole answer is handed to the kernel, so a closing connection is not cut
    // off halfway.
    return !c.close_after;
}

void serve(int listener, const Answers& answers) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{EPOLLIN, {.fd = listener}};
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &event);
    std::unordered_map<int, Connection> connections;
    std::unordered_map<int, bool> waiting;
    std::vector<epoll_event> events(256);
    std::vector<char> buffer(65536);
    const int one = 1;
    for (;;) {
        // Waits without a time limit; a failed wait returns -1, which skips the inner loop and
        // waits again.
        const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), -1);
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == listener) {
                // Takes all waiting connections in one go and ends when accept4 fails, which needs
                // the listener to be non-blocking.
                for (;;) {
                    const int c = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (c < 0)
                        break;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event add{EPOLLIN, {.fd = c}};
                    ::epoll_ctl(epoll, EPOLL_CTL_ADD, c, &add);
                    connections[c] = Connection{};
                    waiting[c] = false;
                }
                continue;
            }
            Connection& c = connections[fd];
            bool keep = true;
            if (c.output) {
                keep = flush(fd, c, epoll, waiting[fd]);
            } else {
                const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                // Zero means that the peer has closed; EAGAIN and EINTR are no failure and leave
                // the connection open.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                    keep = false;
                else if (got > 0)
                    c.input.append(buffer.data(), static_cast<std::size_t>(got));
                // One request at a time: the next is read once this answer is out.
                const auto end = c.input.find("\r\n\r\n");
                if (keep && end != std::string::npos) {
                    // The head keeps the line break of its last header, and the erase also removes
                    // the blank line. For "GET /64 HTTP/1.1", "Host: x" and a blank line, end is
                    // 25, the head has 27 characters and 29 are erased.
                    const std::string head = c.input.substr(0, end + 2);
                    c.input.erase(0, end + 4);
                    const bool bulk = head.find(" /1m") != std::string::npos;
                    c.close_after = contains_close(head);
                    c.output = bulk ? (c.close_after ? &answers.bulk_close : &answers.bulk)
                                    : (c.close_after ? &answers.small_close : &answers.small);
                    c.written = 0;
                    // Sent at once, without waiting for a write event first.
                    keep = flush(fd, c, epoll, waiting[fd]);
                }
            }
            if (!keep) {
                // The entries go before the descriptor is closed, as its number may come back with
                // a later accept; c must not be used after this.
                connections.erase(fd);
                waiting.erase(fd);
                ::close(fd);
            }
        }
    }
}

} // namespace

int http_server() {
    const char* port_text = std::getenv("PORT");
    const std::uint16_t port = static_cast<std::uint16_t>(port_text ? std::atoi(port_text) : 0);
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores the process may run on, so pinning it to two cores gives two threads; 1 if
    // the call fails.
    const int threads = ::sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
    // Static, so the workers use it without a capture.
    static const Answers answers;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in addr = tarvikd::loopback::address(port);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4096) != 0)
            return 1;
        workers.emplace_back([fd] { serve(fd, answers); });
    }
    // serve does not return, so this join holds the process until it is ended from outside.
    for (auto& w : workers)
        w.join();
    return 0;
}

} // namespace proxy_bench
