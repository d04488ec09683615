#include "Proxy.h"

#include "RelaySocket.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
    // Accepted sockets inherit it: their small writes go out at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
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

ConnectionCount::ConnectionCount(std::shared_ptr<SupervisorState> state,
                                 std::atomic<std::uint32_t>* worker_load)
    : state_(std::move(state))
    , worker_load_(worker_load) {
    state_->active_connections.fetch_add(1);
    if (worker_load_)
        worker_load_->fetch_add(1, std::memory_order_relaxed);
}

ConnectionCount::~ConnectionCount() {
    if (!state_)
        return;
    if (worker_load_)
        worker_load_->fetch_sub(1, std::memory_order_relaxed);
    state_->active_connections.fetch_sub(1);
}

namespace {

void no_delay(tcp::socket& socket) {
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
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
    SplicePipe(const SplicePipe&) = delete;
    SplicePipe& operator=(const SplicePipe&) = delete;
    ~SplicePipe() {
        if (read_end >= 0)
            ::close(read_end);
        if (write_end >= 0)
            ::close(write_end);
    }
    bool ok() const { return read_end >= 0; }
};

// Pipes given back empty by the connections of this thread, for the next bulk transfer here to take
// instead of making one: making a pipe, sizing it and closing it again cost five calls, once per
// bulk answer on a kept-alive connection. A few are kept per thread, and only while the descriptor
// budget has room for them; they are closed when the thread ends. A pipe that may still hold bytes
// (its connection ended in the middle of a transfer) is closed, never kept.
class SparePipes {
  public:
    static constexpr std::size_t most = 4;

    static SparePipes& of_this_thread() {
        thread_local SparePipes spares;
        return spares;
    }

    // The spare pipes of every thread, counted in the descriptor budget.
    static std::uint64_t count() { return count_.load(std::memory_order_relaxed); }

    std::unique_ptr<SplicePipe> take() {
        if (pipes_.empty())
            return nullptr;
        std::unique_ptr<SplicePipe> pipe = std::move(pipes_.back());
        pipes_.pop_back();
        count_.fetch_sub(1, std::memory_order_relaxed);
        return pipe;
    }

    bool has_room() const { return pipes_.size() < most; }

    // Keeps `pipe` (empty) when there is room, else lets it close.
    void keep(std::unique_ptr<SplicePipe> pipe, bool budget_has_room) {
        if (pipes_.size() >= most || !budget_has_room)
            return;
        pipes_.push_back(std::move(pipe));
        count_.fetch_add(1, std::memory_order_relaxed);
    }

    SparePipes() = default;
    SparePipes(const SparePipes&) = delete;
    SparePipes& operator=(const SparePipes&) = delete;
    ~SparePipes() { count_.fetch_sub(pipes_.size(), std::memory_order_relaxed); }

  private:
    std::vector<std::unique_ptr<SplicePipe>> pipes_;
    static inline std::atomic<std::uint64_t> count_{0};
};

// A splice pipe taken from the descriptor budget: a spare one of this thread's, or one made only
// while the descriptors it needs are spare beyond those every counted connection may need for its
// two sockets, and returned when the relay no longer needs it.
class PipeLease {
  public:
    PipeLease(SupervisorState& state, const DescriptorBudget& budget)
        : state_(state)
        , budget_(budget) {
        state.splice_pipes.fetch_add(1);
        pipe_ = SparePipes::of_this_thread().take();
        if (pipe_)
            return;
        if (!fits())
            return;
        pipe_ = std::make_unique<SplicePipe>();
        if (!pipe_->ok())
            pipe_.reset();
    }
    PipeLease(const PipeLease&) = delete;
    PipeLease& operator=(const PipeLease&) = delete;
    // Closes the pipe, which may still hold bytes of this connection.
    ~PipeLease() {
        pipe_.reset();
        state_.splice_pipes.fetch_sub(1);
    }
    SplicePipe* get() { return pipe_.get(); }

    // Gives the pipe, which the caller has emptied, to this thread's spares.
    void give_back() {
        if (pipe_)
            SparePipes::of_this_thread().keep(std::move(pipe_), fits());
    }

  private:
    // Whether the pipes held and spare, with the one this lease counts, fit in the budget.
    bool fits() const {
        const std::uint64_t in_use =
            2 * state_.active_connections.load() + 2 * (state_.splice_pipes.load() + SparePipes::count());
        return budget_.reserve + in_use <= budget_.limit;
    }

    SupervisorState& state_;
    DescriptorBudget budget_;
    std::unique_ptr<SplicePipe> pipe_;
};

[[noreturn]] void throw_errno(int error) {
    throw boost::system::system_error(error, boost::system::system_category());
}

// One splice(2) from `in` to `out`, waiting on `socket` (the socket end of the two) for `wait`
// whenever the call would block. Returns the bytes moved; 0 is end of file on the reading side.
asio::awaitable<std::size_t> splice_waiting(int in, int out, std::size_t size, tcp::socket& socket,
                                            tcp::socket::wait_type wait, bool own_thread) {
    constexpr unsigned flags = SPLICE_F_MOVE | SPLICE_F_NONBLOCK;
    for (;;) {
        const ssize_t n = ::splice(in, nullptr, out, nullptr, size, flags);
        if (n >= 0)
            co_return static_cast<std::size_t>(n);
        if (errno == EAGAIN)
            co_await async_wait_ready(socket, wait, own_thread, asio::use_awaitable);
        else if (errno != EINTR)
            throw_errno(errno);
    }
}

// The two directions of one connection, on one executor. The first to reach end of file shuts
// down the sending side of its `to`; the second needs no call of its own: the connection ends with
// it, and closing the sockets sends that side's end of file (nothing is left unread on them).
struct Directions {
    bool one_ended = false;
};

// The handlers held to the end of one wake of this thread's io_context (see relay). The wake's
// first one queues a single operation, behind the wake's other handlers and ahead of the next poll
// of the sockets, and the others join it: one operation resumes them all, in the order they came,
// where a post of each would make a scheduler operation of every one and, queued behind the poll,
// turn that poll into a look without a wait. Only for an io_context run by this thread alone, whose
// handlers may be called straight from one of its own.
//
// The queued operation owns the list: an io_context destroyed before it runs destroys the held
// handlers with it, as it would their own posts. The thread keeps only a weak reference to the
// list, to join it while it is still to run.
template <typename Handler> class HeldToWakeEnd {
  public:
    explicit HeldToWakeEnd(asio::any_io_executor executor)
        : executor_(std::move(executor)) {}

    static void hold(const asio::any_io_executor& executor, Handler handler) {
        std::shared_ptr<HeldToWakeEnd> held = pending_.lock();
        if (!held || held->executor_ != executor) {
            held = std::make_shared<HeldToWakeEnd>(executor);
            pending_ = held;
            run_before_next_poll(executor, [held] { held->release(); });
        }
        held->handlers_.push_back(std::move(handler));
    }

  private:
    void release() {
        pending_.reset(); // what comes from here on is for the next wake
        std::vector<Handler> handlers = std::move(handlers_);
        for (Handler& handler : handlers)
            std::move(handler)();
    }

    asio::any_io_executor executor_;
    std::vector<Handler> handlers_;
    static inline thread_local std::weak_ptr<HeldToWakeEnd> pending_;
};

// Completes once the handlers of the current wake of `executor`'s io_context, run by this thread
// alone, have run.
template <typename Token> auto after_this_wake(asio::any_io_executor executor, Token&& token) {
    return asio::async_initiate<Token, void()>(
        [executor = std::move(executor)](auto handler) {
            HeldToWakeEnd<decltype(handler)>::hold(executor, std::move(handler));
        },
        token);
}

void end_of_input(tcp::socket& to, Directions& directions) {
    if (std::exchange(directions.one_ended, true))
        return;
    boost::system::error_code ignored;
    to.shutdown(tcp::socket::shutdown_send, ignored);
}

// Moves everything read from `from` to `to` and, at end of file, shuts down the sending side of
// `to`. Any other error ends the relay: it throws, and the other direction is cancelled.
//
// Small reads (requests, short answers) are copied through the direction's own 8 KiB buffer: one
// read and one write, where a splice costs two calls and a pipe. A read that leaves the socket
// empty lets the next one wait for readiness at once, with no read that would only find it empty;
// data and end of file that arrive together are still read as two (see RelaySocket.h).
//
// A read that fills the buffer means more is waiting: the direction then moves to splice(2),
// socket to pipe to socket inside the kernel, which for bulk saves two copies and many calls per
// megabyte. A splice that moves less than the buffer would have held ends a burst of bulk, and the
// direction goes on splicing, so that the next bulk message (a kept-alive connection's next large
// answer) is spliced from its first byte; a splice that moves that little as the first of a burst
// is a small message, and copying resumes. While the direction waits for more to read its pipe is
// empty: it goes back to the thread's spares (when they have room), so an idle connection holds
// no pipe, and the next burst takes one again.
//
// `receive` starts as the caller sets it for `from` (see RelayReceiveState).
//
// `after_the_wake`: each message read is written only once the rest of the wake's ready sockets
// have been handled. One wake of a busy relay holds requests and answers of many connections,
// ready in the order they arrived; forwarded in that order, the child and the client get their
// messages interleaved with each other's, a few at a time, and each of them is woken more often
// for fewer messages. With the answers held back to the end of the wake, the wake's requests go to
// the child in one run, and its answers to the clients in another.
asio::awaitable<void> relay(tcp::socket& from, tcp::socket& to, SupervisorState& state,
                            const DescriptorBudget& budget, Directions& directions, bool own_thread,
                            RelayReceiveState receive, bool after_the_wake) {
    constexpr unsigned splice_flags = SPLICE_F_MOVE | SPLICE_F_NONBLOCK;
    std::array<char, 8192> buffer;
    std::optional<PipeLease> lease;
    bool splicing = false;
    bool bulk_burst = false; // a splice since the last wait for readability moved a bufferful or more
    for (;;) {
        if (!splicing) {
            boost::system::error_code ec;
            std::size_t size = co_await async_relay_receive(from, asio::buffer(buffer), receive, own_thread,
                                                            asio::redirect_error(asio::use_awaitable, ec));
            if (ec == asio::error::eof) {
                end_of_input(to, directions);
                co_return;
            }
            if (ec)
                throw boost::system::system_error(ec);
            if (after_the_wake && own_thread)
                co_await after_this_wake(from.get_executor(), asio::use_awaitable);
            else if (after_the_wake) // behind the handlers already queued
                co_await asio::post(from.get_executor(), asio::use_awaitable);
            // A short read that may not have emptied the socket (its readiness reported an end of
            // file, or it is the child's first answer) is followed by one more at once. The last
            // answer of a connection and its end of file are usually both in by then: the end is
            // known before the answer is written, which then waits in the socket (MSG_MORE) for the
            // shutdown to carry it out with the end of file, one segment where there were two. An
            // error is met once what was read has been written.
            bool ended = false;
            boost::system::error_code late;
            if (size < buffer.size() && receive.may_hold_more) {
                const ssize_t more =
                    receive_now(from, asio::buffer(buffer.data() + size, buffer.size() - size), receive,
                                own_thread, late);
                if (more == 0)
                    ended = true;
                else if (more > 0)
                    size += static_cast<std::size_t>(more);
            }
            const int flags = MSG_NOSIGNAL | (ended && !directions.one_ended ? MSG_MORE : 0);
            // The write is a plain non-blocking send, waiting only when the socket's buffer is full.
            for (std::size_t sent = 0; sent < size;) {
                const ssize_t w = ::send(to.native_handle(), buffer.data() + sent, size - sent, flags);
                if (w >= 0)
                    sent += static_cast<std::size_t>(w);
                else if (errno == EAGAIN)
                    co_await async_wait_ready(to, tcp::socket::wait_write, own_thread, asio::use_awaitable);
                else if (errno != EINTR)
                    throw_errno(errno);
            }
            if (late)
                throw boost::system::system_error(late);
            if (ended) {
                end_of_input(to, directions);
                co_return;
            }
            splicing = bulk_burst = size == buffer.size();
            continue;
        }
        if (!lease)
            lease.emplace(state, budget);
        SplicePipe* pipe = lease->get();
        if (!pipe) { // no descriptors to spare: copying goes on
            lease.reset();
            splicing = false;
            continue;
        }
        const ssize_t n =
            ::splice(from.native_handle(), nullptr, pipe->write_end, nullptr, pipe->capacity, splice_flags);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                throw_errno(errno);
            bulk_burst = false;
            if (SparePipes::of_this_thread().has_room()) {
                lease->give_back();
                lease.reset();
            }
            co_await async_wait_ready(from, tcp::socket::wait_read, own_thread, asio::use_awaitable);
            continue;
        }
        if (n == 0) {
            lease->give_back(); // empty: everything read before was written out
            end_of_input(to, directions);
            co_return;
        }
        for (auto left = static_cast<std::size_t>(n); left > 0;)
            left -= co_await splice_waiting(pipe->read_end, to.native_handle(), left, to,
                                            tcp::socket::wait_write, own_thread);
        if (static_cast<std::size_t>(n) >= buffer.size()) {
            bulk_burst = true;
        } else if (!bulk_burst) { // a small message: the pipe is empty, and copying resumes
            lease->give_back();
            lease.reset();
            splicing = false;
        }
    }
}

// Connects `fd` (a new non-blocking socket) to `to` and gives it to `socket`, which it registers with
// the reactor once the connect has begun. On this thread's own io_context, the socket then counts as
// having nothing to read yet: its first receive waits for the child's answer without a call.
asio::awaitable<void> connect_socket(tcp::socket& socket, int fd, const tcp::endpoint& to, bool own_thread,
                                     boost::system::error_code& ec) {
    if (::connect(fd, to.data(), static_cast<socklen_t>(to.size())) != 0 && errno != EINPROGRESS &&
        errno != EINTR) { // an interrupted connect goes on by itself
        ec.assign(errno, boost::system::system_category());
        ::close(fd);
        co_return;
    }
    assign_relay_socket(socket, fd, ec); // made with SOCK_NONBLOCK, and the process's own
    if (ec) {
        ::close(fd);
        co_return;
    }
    if (own_thread)
        nothing_to_read_yet(socket);
    if (!connect_ended(fd, ec))
        co_await async_connected(socket, own_thread, asio::redirect_error(asio::use_awaitable, ec));
}

bool resource_exhausted(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

} // namespace

DescriptorBudget DescriptorBudget::of(const Context& context) {
    DescriptorBudget budget;
    budget.limit = context.tuning.descriptor_limit;
    if (budget.limit == 0) {
        rlimit limit{};
        budget.limit = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                           ? static_cast<std::uint64_t>(limit.rlim_cur)
                           : 1024;
    }
    // Standard streams, the listener and a duplicate of it per accepting worker, the main and
    // worker event queues (three each), the child's pipes and pidfd, the memory watcher's reads,
    // and some slack. The workers' accept loops each check the bound before they accept, so up to
    // one connection per loop beyond it can be taken at once: the reserve also holds their two
    // sockets each.
    const std::uint64_t workers = context.connections ? context.connections->size() : 0;
    const std::uint64_t accepting = std::min<std::uint64_t>(workers, WorkerAcceptors::accepting_workers);
    budget.reserve = 32 + 3 * (workers + 1) + 3 * accepting;
    return budget;
}

std::uint64_t DescriptorBudget::max_connections() const {
    return limit > reserve + 2 ? (limit - reserve) / 2 : 1;
}

asio::awaitable<void> proxy_connection(const Context& context, tcp::socket client, DaemonConfig config,
                                       DescriptorBudget budget, ConnectionCount counted) {
    // The client's socket has TCP_NODELAY from the listener.
    auto ex = co_await asio::this_coro::executor;
    // The workers each run their own io_context on one thread.
    const bool own_thread = context.connections != nullptr;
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
            co_await connect_socket(upstream, fd, child, own_thread, ec);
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
        SupervisorState& state = counted.state();
        Directions directions;
        // The child's first answer is often its last, with its end of file close behind.
        // The child's answers are forwarded after the requests of the same wake.
        co_await (relay(client, upstream, state, budget, directions, own_thread, RelayReceiveState{},
                        /*after_the_wake=*/false) &&
                  relay(upstream, client, state, budget, directions, own_thread,
                        RelayReceiveState{.first_read_looks_again = true}, /*after_the_wake=*/true));
    } catch (const boost::system::system_error&) {
        // A read or write error on either side ends the connection; nothing is reported.
    }
}

namespace {

// An accepted descriptor on its way to its connection's task; closed if the task never takes it.
class Accepted {
  public:
    explicit Accepted(int fd)
        : fd_(fd) {}
    Accepted(Accepted&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)) {}
    Accepted(const Accepted&) = delete;
    Accepted& operator=(const Accepted&) = delete;
    Accepted& operator=(Accepted&&) = delete;
    ~Accepted() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// The task of one accepted client. Its socket is registered with the reactor from the task, on
// the thread that runs that reactor when it is a worker's; the socket then counts as having shown
// nothing to read yet, so that a first receive made before the client's request has come waits
// for it without a call (a request already there is reported by the registration itself).
asio::awaitable<void> run_connection(const Context& context, Accepted accepted, DaemonConfig config,
                                     DescriptorBudget budget, ConnectionCount counted) {
    tcp::socket socket(co_await asio::this_coro::executor);
    const int fd = accepted.release();
    boost::system::error_code ec;
    assign_relay_socket(socket, fd, ec); // accepted with SOCK_NONBLOCK, and the process's own
    if (ec) {
        ::close(fd);
        co_return;
    }
    if (context.connections) // a worker: its io_context runs on this thread alone
        nothing_to_read_yet(socket);
    co_await proxy_connection(context, std::move(socket), std::move(config), budget, std::move(counted));
}

// Starts the connection of an accepted client on `where`.
void start_connection(const Context& context, int fd, const asio::any_io_executor& where,
                      ConnectionCount counted, const DaemonConfig& config, const DescriptorBudget& budget) {
    asio::co_spawn(where, run_connection(context, Accepted(fd), config, budget, std::move(counted)),
                   asio::detached);
}

} // namespace

asio::awaitable<void> accept_loop(const Context& context, tcp::acceptor listener, DaemonConfig config,
                                  std::shared_ptr<SupervisorState> state) {
    auto ex = co_await asio::this_coro::executor;
    asio::steady_timer pause(ex);
    const DescriptorBudget budget = DescriptorBudget::of(context);
    const std::uint64_t bound = budget.max_connections();
    for (;;) {
        // Past the bound, new clients wait in the listener's backlog until connections close: a
        // client accepted without descriptors for its upstream would only hang.
        while (state->active_connections.load() >= bound) {
            pause.expires_after(context.tuning.accept_resume_poll);
            co_await pause.async_wait(asio::use_awaitable);
        }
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
        start_connection(context, fd,
                         context.connections ? context.connections->next()
                                             : asio::make_strand(listener.get_executor()),
                         std::move(*counted), config, budget);
    }
}

// A worker's duplicate of the listening socket, watched by the worker's own reactor as an exclusive
// waiter where the kernel can (see watch_listener_alone): a new connection wakes one waiting
// worker, which accepts until the listener is empty and then waits with no call to re-arm.
struct WorkerAcceptors::Listener {
    tcp::socket socket;

    explicit Listener(const asio::any_io_executor& ex)
        : socket(ex) {}

    // Takes `fd` in; false (and `fd` closed) when the reactor cannot take it.
    bool open(int fd) {
        boost::system::error_code ec;
        socket.assign(tcp::v4(), fd, ec);
        if (ec) {
            ::close(fd);
            return false;
        }
        return true;
    }
    bool is_open() const { return socket.is_open(); }
    void close() {
        boost::system::error_code ignored;
        socket.close(ignored);
    }
};

namespace {

// One worker's accept loop, on its own duplicate of the listener; ends once the listener is closed.
asio::awaitable<void> accept_on_worker(const Context& context,
                                       std::shared_ptr<WorkerAcceptors::Listener> listener,
                                       std::size_t worker, DaemonConfig config,
                                       std::shared_ptr<SupervisorState> state) {
    ExecutorPool& pool = *context.connections;
    asio::steady_timer pause(listener->socket.get_executor());
    const DescriptorBudget budget = DescriptorBudget::of(context);
    const std::uint64_t bound = budget.max_connections();
    // From this worker's thread, which runs its reactor.
    watch_listener_alone(listener->socket);
    while (listener->is_open()) {
        if (state->active_connections.load() >= bound) {
            pause.expires_after(context.tuning.accept_resume_poll);
            co_await pause.async_wait(asio::use_awaitable);
            continue;
        }
        // Accepts until the listener is empty, then waits for its next connection, and checks the
        // bound again before it takes that one.
        boost::system::error_code ec;
        const int fd = accept_now(listener->socket.native_handle(), ec);
        if (fd < 0 && !ec) {
            co_await async_wait_ready(listener->socket, tcp::socket::wait_read, /*own_thread=*/true,
                                      asio::redirect_error(asio::use_awaitable, ec));
            continue; // ends once the listener is closed
        }
        if (ec) {
            if (resource_exhausted(ec.value())) {
                pause.expires_after(std::chrono::milliseconds(10));
                co_await pause.async_wait(asio::use_awaitable);
            }
            continue; // ends once the listener is closed
        }
        const std::size_t target = pool.least_loaded(worker);
        std::optional<ConnectionCount> counted(std::in_place, state, &pool.load(target));
        if (state->shutting_down.load()) {
            counted.reset();
            ::close(fd);
            continue;
        }
        start_connection(context, fd, pool.executor(target), std::move(*counted), config, budget);
    }
}

} // namespace

std::shared_ptr<WorkerAcceptors> WorkerAcceptors::start(const Context& context, int listener,
                                                        DaemonConfig config,
                                                        std::shared_ptr<SupervisorState> state) {
    auto acceptors = std::make_shared<WorkerAcceptors>();
    ExecutorPool& pool = *context.connections;
    bool given = false; // the bound socket itself, to one worker, once a duplicate cannot be made
    for (std::size_t i = 0; i < std::min(pool.size(), accepting_workers); ++i) {
        // A worker with no listener of its own only takes connections handed over by the others.
        int fd = ::fcntl(listener, F_DUPFD_CLOEXEC, 0);
        if (fd < 0 && !given) {
            fd = listener;
            given = true;
        }
        if (fd < 0)
            continue;
        auto own = std::make_shared<Listener>(pool.executor(i));
        if (!own->open(fd))
            continue;
        acceptors->listeners_.push_back(own);
        asio::co_spawn(pool.executor(i), accept_on_worker(context, std::move(own), i, config, state),
                       asio::detached);
    }
    if (!given)
        ::close(listener);
    return acceptors;
}

void WorkerAcceptors::stop() {
    for (const auto& weak : listeners_)
        if (auto listener = weak.lock())
            asio::post(listener->socket.get_executor(), [listener] { listener->close(); });
}

} // namespace tarvikd
