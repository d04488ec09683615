#pragma once
// The relay's socket calls that Asio's own would make dearer.
//
// Asio knows nothing of how a socket it is given was made, so it sets O_NONBLOCK again (an ioctl)
// before the first wait and, in case the descriptor is shared, takes it out of epoll (an epoll_ctl)
// before it closes it. Its receive always tries the socket before it waits, which after a short
// read costs a recv that only says EAGAIN; a bare wait costs an epoll_ctl instead.
//
// Here the reactor is told what the relay knows: the sockets are non-blocking and the process's
// own, and, with TCP_INQ on the socket, whether a receive left the socket empty. A receive that
// empties it marks the socket as exhausted in the reactor (as Asio itself does after a short
// write), so the next receive goes straight to waiting for the socket's next readiness edge,
// without a call. The kernel's count of bytes still queued counts a pending end of file as one,
// so data and end of file that arrive together are both read.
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
#include <boost/asio/detail/reactor.hpp>
#include <boost/asio/detail/reactor_op.hpp>
#include <boost/asio/detail/socket_ops.hpp>
#include <boost/asio/execution/context.hpp>
#include <boost/asio/query.hpp>

#include <cerrno>
#include <cstring>
#endif

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <utility>

namespace tarvikd {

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

inline asio::detail::reactor& reactor_of(tcp::socket& socket) {
    return asio::use_service<asio::detail::reactor>(
        asio::query(socket.get_executor(), asio::execution::context));
}

// Cancels one queued receive, as the `&&` of two directions does when the other fails.
class ReceiveCancellation {
  public:
    ReceiveCancellation(asio::detail::reactor* reactor, asio::detail::reactor::per_descriptor_data* data,
                        int descriptor)
        : reactor_(reactor)
        , data_(data)
        , descriptor_(descriptor) {}

    void operator()(asio::cancellation_type_t type) {
        if (!!(type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                       asio::cancellation_type::total)))
            reactor_->cancel_ops_by_key(descriptor_, *data_, asio::detail::reactor::read_op, this);
    }

  private:
    asio::detail::reactor* reactor_;
    asio::detail::reactor::per_descriptor_data* data_;
    int descriptor_;
};

// A receive into one buffer with recvmsg(2), reading the kernel's count of bytes left queued.
template <typename Handler, typename IoExecutor> class ReceiveOp : public asio::detail::reactor_op {
  public:
    BOOST_ASIO_DEFINE_HANDLER_PTR(ReceiveOp);

    ReceiveOp(const boost::system::error_code& success, int fd, asio::mutable_buffer buffer, Handler& handler,
              const IoExecutor& io_ex)
        : reactor_op(success, &ReceiveOp::do_perform, &ReceiveOp::do_complete)
        , fd_(fd)
        , buffer_(buffer)
        , handler_(std::move(handler))
        , work_(handler_, io_ex) {}

    static status do_perform(reactor_op* base) {
        auto* o = static_cast<ReceiveOp*>(base);
        iovec part{o->buffer_.data(), o->buffer_.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        for (;;) {
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(o->fd_, &message, MSG_DONTWAIT);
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
            // Without the count (no TCP_INQ), more may be queued: the next receive tries first.
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_TCP && c->cmsg_type == TCP_CM_INQ) {
                    int queued = 1;
                    std::memcpy(&queued, CMSG_DATA(c), sizeof queued);
                    if (queued == 0)
                        return done_and_exhausted;
                }
            return done;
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
    asio::mutable_buffer buffer_;
    Handler handler_;
    asio::detail::handler_work<Handler, IoExecutor> work_;
};

} // namespace relay_detail

// Tells Asio that `socket` (just assigned) was made non-blocking by its creator and is not shared
// with another descriptor, as for a socket Asio opened itself: no ioctl before its first wait, no
// epoll_ctl before its close (the kernel takes a closed descriptor out of epoll).
inline void adopt_relay_socket(boost::asio::ip::tcp::socket& socket) {
    namespace ops = boost::asio::detail::socket_ops;
    auto& impl = relay_detail::SocketAccess::implementation(socket);
    impl.state_ =
        static_cast<ops::state_type>((impl.state_ | ops::internal_non_blocking) & ~ops::possible_dup);
}

// async_read_some of `socket` into `buffer`, completing with (error_code, size). Once a receive
// leaves the socket empty, the next waits for readiness without trying the socket first.
template <typename Token>
auto async_relay_receive(boost::asio::ip::tcp::socket& socket, boost::asio::mutable_buffer buffer,
                         Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [&socket, buffer](auto handler) {
            namespace asio = boost::asio;
            using Handler = decltype(handler);
            using Op = relay_detail::ReceiveOp<Handler, asio::any_io_executor>;
            auto& impl = relay_detail::SocketAccess::implementation(socket);
            asio::detail::reactor& reactor = relay_detail::reactor_of(socket);
            const bool is_continuation = boost_asio_handler_cont_helpers::is_continuation(handler);
            auto slot = asio::get_associated_cancellation_slot(handler);
            typename Op::ptr p = {asio::detail::addressof(handler), Op::ptr::allocate(handler), nullptr};
            p.p = new (p.v)
                Op(boost::system::error_code(), impl.socket_, buffer, handler, socket.get_executor());
            if (slot.is_connected())
                p.p->cancellation_key_ = &slot.template emplace<relay_detail::ReceiveCancellation>(
                    &reactor, &impl.reactor_data_, impl.socket_);
            reactor.start_op(asio::detail::reactor::read_op, impl.socket_, impl.reactor_data_, p.p,
                             is_continuation, true);
            p.v = p.p = nullptr;
        },
        token);
}

#else

inline void adopt_relay_socket(boost::asio::ip::tcp::socket&) {}

template <typename Token>
auto async_relay_receive(boost::asio::ip::tcp::socket& socket, boost::asio::mutable_buffer buffer,
                         Token&& token) {
    return socket.async_read_some(buffer, std::forward<Token>(token));
}

#endif

// Asks the kernel to report, with each receive, how many bytes are left queued (TCP_INQ); a
// failure only leaves every receive trying the socket first. Sockets accepted from a listener that
// has it inherit it.
inline void report_queued_bytes(int fd) {
    const int on = 1;
    ::setsockopt(fd, SOL_TCP, TCP_INQ, &on, sizeof on);
}

} // namespace tarvikd
