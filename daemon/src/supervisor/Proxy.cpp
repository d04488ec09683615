#include "Proxy.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvikd {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;

int bind_listener(std::uint16_t port, int& error) {
    error = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

ConnectionCount::ConnectionCount(std::shared_ptr<SupervisorState> state)
    : state_(std::move(state)) {
    state_->active_connections.fetch_add(1);
}

ConnectionCount::~ConnectionCount() {
    if (state_)
        state_->active_connections.fetch_sub(1);
}

namespace {

void no_delay(tcp::socket& socket) {
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
}

// Both relays move everything read from `from` to `to` and, at end of file, shut down the sending
// side of `to`. Any other error ends the relay: it throws, and the other direction is cancelled.

// The plain form, through a buffer of our own.
asio::awaitable<void> relay_copy(tcp::socket& from, tcp::socket& to) {
    std::array<char, 8192> buffer;
    for (;;) {
        boost::system::error_code ec;
        const std::size_t n = co_await from.async_read_some(asio::buffer(buffer),
                                                            asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::eof) {
            boost::system::error_code ignored;
            to.shutdown(tcp::socket::shutdown_send, ignored);
            co_return;
        }
        if (ec)
            throw boost::system::system_error(ec);
        co_await asio::async_write(to, asio::buffer(buffer.data(), n), asio::use_awaitable);
    }
}

// A pipe between the two sockets for splice(2).
struct SplicePipe {
    int read_end = -1, write_end = -1;
    std::size_t capacity = 0;
    SplicePipe() {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            return;
        read_end = fds[0];
        write_end = fds[1];
        // A larger pipe moves more per call; where the system refuses (per-user pipe limits), the
        // default size still works.
        ::fcntl(write_end, F_SETPIPE_SZ, 256 * 1024);
        const int size = ::fcntl(write_end, F_GETPIPE_SZ);
        capacity = size > 0 ? static_cast<std::size_t>(size) : 65536;
    }
    ~SplicePipe() {
        if (read_end >= 0)
            ::close(read_end);
        if (write_end >= 0)
            ::close(write_end);
    }
    bool ok() const { return read_end >= 0; }
};

[[noreturn]] void throw_errno(int error) {
    throw boost::system::system_error(error, boost::system::system_category());
}

// One splice(2) from `in` to `out`, waiting on `socket` (the socket end of the two) for `wait`
// whenever the call would block. Returns the bytes moved; 0 is end of file on the reading side.
asio::awaitable<std::size_t> splice_waiting(int in, int out, std::size_t size, tcp::socket& socket,
                                            tcp::socket::wait_type wait) {
    constexpr unsigned flags = SPLICE_F_MOVE | SPLICE_F_NONBLOCK;
    for (;;) {
        const ssize_t n = ::splice(in, nullptr, out, nullptr, size, flags);
        if (n >= 0)
            co_return static_cast<std::size_t>(n);
        if (errno == EAGAIN)
            co_await socket.async_wait(wait, asio::use_awaitable);
        else if (errno != EINTR)
            throw_errno(errno);
    }
}

// The fast form: the bytes go from socket to pipe to socket inside the kernel, never copied through
// user space. Copying through an 8 KiB buffer costs two extra copies and many more system calls and
// TCP segments per megabyte, which held the relay well below the direct path.
asio::awaitable<void> relay(tcp::socket& from, tcp::socket& to) {
    SplicePipe pipe;
    if (!pipe.ok()) {
        co_await relay_copy(from, to);
        co_return;
    }
    for (;;) {
        const std::size_t n = co_await splice_waiting(from.native_handle(), pipe.write_end, pipe.capacity,
                                                      from, tcp::socket::wait_read);
        if (n == 0) {
            boost::system::error_code ignored;
            to.shutdown(tcp::socket::shutdown_send, ignored);
            co_return;
        }
        for (std::size_t left = n; left > 0;)
            left -=
                co_await splice_waiting(pipe.read_end, to.native_handle(), left, to, tcp::socket::wait_write);
    }
}

bool resource_exhausted(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

} // namespace

asio::awaitable<void> proxy_connection(const Context& context, tcp::socket client, DaemonConfig config,
                                       [[maybe_unused]] ConnectionCount counted) {
    no_delay(client);
    auto ex = co_await asio::this_coro::executor;
    const auto deadline = std::chrono::steady_clock::now() + context.tuning.connect_limit;
    const tcp::endpoint child(asio::ip::address_v4::loopback(), config.child_port);
    tcp::socket upstream(ex);
    asio::steady_timer pause(ex);
    for (;;) {
        boost::system::error_code ec;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            ec.assign(errno, boost::system::system_category());
        } else {
            upstream = tcp::socket(ex);
            upstream.assign(tcp::v4(), fd, ec);
            if (!ec)
                co_await upstream.async_connect(child, asio::redirect_error(asio::use_awaitable, ec));
        }
        if (!ec)
            break;
        boost::system::error_code ignored;
        upstream.close(ignored);
        if (std::chrono::steady_clock::now() >= deadline)
            co_return; // the client is closed without data
        pause.expires_after(context.tuning.connect_retry);
        co_await pause.async_wait(asio::use_awaitable);
    }
    no_delay(upstream);
    try {
        co_await (relay(client, upstream) && relay(upstream, client));
    } catch (const boost::system::system_error&) {
        // A read or write error on either side ends the connection; nothing is reported.
    }
}

asio::awaitable<void> accept_loop(const Context& context, tcp::acceptor listener, DaemonConfig config,
                                  std::shared_ptr<SupervisorState> state) {
    auto ex = co_await asio::this_coro::executor;
    asio::steady_timer pause(ex);
    for (;;) {
        const int fd = ::accept4(listener.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK) {
                co_await listener.async_wait(tcp::acceptor::wait_read, asio::use_awaitable);
            } else if (resource_exhausted(error)) {
                // The listener stays readable while we are out of descriptors; retrying at once
                // would only spin. Pause briefly and try again.
                pause.expires_after(std::chrono::milliseconds(10));
                co_await pause.async_wait(asio::use_awaitable);
            }
            continue;
        }
        // Counted before the shutdown check: serve sets shutting_down and then waits for the count,
        // so either this sees the flag or the drain sees this connection. A refused connection is
        // uncounted again before its client sees the close.
        std::optional<ConnectionCount> counted(std::in_place, state);
        if (state->shutting_down.load()) {
            counted.reset();
            ::close(fd);
            continue;
        }
        const asio::any_io_executor where =
            context.connections ? context.connections->next() : asio::make_strand(listener.get_executor());
        tcp::socket socket(where);
        boost::system::error_code ec;
        socket.assign(tcp::v4(), fd, ec);
        if (ec) {
            ::close(fd);
            continue;
        }
        asio::co_spawn(where, proxy_connection(context, std::move(socket), config, std::move(*counted)),
                       asio::detached);
    }
}

} // namespace tarvikd
