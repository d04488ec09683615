#pragma once
// The relay's socket calls that Asio's own would make dearer.
//
// Asio knows nothing of how a socket it is given was made, so it sets O_NONBLOCK again (an ioctl)
// before the first wait and, in case the descriptor is shared, takes it out of epoll (an epoll_ctl)
// before it closes it. Its receive always tries the socket before it waits, which after a short
// read costs a recv that only says EAGAIN; a bare wait costs an epoll_ctl instead.
//
// Here the reactor is told what the relay knows: the sockets are non-blocking and the process's
// own, and whether a receive left the socket empty. The relay registers its sockets itself, also
// for the peer's end of file (EPOLLRDHUP). A short read takes everything the kernel had queued, and
// whatever comes after it is reported as a new readiness; but an end of file, an error or urgent
// data already reported with the readiness being handled would not be reported again. So a short
// read whose readiness reported none of these marks the socket as exhausted in the reactor (as
// Asio itself does after a short write), and the next receive goes straight to waiting for the
// socket's next readiness edge, without a call; after one that did, the next receive tries first
// and finds what is left. This needs the readiness the reactor last reported for the socket, which
// only an io_context run by one thread can read without a race; elsewhere every receive tries the
// socket first, as Asio's does.
//
// A socket the relay registers itself, with nothing read from it yet, starts out as exhausted: its
// registration reports whatever it already holds. The connect to the child is confirmed by a
// zero-length send instead of a wait for writability and a read of the socket's error. A wait after
// a call that found the socket not ready waits for its next readiness without re-arming it. Each
// accepting worker's listener is watched by the worker's own reactor as an exclusive waiter, so
// that one waiting worker is woken per connection. Work left to the end of a wake can be queued
// ahead of the reactor's next poll, where a post would queue it behind.
//
// These reach into Asio's reactor, which is private to it; they are built only for the Asio this
// program is built with (Debian 12's, on epoll) and otherwise fall back on Asio's own calls.

#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/version.hpp>

#if BOOST_VERSION / 100 == 1081 && defined(BOOST_ASIO_HAS_EPOLL) &&                                          \
    !defined(BOOST_ASIO_HAS_IO_URING_AS_DEFAULT)
#define TARVIKD_RELAY_REACTOR 1
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/detail/bind_handler.hpp>
#include <boost/asio/detail/fenced_block.hpp>
#include <boost/asio/detail/handler_alloc_helpers.hpp>
#include <boost/asio/detail/handler_cont_helpers.hpp>
#include <boost/asio/detail/handler_work.hpp>
#include <boost/asio/detail/op_queue.hpp>
#include <boost/asio/detail/reactor.hpp>
#include <boost/asio/detail/reactor_op.hpp>
#include <boost/asio/detail/scheduler.hpp>
#include <boost/asio/detail/socket_ops.hpp>
#include <boost/asio/execution/context.hpp>
#include <boost/asio/query.hpp>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/epoll.h>
#else
#include <boost/asio/compose.hpp>
#include <cerrno>
#endif
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <utility>

namespace tarvikd {

// What a direction's receives have learnt of its socket, kept by the caller for the socket's life.
struct RelayReceiveState {
    // Whether the socket may hold more after the last receive (bytes, an end of file or an error);
    // false once a receive is known to have emptied it.
    bool may_hold_more = true;
    // Whether the first short read is still to come and is to count as one that may not have emptied
    // the socket, for a socket whose end of file is likely to follow its first message closely.
    bool first_read_looks_again = false;
};

#ifdef TARVIKD_RELAY_REACTOR

namespace relay_detail {

namespace asio = boost::asio;
using asio::ip::tcp;

// Asio keeps a socket's state in the socket object, out of reach; a pointer to the member, taken
// through a derived class, reaches it.
struct SocketAccess : tcp::socket {
    static auto& implementation(tcp::socket& socket) {
        return (socket.*&SocketAccess::impl_).get_implementation();
    }
};

// The reactor's epoll set, private to it, reached through the one door the language leaves open to
// a private member: its address named in an explicit instantiation.
struct EpollSetOf {
    using type = int asio::detail::epoll_reactor::*;
    friend type member(EpollSetOf);
};
template <typename Tag, typename Tag::type Member> struct PrivateMember {
    friend typename Tag::type member(Tag) { return Member; }
};
template struct PrivateMember<EpollSetOf, &asio::detail::epoll_reactor::epoll_fd_>;

// The reactor a registered socket's state belongs to.
struct ReactorOfState {
    using type = asio::detail::epoll_reactor* asio::detail::epoll_reactor::descriptor_state::*;
    friend type member(ReactorOfState);
};
template struct PrivateMember<ReactorOfState, &asio::detail::epoll_reactor::descriptor_state::reactor_>;

// The reactor of `socket`'s io_context. Asio's own way, use_service, locks the context's service
// registry and looks the service up by its type's name, at every operation started; a registered
// socket's state holds its reactor.
inline asio::detail::reactor& reactor_of(tcp::socket& socket) {
    if (auto* data = SocketAccess::implementation(socket).reactor_data_)
        return *(data->*member(ReactorOfState{}));
    return asio::use_service<asio::detail::reactor>(
        asio::query(socket.get_executor(), asio::execution::context));
}

// Cancels one queued operation, as the `&&` of two directions does for a receive when the other
// fails.
class ReceiveCancellation {
  public:
    ReceiveCancellation(asio::detail::reactor* reactor, asio::detail::reactor::per_descriptor_data* data,
                        int descriptor, int op_type = asio::detail::reactor::read_op)
        : reactor_(reactor)
        , data_(data)
        , descriptor_(descriptor)
        , op_type_(op_type) {}

    void operator()(asio::cancellation_type_t type) {
        if (!!(type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                       asio::cancellation_type::total)))
            reactor_->cancel_ops_by_key(descriptor_, *data_, op_type_, this);
    }

  private:
    asio::detail::reactor* reactor_;
    asio::detail::reactor::per_descriptor_data* data_;
    int descriptor_;
    int op_type_;
};

// Whether the reactor tries an operation of each kind before it waits; cleared once a socket is
// known to be drained, set again by its next readiness.
struct TrySpeculativeOf {
    using type =
        bool (asio::detail::epoll_reactor::descriptor_state::*)[asio::detail::epoll_reactor::max_ops];
    friend type member(TrySpeculativeOf);
};
template struct PrivateMember<TrySpeculativeOf,
                              &asio::detail::epoll_reactor::descriptor_state::try_speculative_>;

// The rest of a registered socket's state, filled in by register_relay_socket as Asio's own
// registration does.
using DescriptorState = asio::detail::epoll_reactor::descriptor_state;
struct StateMutexOf {
    using type = asio::detail::conditionally_enabled_mutex DescriptorState::*;
    friend type member(StateMutexOf);
};
template struct PrivateMember<StateMutexOf, &DescriptorState::mutex_>;
struct DescriptorOf {
    using type = int DescriptorState::*;
    friend type member(DescriptorOf);
};
template struct PrivateMember<DescriptorOf, &DescriptorState::descriptor_>;
struct RegisteredEventsOf {
    using type = std::uint32_t DescriptorState::*;
    friend type member(RegisteredEventsOf);
};
template struct PrivateMember<RegisteredEventsOf, &DescriptorState::registered_events_>;
struct ShutdownOf {
    using type = bool DescriptorState::*;
    friend type member(ShutdownOf);
};
template struct PrivateMember<ShutdownOf, &DescriptorState::shutdown_>;
struct AllocateStateOf {
    using type = DescriptorState* (asio::detail::epoll_reactor::*)();
    friend type member(AllocateStateOf);
};
template struct PrivateMember<AllocateStateOf, &asio::detail::epoll_reactor::allocate_descriptor_state>;

// The events of a registered socket's last readiness, as the reactor took them from epoll (all it
// reported since the socket's state was last handled). Asio keeps them in the operation the state
// is queued as; the reactor's thread writes them, so only that thread may read them.
struct ReadyEventsOf {
    using type = unsigned int asio::detail::scheduler_operation::*;
    friend type member(ReadyEventsOf);
};
template struct PrivateMember<ReadyEventsOf, &asio::detail::scheduler_operation::task_result_>;

inline unsigned int& ready_events(DescriptorState* state) {
    // The operation is a private base of the state; only a C-style cast reaches it.
    return ((asio::detail::scheduler_operation*)state)->*member(ReadyEventsOf{});
}

// Readiness that a short read may leave unconsumed with no new readiness to follow: the peer's end
// of file, an error or hang-up, urgent data (a read stops at its mark).
constexpr unsigned int leaves_more = EPOLLRDHUP | EPOLLPRI | EPOLLERR | EPOLLHUP;

// An operation that makes one attempt each time the reactor performs it (at once when the
// descriptor may be ready, then at each readiness): `attempt(ec, result)` returns not_done to wait
// for the next readiness, done, or done_and_exhausted when the descriptor has nothing more for now
// (the next operation of its kind then waits for readiness without an attempt).
template <typename Attempt, typename Handler, typename IoExecutor>
class AttemptOp : public asio::detail::reactor_op {
  public:
    BOOST_ASIO_DEFINE_HANDLER_PTR(AttemptOp);

    AttemptOp(Attempt attempt, Handler& handler, const IoExecutor& io_ex)
        : reactor_op(boost::system::error_code(), &AttemptOp::do_perform, &AttemptOp::do_complete)
        , attempt_(std::move(attempt))
        , handler_(std::move(handler))
        , work_(handler_, io_ex) {}

    static status do_perform(reactor_op* base) {
        auto* o = static_cast<AttemptOp*>(base);
        if (std::exchange(o->skip_next_, false))
            return not_done;
        return o->attempt_(o->ec_, o->bytes_transferred_);
    }

    // Set when the reactor is about to try the operation at once, which would only repeat a call
    // the caller has just made: that first try is then skipped, and the operation waits.
    bool skip_next_ = false;

    static void do_complete(void* owner, asio::detail::operation* base, const boost::system::error_code&,
                            std::size_t) {
        auto* o = static_cast<AttemptOp*>(base);
        ptr p = {asio::detail::addressof(o->handler_), o, o};
        asio::detail::handler_work<Handler, IoExecutor> w(std::move(o->work_));
        asio::detail::binder2<Handler, boost::system::error_code, std::size_t> handler(o->handler_, o->ec_,
                                                                                       o->bytes_transferred_);
        p.h = asio::detail::addressof(handler.handler_);
        p.reset();
        if (owner) {
            asio::detail::fenced_block b(asio::detail::fenced_block::half);
            w.complete(handler, handler.handler_);
        }
    }

  private:
    Attempt attempt_;
    Handler handler_;
    asio::detail::handler_work<Handler, IoExecutor> work_;
};

// Starts an AttemptOp of `op_type` on `socket`, which the caller has just tried and found not
// ready, completing with (error_code, result) once an attempt made at a readiness succeeds. On an
// io_context run by this thread alone (`own_thread`) no readiness of the socket can have been
// handled since the caller's try, so the operation waits for the next one as it stands, with no
// call: the reactor's immediate try, if it would make one, is skipped. Elsewhere it re-arms the
// socket's watch first, as Asio's own wait does.
template <typename Attempt, typename Token>
auto async_attempt(tcp::socket& socket, int op_type, bool own_thread, Attempt attempt, Token&& token) {
    return asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [&socket, op_type, own_thread, attempt = std::move(attempt)](auto handler) mutable {
            using Handler = decltype(handler);
            using Op = AttemptOp<Attempt, Handler, asio::any_io_executor>;
            auto& impl = SocketAccess::implementation(socket);
            asio::detail::reactor& reactor = reactor_of(socket);
            const bool is_continuation = boost_asio_handler_cont_helpers::is_continuation(handler);
            auto slot = asio::get_associated_cancellation_slot(handler);
            typename Op::ptr p = {asio::detail::addressof(handler), Op::ptr::allocate(handler), nullptr};
            p.p = new (p.v) Op(std::move(attempt), handler, socket.get_executor());
            // The reactor tries at once unless the socket is marked as drained.
            p.p->skip_next_ = own_thread && impl.reactor_data_ &&
                              (impl.reactor_data_->*member(TrySpeculativeOf{}))[op_type];
            if (slot.is_connected())
                p.p->cancellation_key_ = &slot.template emplace<ReceiveCancellation>(
                    &reactor, &impl.reactor_data_, impl.socket_, op_type);
            reactor.start_op(op_type, impl.socket_, impl.reactor_data_, p.p, is_continuation, own_thread);
            p.v = p.p = nullptr;
        },
        token);
}

// A receive into one buffer, recording in the caller's state whether it may have left the socket
// holding more. On an io_context run by this thread alone (`own_thread`) a short read whose
// readiness reported nothing that a read leaves behind empties the socket: the operation then
// reports the socket exhausted.
template <typename Handler, typename IoExecutor> class ReceiveOp : public asio::detail::reactor_op {
  public:
    BOOST_ASIO_DEFINE_HANDLER_PTR(ReceiveOp);

    ReceiveOp(const boost::system::error_code& success, int fd, DescriptorState* descriptor,
              asio::mutable_buffer buffer, RelayReceiveState* state, bool own_thread, Handler& handler,
              const IoExecutor& io_ex)
        : reactor_op(success, &ReceiveOp::do_perform, &ReceiveOp::do_complete)
        , fd_(fd)
        , own_thread_(own_thread)
        , descriptor_(descriptor)
        , buffer_(buffer)
        , state_(state)
        , handler_(std::move(handler))
        , work_(handler_, io_ex) {}

    static status do_perform(reactor_op* base) {
        auto* o = static_cast<ReceiveOp*>(base);
        for (;;) {
            const ssize_t n = ::recv(o->fd_, o->buffer_.data(), o->buffer_.size(), MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return not_done;
                o->ec_ = boost::system::error_code(errno, asio::error::get_system_category());
                return done;
            }
            if (n == 0) {
                o->ec_ = asio::error::eof;
                return done_and_exhausted;
            }
            o->bytes_transferred_ = static_cast<std::size_t>(n);
            const bool first = std::exchange(o->state_->first_read_looks_again, false);
            const bool emptied = static_cast<std::size_t>(n) < o->buffer_.size() && o->own_thread_ &&
                                 o->descriptor_ && (ready_events(o->descriptor_) & leaves_more) == 0;
            o->state_->may_hold_more = !emptied || first;
            return o->state_->may_hold_more ? done : done_and_exhausted;
        }
    }

    static void do_complete(void* owner, asio::detail::operation* base, const boost::system::error_code&,
                            std::size_t) {
        auto* o = static_cast<ReceiveOp*>(base);
        ptr p = {asio::detail::addressof(o->handler_), o, o};
        asio::detail::handler_work<Handler, IoExecutor> w(std::move(o->work_));
        // The handler is moved out so that the operation's memory is freed before the upcall.
        asio::detail::binder2<Handler, boost::system::error_code, std::size_t> handler(o->handler_, o->ec_,
                                                                                       o->bytes_transferred_);
        p.h = asio::detail::addressof(handler.handler_);
        p.reset();
        if (owner) {
            asio::detail::fenced_block b(asio::detail::fenced_block::half);
            w.complete(handler, handler.handler_);
        }
    }

  private:
    int fd_;
    bool own_thread_;
    DescriptorState* descriptor_;
    asio::mutable_buffer buffer_;
    RelayReceiveState* state_;
    Handler handler_;
    asio::detail::handler_work<Handler, IoExecutor> work_;
};

// The scheduler's queue of handlers ready to run, in which its poll of the sockets (the reactor's
// task) has a place of its own, and the mutex that guards it.
using Scheduler = asio::detail::scheduler;
struct SchedulerQueueOf {
    using type = asio::detail::op_queue<asio::detail::scheduler_operation> Scheduler::*;
    friend type member(SchedulerQueueOf);
};
template struct PrivateMember<SchedulerQueueOf, &Scheduler::op_queue_>;
struct SchedulerMutexOf {
    using type = asio::detail::conditionally_enabled_mutex Scheduler::*;
    friend type member(SchedulerMutexOf);
};
template struct PrivateMember<SchedulerMutexOf, &Scheduler::mutex_>;

// A function queued as a handler of the scheduler's own.
template <typename Function> class FunctionOp : public asio::detail::scheduler_operation {
  public:
    explicit FunctionOp(Function function)
        : scheduler_operation(&FunctionOp::do_complete)
        , function_(std::move(function)) {}

    static void do_complete(void* owner, asio::detail::scheduler_operation* base,
                            const boost::system::error_code&, std::size_t) {
        std::unique_ptr<FunctionOp> o(static_cast<FunctionOp*>(base));
        if (!owner) // the scheduler is being destroyed
            return;
        Function function(std::move(o->function_));
        o.reset();
        function();
    }

  private:
    Function function_;
};

} // namespace relay_detail

// Runs `function` on `executor`'s io_context, which must be run by this thread alone and be running
// one of its handlers on it now, once every handler already queued ahead of its next poll of the
// sockets has run, and before that poll. A post would queue it behind that poll, which would then
// only look for readiness without waiting, as it does while handlers are queued; here the poll
// comes once `function` has run, and waits when nothing else is left to do.
template <typename Function>
void run_before_next_poll(const boost::asio::any_io_executor& executor, Function function) {
    namespace asio = boost::asio;
    using namespace relay_detail;
    using Operation = asio::detail::scheduler_operation;
    using Queue = asio::detail::op_queue_access;
    auto& scheduler = asio::use_service<Scheduler>(asio::query(executor, asio::execution::context));
    Operation* op = new FunctionOp<Function>(std::move(function));
    scheduler.work_started();
    asio::detail::conditionally_enabled_mutex::scoped_lock lock(scheduler.*member(SchedulerMutexOf{}));
    auto& queue = scheduler.*member(SchedulerQueueOf{});
    // The poll's place is the one operation that is part of the scheduler itself.
    const auto inside = [begin = reinterpret_cast<std::uintptr_t>(&scheduler)](Operation* o) {
        const auto at = reinterpret_cast<std::uintptr_t>(o);
        return at >= begin && at < begin + sizeof(Scheduler);
    };
    Operation* before = nullptr;
    Operation* poll = Queue::front(queue);
    while (poll && !inside(poll)) {
        before = poll;
        poll = Queue::next(poll);
    }
    if (!poll) { // no poll queued: behind the rest
        queue.push(op);
        return;
    }
    Queue::next(op, poll);
    if (before)
        Queue::next(before, op);
    else
        Queue::front(queue) = op;
}

// Gives `fd`, a connected TCP socket of this process's own made non-blocking by its creator, to
// `socket` (not open), registering it with the reactor as Asio's assign does, and also for the
// peer's end of file. Asio is told what it cannot know: no ioctl before the first wait, no
// epoll_ctl before the close (the kernel takes a closed descriptor out of epoll). On failure `ec`
// is set and `fd` is left to the caller.
inline void assign_relay_socket(boost::asio::ip::tcp::socket& socket, int fd, boost::system::error_code& ec) {
    namespace asio = boost::asio;
    namespace ops = asio::detail::socket_ops;
    using namespace relay_detail;
    auto& impl = SocketAccess::implementation(socket);
    if (impl.socket_ != asio::detail::invalid_socket) {
        ec = asio::error::already_open;
        return;
    }
    auto& reactor = reactor_of(socket);
    DescriptorState* state = (reactor.*member(AllocateStateOf{}))();
    {
        asio::detail::conditionally_enabled_mutex::scoped_lock lock(state->*member(StateMutexOf{}));
        state->*member(ReactorOfState{}) = &reactor;
        state->*member(DescriptorOf{}) = fd;
        state->*member(ShutdownOf{}) = false;
        for (bool& try_first : state->*member(TrySpeculativeOf{}))
            try_first = true;
        // The state may be one freed by an earlier socket: its readiness is not this socket's.
        ready_events(state) = 0;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLERR | EPOLLHUP | EPOLLPRI | EPOLLRDHUP | EPOLLET;
    state->*member(RegisteredEventsOf{}) = event.events;
    event.data.ptr = state;
    if (::epoll_ctl(reactor.*member(EpollSetOf{}), EPOLL_CTL_ADD, fd, &event) != 0) {
        ec = boost::system::error_code(errno, asio::error::get_system_category());
        state->*member(RegisteredEventsOf{}) = 0;
        reactor.cleanup_descriptor_data(state);
        return;
    }
    impl.reactor_data_ = state;
    impl.socket_ = fd;
    impl.state_ = static_cast<ops::state_type>(ops::stream_oriented | ops::internal_non_blocking);
    impl.protocol_ = asio::ip::tcp::v4();
    ec = {};
}

// async_read_some of `socket` into `buffer`, completing with (error_code, size), and leaving in
// `state.may_hold_more` whether the socket may still hold something. On an io_context run by this
// thread alone (`own_thread`), once a receive leaves the socket empty, the next waits for
// readiness without trying the socket first.
template <typename Token>
auto async_relay_receive(boost::asio::ip::tcp::socket& socket, boost::asio::mutable_buffer buffer,
                         RelayReceiveState& state, bool own_thread, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [&socket, buffer, &state, own_thread](auto handler) {
            namespace asio = boost::asio;
            using Handler = decltype(handler);
            using Op = relay_detail::ReceiveOp<Handler, asio::any_io_executor>;
            auto& impl = relay_detail::SocketAccess::implementation(socket);
            asio::detail::reactor& reactor = relay_detail::reactor_of(socket);
            const bool is_continuation = boost_asio_handler_cont_helpers::is_continuation(handler);
            auto slot = asio::get_associated_cancellation_slot(handler);
            typename Op::ptr p = {asio::detail::addressof(handler), Op::ptr::allocate(handler), nullptr};
            p.p = new (p.v) Op(boost::system::error_code(), impl.socket_, impl.reactor_data_, buffer, &state,
                               own_thread, handler, socket.get_executor());
            if (slot.is_connected())
                p.p->cancellation_key_ = &slot.template emplace<relay_detail::ReceiveCancellation>(
                    &reactor, &impl.reactor_data_, impl.socket_);
            reactor.start_op(asio::detail::reactor::read_op, impl.socket_, impl.reactor_data_, p.p,
                             is_continuation, true);
            p.v = p.p = nullptr;
        },
        token);
}

// Waits until `socket`, which a call has just found not ready for `wait` (EAGAIN), becomes ready
// for it. Asio's own wait re-arms the socket's watch each time (an epoll_ctl); on an io_context
// run by this thread alone (`own_thread`) this one waits for the socket's next readiness edge,
// which the kernel reports for any change after that call; elsewhere it re-arms as Asio's does.
template <typename Token>
auto async_wait_ready(boost::asio::ip::tcp::socket& socket, boost::asio::ip::tcp::socket::wait_type wait,
                      bool own_thread, Token&& token) {
    namespace asio = boost::asio;
    const int op_type = wait == asio::ip::tcp::socket::wait_write ? asio::detail::reactor::write_op
                                                                  : asio::detail::reactor::read_op;
    return relay_detail::async_attempt(
        socket, op_type, own_thread,
        [](boost::system::error_code&, std::size_t&) { return asio::detail::reactor_op::done; },
        std::forward<Token>(token));
}

// Tells the reactor that `socket` has shown nothing to read yet, so that its next receive waits for
// readiness without trying first. True to the kernel's word: whatever the socket holds when it is
// registered, and whatever arrives after a call found it empty, is reported to the reactor as a
// readiness it has not handled yet, which lets the receive try. Only for a socket whose io_context
// runs on this thread alone, right after it is assigned or right after a receive found it empty,
// with no readiness of it handled in between.
inline void nothing_to_read_yet(boost::asio::ip::tcp::socket& socket) {
    namespace asio = boost::asio;
    auto* data = relay_detail::SocketAccess::implementation(socket).reactor_data_;
    if (data)
        (data->*member(relay_detail::TrySpeculativeOf{}))[asio::detail::reactor::read_op] = false;
}

// Whether the connect of `fd` (non-blocking, begun) has ended: a zero-length send returns 0 once
// connected, EAGAIN while the handshake is under way, and the connect's error when it failed. On
// loopback the handshake is usually done by the time connect returns, so that this one call
// replaces a wait for writability (an epoll_ctl) and the reading of the socket's error.
// `ec` is set on failure; false while the connect goes on.
inline bool connect_ended(int fd, boost::system::error_code& ec) {
    for (;;) {
        if (::send(fd, nullptr, 0, MSG_NOSIGNAL | MSG_DONTWAIT) == 0)
            return true;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR) {
            ec = boost::system::error_code(errno, boost::asio::error::get_system_category());
            return true;
        }
    }
}

// Completes once the connect of `socket`, which connect_ended has just found under way, has ended:
// with no error once connected, else with the connect's error. `own_thread`: the socket's
// io_context runs on this thread alone (see async_attempt).
template <typename Token>
auto async_connected(boost::asio::ip::tcp::socket& socket, bool own_thread, Token&& token) {
    namespace asio = boost::asio;
    const int fd = socket.native_handle();
    return relay_detail::async_attempt(
        socket, asio::detail::reactor::connect_op, own_thread,
        [fd](boost::system::error_code& ec, std::size_t&) {
            return connect_ended(fd, ec) ? asio::detail::reactor_op::done
                                         : asio::detail::reactor_op::not_done;
        },
        std::forward<Token>(token));
}

// Takes `listener` (a listening socket, assigned to a socket object of its worker) into its
// reactor's epoll set as an exclusive waiter, in place of Asio's own registration, so that a new
// connection wakes one of the workers waiting on the listener instead of every one. (Through an
// epoll set of its own, nested in the reactor's, the kernel still wakes all of them: it keeps to
// one only for a thread that waits on the set itself.) Where the kernel refuses (before 4.5),
// Asio's registration stays.
inline void watch_listener_alone(boost::asio::ip::tcp::socket& listener) {
    auto& impl = relay_detail::SocketAccess::implementation(listener);
    const int set = relay_detail::reactor_of(listener).*member(relay_detail::EpollSetOf{});
    ::epoll_ctl(set, EPOLL_CTL_DEL, impl.socket_, nullptr);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET | EPOLLEXCLUSIVE;
    event.data.ptr = impl.reactor_data_;
    if (::epoll_ctl(set, EPOLL_CTL_ADD, impl.socket_, &event) == 0)
        return;
    event.events = EPOLLIN | EPOLLERR | EPOLLHUP | EPOLLPRI | EPOLLET; // Asio's
    ::epoll_ctl(set, EPOLL_CTL_ADD, impl.socket_, &event);
}

// One accept from `listener`: the connection's descriptor (non-blocking and close-on-exec), or -1
// with `ec` set, or -1 without when there is none now.
inline int accept_now(int listener, boost::system::error_code& ec) {
    for (;;) {
        const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            return c;
        if (errno != EINTR) {
            ec = boost::system::error_code(errno, boost::asio::error::get_system_category());
            return -1;
        }
    }
}

#else

inline void assign_relay_socket(boost::asio::ip::tcp::socket& socket, int fd, boost::system::error_code& ec) {
    socket.assign(boost::asio::ip::tcp::v4(), fd, ec);
}

template <typename Token>
auto async_relay_receive(boost::asio::ip::tcp::socket& socket, boost::asio::mutable_buffer buffer,
                         RelayReceiveState&, bool, Token&& token) {
    return socket.async_read_some(buffer, std::forward<Token>(token));
}

inline void nothing_to_read_yet(boost::asio::ip::tcp::socket&) {}

inline bool connect_ended(int, boost::system::error_code&) {
    return false;
}

template <typename Token>
auto async_wait_ready(boost::asio::ip::tcp::socket& socket, boost::asio::ip::tcp::socket::wait_type wait,
                      bool, Token&& token) {
    return socket.async_wait(wait, std::forward<Token>(token));
}

// The wait for writability and the socket's error.
template <typename Token> auto async_connected(boost::asio::ip::tcp::socket& socket, bool, Token&& token) {
    namespace asio = boost::asio;
    return asio::async_compose<Token, void(boost::system::error_code, std::size_t)>(
        [&socket, waited = false](auto& self, boost::system::error_code ec = {}) mutable {
            if (!waited) {
                waited = true;
                socket.async_wait(asio::ip::tcp::socket::wait_write, std::move(self));
                return;
            }
            if (!ec) {
                int error = 0;
                socklen_t size = sizeof error;
                if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                    error = errno;
                if (error != 0)
                    ec.assign(error, boost::system::system_category());
            }
            self.complete(ec, 0);
        },
        token, socket);
}

inline int accept_now(int listener, boost::system::error_code& ec) {
    for (;;) {
        const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            return c;
        if (errno != EINTR) {
            ec = boost::system::error_code(errno, boost::system::system_category());
            return -1;
        }
    }
}

inline void watch_listener_alone(boost::asio::ip::tcp::socket&) {}

template <typename Function>
void run_before_next_poll(const boost::asio::any_io_executor& executor, Function function) {
    boost::asio::post(executor, std::move(function));
}

#endif

// One receive from `socket` at once into `buffer`: the bytes read, 0 at end of file, or -1 when
// nothing is queued (`ec` clear) or on an error (`ec` set). A socket found empty is marked so in
// `state` and, on an io_context run by this thread alone (`own_thread`), its next receive waits
// for readiness without trying first.
inline ssize_t receive_now(boost::asio::ip::tcp::socket& socket, boost::asio::mutable_buffer buffer,
                           RelayReceiveState& state, bool own_thread, boost::system::error_code& ec) {
    state.may_hold_more = true;
    for (;;) {
        const ssize_t n = ::recv(socket.native_handle(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            state.may_hold_more = false;
            if (own_thread)
                nothing_to_read_yet(socket);
            return -1;
        }
        if (errno != EINTR) {
            ec = boost::system::error_code(errno, boost::system::system_category());
            return -1;
        }
    }
}

} // namespace tarvikd
