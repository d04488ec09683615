#include "supervisor/Proxy.h"
#include "supervisor/RelaySocket.h"

#include "TestSupport.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <future>
#include <mutex>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tarvikd::test::eventually;
namespace asio = boost::asio;

// A blocking loopback server standing in for the child; one thread per connection.
class ChildServer {
  public:
    using Handler = std::function<void(int fd)>;

    // Listens on `bound`, a socket already bound to the child's port, which it takes over.
    ChildServer(int bound, Handler handler)
        : handler_(std::move(handler))
        , fd_(bound) {
        if (::listen(fd_, 128) != 0)
            throw std::runtime_error("child server cannot listen");
        thread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0)
                    return;
                accepted_.fetch_add(1);
                std::lock_guard lock(mutex_);
                connections_.emplace_back([this, c] {
                    handler_(c);
                    ::close(c);
                });
            }
        });
    }

    ~ChildServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (auto& t : connections_)
            t.join();
    }

    int accepted() const { return accepted_.load(); }

    static void echo(int fd) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            if (!tarvikd::test::send_all(fd, std::string(buffer, static_cast<std::size_t>(n))))
                return;
        }
    }

  private:
    Handler handler_;
    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::atomic<int> accepted_{0};
};

// Where connections are accepted: in one loop on the runtime, which hands them to the workers (or
// runs them itself without a pool), or on every worker of a pool at once.
enum class Accept { inOneLoop, onWorkers };

struct Proxy : ::testing::TestWithParam<Accept> {
    tarvikd::test::InProcess rt;
    // The workers of a test that brings no pool of its own, when they accept.
    std::optional<tarvikd::ExecutorPool> own_workers;
    std::shared_ptr<tarvikd::WorkerAcceptors> acceptors;
    // Destroyed after the runtime has dropped its tasks (TearDown) and before the runtime itself:
    // its handler holds the accept loop's strand.
    asio::cancellation_signal cancel;
    std::shared_ptr<tarvikd::SupervisorState> state = std::make_shared<tarvikd::SupervisorState>();
    std::uint16_t port = 0;
    // The child's port stays bound from the start, so nobody else can take it; until a child server
    // listens on it, connecting is refused as when the child is down.
    int child_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t child_port = tarvikd::loopback::bind_any_port(child_socket);

    ~Proxy() override {
        if (child_socket >= 0)
            ::close(child_socket);
    }

    int take_child_socket() { return std::exchange(child_socket, -1); }

    void SetUp() override {
        rt.context.tuning.connect_limit = 2000ms;
        rt.context.tuning.connect_retry = 50ms;
        // A test may bring a pool of its own before it starts the proxy.
        if (GetParam() == Accept::onWorkers)
            rt.context.connections = &own_workers.emplace(2);
        rt.start();
    }

    // Ends every task while the fixture's members are still alive.
    void TearDown() override {
        rt.stop();
        if (own_workers)
            own_workers->stop();
    }

    void start() {
        int error = 0;
        const int fd = tarvikd::bind_listener(0, error);
        ASSERT_GE(fd, 0) << error;
        start(fd);
    }

    // Starts the proxy on `fd`, a bound, listening, non-blocking socket.
    void start(int fd) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        tarvikd::DaemonConfig config;
        config.child_port = child_port;
        if (GetParam() == Accept::onWorkers) {
            acceptors = tarvikd::WorkerAcceptors::start(rt.context, fd, config, state);
            return;
        }
        asio::ip::tcp::acceptor listener(rt.io(), asio::ip::tcp::v4(), fd);
        auto strand = asio::make_strand(rt.io());
        asio::co_spawn(strand, tarvikd::accept_loop(rt.context, std::move(listener), config, state),
                       asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    }
};

TEST_P(Proxy, RelaysByteExactUnderConcurrentClients) {
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    constexpr int clients = 8;
    constexpr std::size_t size = 2 << 20;
    std::vector<std::future<bool>> results;
    for (int i = 0; i < clients; ++i)
        results.push_back(std::async(std::launch::async, [this, i] {
            const int fd = tarvikd::test::connect_to(port);
            if (fd < 0)
                return false;
            const auto data = tarvikd::test::pattern_bytes(size, static_cast<unsigned>(i));
            std::thread sender([&] {
                tarvikd::test::send_all(fd, data);
                ::shutdown(fd, SHUT_WR);
            });
            const auto echoed = tarvikd::test::read_to_end(fd);
            sender.join();
            ::close(fd);
            return echoed == data;
        }));
    for (int i = 0; i < clients; ++i)
        EXPECT_TRUE(results[static_cast<std::size_t>(i)].get()) << "client " << i;
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

TEST_P(Proxy, HalfCloseLetsTheReplyFlowBack) {
    // The child reads to end of file, then answers and closes.
    ChildServer child(take_child_socket(), [](int fd) {
        std::size_t total = 0;
        char buffer[8192];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            total += static_cast<std::size_t>(n);
        std::this_thread::sleep_for(100ms);
        tarvikd::test::send_all(fd, "got " + std::to_string(total));
    });
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, std::string(100000, 'x')));
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "got 100000");
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

TEST_P(Proxy, MessageAndItsEndOfFileArriveTogetherInBothDirections) {
    // The client sends a message and shuts down at once; the child reads to end of file, answers
    // with as many bytes and closes. Data and end of file then reach the proxy in one readiness, so
    // a read that empties the socket must not be taken for "nothing more is coming".
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), [](int fd) {
        std::size_t total = 0;
        char buffer[8192];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            total += static_cast<std::size_t>(n);
        tarvikd::test::send_all(fd, tarvikd::test::pattern_bytes(total, 7));
    });
    start();
    for (const std::size_t size : {std::size_t{1}, std::size_t{64}, std::size_t{8191}, std::size_t{8192},
                                   std::size_t{8193}, std::size_t{300000}}) {
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(tarvikd::test::send_all(fd, std::string(size, 'q')));
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(tarvikd::test::read_to_end(fd), tarvikd::test::pattern_bytes(size, 7)) << size;
        ::close(fd);
    }
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

// Holds the only thread of `workers` until the returned promise is set: whatever reaches the
// proxy meanwhile is then taken in one readiness.
std::promise<void> hold(tarvikd::ExecutorPool& workers) {
    std::promise<void> held, release;
    asio::post(workers.next(), [&held, wait = release.get_future().share()] {
        held.set_value();
        wait.wait();
    });
    held.get_future().wait();
    return release;
}

TEST_P(Proxy, EndOfFileTakenInOneReadinessWithTheLastMessage) {
    // After a first exchange the proxy waits for the client's next message. The worker is held
    // while the client sends a second message and shuts down, so when it runs again one readiness
    // covers both: the read that takes the message must not be taken for "the socket is empty".
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "one"));
    ASSERT_EQ(tarvikd::test::read_exactly(fd, 3), "one");
    std::promise<void> release = hold(workers);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "two"));
    ::shutdown(fd, SHUT_WR);
    release.set_value();
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "two");
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, UrgentByteInOneReadinessWithTheMessagesAroundIt) {
    // A read stops at the urgent byte's mark and leaves what follows it queued, with nothing new to
    // come: the rest must still be read. The urgent byte itself is not part of the stream.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "one"));
    ASSERT_EQ(tarvikd::test::read_exactly(fd, 3), "one");
    std::promise<void> release = hold(workers);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "before"));
    ASSERT_EQ(::send(fd, "!", 1, MSG_OOB | MSG_NOSIGNAL), 1);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "after"));
    release.set_value();
    EXPECT_EQ(tarvikd::test::read_exactly(fd, 11), "beforeafter");
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, ResetInOneReadinessWithTheLastMessage) {
    // The client's last message and its reset reach the proxy together: the message still goes on
    // to the child, and the connection ends.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    std::promise<std::string> child_got;
    ChildServer child(take_child_socket(), [&child_got](int fd) {
        std::string got = tarvikd::test::read_exactly(fd, 3);
        tarvikd::test::send_all(fd, got);
        got += tarvikd::test::read_to_end(fd);
        child_got.set_value(got);
    });
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "one"));
    ASSERT_EQ(tarvikd::test::read_exactly(fd, 3), "one");
    std::promise<void> release = hold(workers);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "last"));
    const linger reset{1, 0}; // the close sends a reset
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
    release.set_value();
    auto got = child_got.get_future();
    ASSERT_EQ(got.wait_for(15s), std::future_status::ready);
    EXPECT_EQ(got.get(), "onelast");
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, AnswersOfOneReadinessReachTheirClientsWhenAnotherClientResets) {
    // Two connections, each after a first exchange: while the worker is held, the child answers
    // both and the first client resets. The first connection ends at the child, and the second
    // client still gets its answer.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    struct Steps {
        std::promise<void> answer_now, answered, ended;
    };
    Steps steps[2];
    std::atomic<std::size_t> connection{0};
    ChildServer child(take_child_socket(), [&](int fd) {
        Steps& step = steps[connection.fetch_add(1)];
        tarvikd::test::send_all(fd, tarvikd::test::read_exactly(fd, 2));
        step.answer_now.get_future().wait();
        tarvikd::test::send_all(fd, "answer");
        step.answered.set_value();
        tarvikd::test::read_to_end(fd);
        step.ended.set_value();
    });
    start();
    int fds[2];
    for (int& fd : fds) {
        fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(tarvikd::test::send_all(fd, "hi"));
        ASSERT_EQ(tarvikd::test::read_exactly(fd, 2), "hi");
    }
    std::promise<void> release = hold(workers);
    for (Steps& step : steps) {
        step.answer_now.set_value();
        step.answered.get_future().wait();
    }
    const linger reset{1, 0}; // the close sends a reset
    ::setsockopt(fds[0], SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fds[0]);
    release.set_value();
    auto first_ended = steps[0].ended.get_future();
    EXPECT_EQ(first_ended.wait_for(15s), std::future_status::ready);
    EXPECT_EQ(tarvikd::test::read_exactly(fds[1], 6), "answer");
    ::close(fds[1]);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, RequestsAndAnswersOfReadinessAfterReadinessReachEveryConnection) {
    // Four connections, each after a first exchange, through three readinesses in turn: each time
    // the worker is held while every client sends a request and the child sends every connection an
    // answer, so that one readiness takes all of them. Every request reaches the child and every
    // answer its client, in each readiness, not only the first.
    constexpr std::size_t connections = 4, readinesses = 3;
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    std::promise<void> answer_now[readinesses];
    std::shared_future<void> answer[readinesses];
    for (std::size_t r = 0; r < readinesses; ++r)
        answer[r] = answer_now[r].get_future().share();
    std::atomic<std::size_t> answered{0};
    std::mutex mutex;
    std::vector<std::string> requests; // as the child got them, per connection
    ChildServer child(take_child_socket(), [&](int fd) {
        tarvikd::test::send_all(fd, tarvikd::test::read_exactly(fd, 2));
        std::string got;
        for (std::size_t r = 0; r < readinesses; ++r) {
            answer[r].wait();
            tarvikd::test::send_all(fd, "a" + std::to_string(r));
            answered.fetch_add(1);
            got += tarvikd::test::read_exactly(fd, 2);
        }
        tarvikd::test::read_to_end(fd);
        std::lock_guard lock(mutex);
        requests.push_back(got);
    });
    start();
    int fds[connections];
    for (int& fd : fds) {
        fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(tarvikd::test::send_all(fd, "hi"));
        ASSERT_EQ(tarvikd::test::read_exactly(fd, 2), "hi");
    }
    for (std::size_t r = 0; r < readinesses; ++r) {
        std::promise<void> release = hold(workers);
        for (int fd : fds)
            ASSERT_TRUE(tarvikd::test::send_all(fd, "q" + std::to_string(r)));
        answer_now[r].set_value();
        EXPECT_TRUE(eventually([&] { return answered.load() == connections * (r + 1); }));
        release.set_value();
        for (int fd : fds)
            EXPECT_EQ(tarvikd::test::read_exactly(fd, 2), "a" + std::to_string(r)) << "readiness " << r;
    }
    for (int fd : fds)
        ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(requests, std::vector<std::string>(connections, "q0q1q2"));
    rt.stop(); // before the workers go
}

#ifdef TARVIKD_RELAY_REACTOR
TEST(RunBeforeNextPoll, RunsAheadOfThePollAndOfWhatIsQueuedBehindIt) {
    asio::io_context context(1);
    asio::ip::tcp::socket socket(context); // brings the reactor, and the poll's place in the queue
    std::vector<std::string> order;
    asio::post(context, [&] {
        asio::post(context, [&] { order.push_back("posted"); });
        tarvikd::run_before_next_poll(context.get_executor(), [&] { order.push_back("before the poll"); });
        order.push_back("handler");
    });
    context.run();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "before the poll", "posted"}));
}
#endif

TEST(RunBeforeNextPoll, DestroyedUnrunWithItsContext) {
    auto held = std::make_shared<int>(0);
    bool ran = false;
    {
        asio::io_context context(1);
        asio::ip::tcp::socket socket(context);
        asio::post(context, [&] {
            tarvikd::run_before_next_poll(context.get_executor(), [held, &ran] { ran = true; });
            context.stop();
        });
        context.run();
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.use_count(), 1);
}

// The kernel's account of a connected socket: the C library's fields, then the kernel's next ones
// (Linux 4.2 on) up to the count of segments received.
struct ConnectionInfo {
    tcp_info info;
    std::uint64_t pacing_rate, max_pacing_rate, bytes_acked, bytes_received;
    std::uint32_t segments_out, segments_in;
};
static_assert(offsetof(ConnectionInfo, segments_in) == 140);

ConnectionInfo connection_info(int fd) {
    ConnectionInfo info{};
    socklen_t size = sizeof info;
    ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size);
    return info;
}

TEST_P(Proxy, ChildsLastAnswerAndItsEndOfFileTakenInOneReadiness) {
    // The child answers each message; its last answer and its end of file reach the proxy in one
    // readiness while the worker is held. That comes as the first answer on a connection, or after
    // earlier exchanges, once the proxy has found the child's socket empty between them. The
    // answer then goes on to the client in one segment with the end of file.
    const int earlier_exchanges[] = {0, 3};
    struct Steps {
        std::promise<void> last_read, answer_now, answered;
    };
    Steps steps[std::size(earlier_exchanges)];
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    std::atomic<std::size_t> connection{0};
    ChildServer child(take_child_socket(), [&](int fd) {
        Steps& step = steps[connection.fetch_add(1)];
        for (;;) {
            char buffer[256];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            const std::string message(buffer, static_cast<std::size_t>(n));
            if (message != "last") {
                tarvikd::test::send_all(fd, message);
                continue;
            }
            step.last_read.set_value();
            step.answer_now.get_future().wait();
            tarvikd::test::send_all(fd, "the end");
            ::shutdown(fd, SHUT_WR);
            step.answered.set_value();
            return;
        }
    });
    start();
    for (std::size_t round = 0; round < std::size(earlier_exchanges); ++round) {
        SCOPED_TRACE(std::to_string(earlier_exchanges[round]) + " exchanges before the last");
        Steps& step = steps[round];
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        for (int i = 0; i < earlier_exchanges[round]; ++i) {
            const std::string message = "message " + std::to_string(i);
            ASSERT_TRUE(tarvikd::test::send_all(fd, message));
            ASSERT_EQ(tarvikd::test::read_exactly(fd, message.size()), message);
        }
        ASSERT_TRUE(tarvikd::test::send_all(fd, "last"));
        step.last_read.get_future().wait();
        // Once the client's last message is acknowledged, nothing but the answer and the end of
        // file is owed to it.
        ASSERT_TRUE(eventually([fd] { return connection_info(fd).info.tcpi_unacked == 0; }));
        const std::uint32_t segments_before = connection_info(fd).segments_in;
        std::promise<void> release = hold(workers);
        step.answer_now.set_value();
        step.answered.get_future().wait();
        release.set_value();
        EXPECT_EQ(tarvikd::test::read_exactly(fd, 7), "the end");
        char more;
        EXPECT_EQ(::recv(fd, &more, 1, 0), 0) << "the child's end of file is not passed on";
        EXPECT_EQ(connection_info(fd).segments_in - segments_before, 1u)
            << "the answer and the end of file come apart";
        ::close(fd);
        EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    }
    rt.stop(); // before the workers go
}

TEST_P(Proxy, ShortExchangesOnOneConnectionEachGetTheirAnswer) {
    // Request and answer in turn, as a kept-alive connection does: after each short read the
    // proxy waits for the next message instead of reading again, and must still wake for it.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    for (int round = 0; round < 200; ++round) {
        const std::string message = "request " + std::to_string(round) + std::string(40, '.');
        ASSERT_TRUE(tarvikd::test::send_all(fd, message));
        std::string answer;
        char buffer[256];
        while (answer.size() < message.size()) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            ASSERT_GT(n, 0) << "round " << round;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        ASSERT_EQ(answer, message);
    }
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "");
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, MessageSentInPartsArrivesWholeAndInOrder) {
    // Each part is sent only once the child has every byte before it, so each is read on its own:
    // short reads that wait for the next readiness, reads that fill the buffer and move the flow
    // to the pipe, and pipes given back when a part is short again. The child answers with
    // everything it got once the whole message is in.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    const std::vector<std::size_t> parts{100, 8192, 1, 8193, 70000, 5, 8191, 262144, 3};
    std::size_t whole = 0;
    for (const std::size_t part : parts)
        whole += part;
    std::atomic<std::size_t> received{0};
    ChildServer child(take_child_socket(), [&](int fd) {
        std::string got;
        char buffer[65536];
        while (got.size() < whole) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            got.append(buffer, static_cast<std::size_t>(n));
            received.store(got.size());
        }
        tarvikd::test::send_all(fd, got);
    });
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    const std::string message = tarvikd::test::pattern_bytes(whole, 11);
    std::size_t sent = 0;
    for (const std::size_t part : parts) {
        ASSERT_TRUE(tarvikd::test::send_all(fd, message.substr(sent, part)));
        sent += part;
        ASSERT_TRUE(eventually([&] { return received.load() == sent; })) << "after " << sent << " bytes";
    }
    EXPECT_EQ(tarvikd::test::read_exactly(fd, whole), message);
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    EXPECT_EQ(state->splice_pipes.load(), 0u);
    rt.stop(); // before the workers go
}

TEST_P(Proxy, PeerClosingHalfWayEndsTheConnection) {
    // One side goes away in the middle of a bulk transfer, with data still on its way to it: the
    // proxy ends the connection and gives back its count and pipes, and the other side sees the
    // end instead of hanging. More is sent than every buffer on the way can hold.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    constexpr std::size_t taken = 64 << 10;
    const std::string bulk = tarvikd::test::pattern_bytes(64 << 20, 2);
    std::atomic<int> connection{0};
    std::promise<bool> download_sent;
    ChildServer child(take_child_socket(), [&](int fd) {
        if (connection.fetch_add(1) == 0)
            tarvikd::test::read_exactly(fd, taken); // then closes with the upload still coming
        else {
            timeval patience{15, 0}; // a proxy that never closes fails the test instead of hanging it
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            download_sent.set_value(tarvikd::test::send_all(fd, bulk));
        }
    });
    start();
    {
        SCOPED_TRACE("the child stops reading an upload and closes");
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        std::thread sender([fd, &bulk] { tarvikd::test::send_all(fd, bulk); });
        EXPECT_EQ(tarvikd::test::read_to_end(fd), "");
        ::shutdown(fd, SHUT_RDWR); // ends a send still blocked, whatever the proxy did
        sender.join();
        ::close(fd);
        EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
        EXPECT_EQ(state->splice_pipes.load(), 0u);
    }
    {
        SCOPED_TRACE("the client stops reading a download and closes");
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(tarvikd::test::read_exactly(fd, taken), bulk.substr(0, taken));
        ::close(fd);
        // The child's sends fail once the proxy has closed its side, instead of blocking for good.
        auto outcome = download_sent.get_future();
        ASSERT_EQ(outcome.wait_for(10s), std::future_status::ready);
        EXPECT_FALSE(outcome.get());
        EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
        EXPECT_EQ(state->splice_pipes.load(), 0u);
    }
    rt.stop(); // before the workers go
}

TEST_P(Proxy, ChildResettingItsSideEndsTheConnectionOfAnIdleClient) {
    // The child takes the client's message and resets the connection, while the client stays
    // connected and sends nothing more: the relay must give up the client's side as well, though
    // nothing ends the wait for the client's next message but the failure of the other direction.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), [](int fd) {
        tarvikd::test::read_exactly(fd, 5);
        const linger reset{1, 0}; // the close that follows sends a reset
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    });
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    timeval patience{15, 0}; // a proxy that never closes fails the test instead of hanging it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "hello"));
    char byte;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "the client's connection is not closed";
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, ChildThatSpeaksFirstIsHeardByAClientThatSendsNothing) {
    // The child greets each client as it takes it and then waits for the client's end; the client
    // only listens. The greeting reaches the relay before or after it begins to wait on the child,
    // and nothing follows it that would wake a relay that missed it.
    tarvikd::ExecutorPool workers(2);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), [](int fd) {
        tarvikd::test::send_all(fd, "hello");
        tarvikd::test::read_to_end(fd);
    });
    start();
    for (int i = 0; i < 20; ++i) {
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        timeval patience{5, 0}; // a greeting that is never relayed fails the test instead of hanging it
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ASSERT_EQ(tarvikd::test::read_exactly(fd, 5), "hello") << "client " << i;
        ::close(fd);
    }
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST(ProxyListener, AcceptedClientsSendSmallWritesAtOnce) {
    // The relay does not set the option on a client's socket: it comes with it from the listener.
    int error = 0;
    const int listener = tarvikd::bind_listener(0, error);
    ASSERT_GE(listener, 0) << error;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const int client = tarvikd::test::connect_to(ntohs(addr.sin_port));
    ASSERT_GE(client, 0);
    pollfd ready{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    int value = 0;
    socklen_t size = sizeof value;
    ASSERT_EQ(::getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &value, &size), 0);
    EXPECT_EQ(value, 1);
    ::close(accepted);
    ::close(client);
    ::close(listener);
}

TEST_P(Proxy, ClientsOfAListenerMadeElsewhereAreRelayed) {
    // A listener made elsewhere, without the options the proxy's own gives its sockets: a message
    // with its end of file still arrives whole, after a first exchange as at the start.
    tarvikd::ExecutorPool workers(1);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), ChildServer::echo);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    tarvikd::loopback::bind_any_port(listener);
    ASSERT_EQ(::listen(listener, 16), 0);
    start(listener);
    for (const bool exchange_first : {false, true}) {
        const int fd = tarvikd::test::connect_to(port);
        ASSERT_GE(fd, 0);
        if (exchange_first) {
            ASSERT_TRUE(tarvikd::test::send_all(fd, "first"));
            ASSERT_EQ(tarvikd::test::read_exactly(fd, 5), "first");
        }
        ASSERT_TRUE(tarvikd::test::send_all(fd, "last"));
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(tarvikd::test::read_to_end(fd), "last") << exchange_first;
        ::close(fd);
    }
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, ClientIsHeldUntilTheChildListens) {
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "ping"));
    // Waiting for the child counts as an active connection, and so holds up a drain.
    ASSERT_TRUE(eventually([this] { return state->active_connections.load() == 1; }));
    std::this_thread::sleep_for(300ms);
    ChildServer child(take_child_socket(), ChildServer::echo);
    EXPECT_EQ(tarvikd::test::read_exactly(fd, 4), "ping");
    ::close(fd);
}

TEST_P(Proxy, ConnectionIsCountedBeforeItsTaskRuns) {
    // The connection's worker is busy: its task cannot start, yet a drain must already see it.
    if (GetParam() == Accept::onWorkers)
        GTEST_SKIP() << "a busy worker accepts nothing; the others keep what they accept";
    rt.context.tuning.connect_limit = 200ms;
    tarvikd::ExecutorPool workers(1);
    std::promise<void> release; // gone before the workers, so the busy task ends in any case
    asio::post(workers.next(), [wait = release.get_future().share()] { wait.wait(); });
    rt.context.connections = &workers;
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 1; }, 2000ms));
    release.set_value();
    ::close(fd);
    // No child listens: the task gives up after the connect limit and the count drops.
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, GivesUpWithoutDataAfterTheConnectLimit) {
    rt.context.tuning.connect_limit = 300ms;
    start();
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "");
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 10000ms); // wide: only a wait far beyond the limit is a fault
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

// A round trip of `data` through the relay on an open client.
bool echoes(int fd, const std::string& data) {
    std::string back;
    std::thread sender([&] { tarvikd::test::send_all(fd, data); });
    back = tarvikd::test::read_exactly(fd, data.size());
    sender.join();
    return back == data;
}

// The pipes open in this process, each end counted.
std::size_t open_pipes() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec && target.native().starts_with("pipe:"))
            ++count;
    }
    return count;
}

TEST_P(Proxy, BulkAfterADownloadCutShortCarriesOnlyItsOwnBytes) {
    // A client that goes away in the middle of a download can leave bytes in its connection's
    // splice pipe; the next bulk transfer on the same worker must carry its own bytes and nothing
    // else. Whatever pipes the worker kept for reuse are closed when it stops.
    const std::size_t pipes_before = open_pipes();
    std::optional<tarvikd::ExecutorPool> workers(std::in_place, 1);
    rt.context.connections = &*workers;
    const std::string download = tarvikd::test::pattern_bytes(16 << 20, 7);
    constexpr std::size_t taken = 1 << 20;
    std::atomic<int> connection{0};
    ChildServer child(take_child_socket(), [&](int fd) {
        if (connection.fetch_add(1) % 2 == 0) {
            timeval patience{15, 0}; // a proxy that never closes fails the test instead of hanging it
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            tarvikd::test::send_all(fd, download); // fails once the client has gone
        } else {
            ChildServer::echo(fd);
        }
    });
    start();
    for (unsigned round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int cut = tarvikd::test::connect_to(port);
        ASSERT_GE(cut, 0);
        ASSERT_EQ(tarvikd::test::read_exactly(cut, taken), download.substr(0, taken));
        ::close(cut); // with the rest of the download unread
        const int next = tarvikd::test::connect_to(port);
        ASSERT_GE(next, 0);
        EXPECT_TRUE(echoes(next, tarvikd::test::pattern_bytes(4 << 20, round)));
        EXPECT_TRUE(echoes(next, "small after bulk"));
        ::close(next);
        ASSERT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    }
    EXPECT_EQ(state->splice_pipes.load(), 0u);
    rt.stop(); // before the workers go
    workers.reset();
    rt.context.connections = nullptr;
    EXPECT_EQ(open_pipes(), pipes_before);
}

TEST_P(Proxy, MessagesOfEverySizeInTurnOnOneConnectionArriveIntact) {
    // Bulk and small messages alternate on one kept-alive connection, so that each direction goes
    // from copying to splicing and back, and starts splicing again from a wait.
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    const std::size_t sizes[] = {4 << 20, 10, 8192, (1 << 20) + 1, 1, 8191, 300000, 300000, 8193, 5};
    unsigned seed = 20;
    for (const std::size_t size : sizes)
        ASSERT_TRUE(echoes(fd, tarvikd::test::pattern_bytes(size, seed++))) << size << " bytes";
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    EXPECT_EQ(state->splice_pipes.load(), 0u);
}

TEST_P(Proxy, IdleConnectionsHoldNoPipes) {
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    // Small exchanges are copied: no pipe is ever made.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(echoes(fd, "request " + std::to_string(i)));
    EXPECT_EQ(state->splice_pipes.load(), 0u);
    // Bulk moves to splice; once it has all gone through, the waiting connection holds no pipe,
    // and the next small exchange is copied again.
    ASSERT_TRUE(echoes(fd, tarvikd::test::pattern_bytes(4 << 20, 3)));
    EXPECT_TRUE(eventually([this] { return state->splice_pipes.load() == 0; }));
    ASSERT_TRUE(echoes(fd, "small again"));
    EXPECT_TRUE(eventually([this] { return state->splice_pipes.load() == 0; }));
    ASSERT_TRUE(echoes(fd, tarvikd::test::pattern_bytes(1 << 20, 4)));
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    EXPECT_EQ(state->splice_pipes.load(), 0u);
}

TEST_P(Proxy, AcceptingStopsAtTheDescriptorBoundAndResumes) {
    // Room for the sockets of two connections and nothing more: no splice pipe fits either.
    rt.context.tuning.descriptor_limit = tarvikd::DescriptorBudget::of(rt.context).reserve + 4;
    ASSERT_EQ(tarvikd::DescriptorBudget::of(rt.context).max_connections(), 2u);
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int first = tarvikd::test::connect_to(port);
    const int second = tarvikd::test::connect_to(port);
    ASSERT_TRUE(echoes(first, "one"));
    ASSERT_TRUE(echoes(second, "two"));
    // The third client waits in the backlog: what it sends is not relayed yet.
    const int third = tarvikd::test::connect_to(port);
    ASSERT_GE(third, 0);
    ASSERT_TRUE(tarvikd::test::send_all(third, "three"));
    pollfd waiting{third, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 300), 0);
    EXPECT_EQ(state->active_connections.load(), 2u);
    // Bulk still flows, copied, with no descriptor to spare for a pipe.
    EXPECT_TRUE(echoes(second, tarvikd::test::pattern_bytes(2 << 20, 5)));
    EXPECT_EQ(state->splice_pipes.load(), 0u);
    // One connection closes: the waiting client is taken in and served.
    ::close(first);
    EXPECT_EQ(tarvikd::test::read_exactly(third, 5), "three");
    ::close(second);
    ::close(third);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

TEST_P(Proxy, ConnectionsAcceptedDuringShutdownAreClosedUncounted) {
    ChildServer child(take_child_socket(), ChildServer::echo);
    state->shutting_down.store(true);
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    tarvikd::test::send_all(fd, "hello");
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "");
    ::close(fd);
    EXPECT_EQ(state->active_connections.load(), 0u);
    EXPECT_EQ(child.accepted(), 0);
}

TEST_P(Proxy, ConnectionsOpenedOneAfterAnotherAreSpreadOverIdleWorkers) {
    // Each connection is opened while every worker waits, and whichever accepting worker wakes
    // first takes it; the loads still come out even, the worker that never accepts included.
    if (GetParam() == Accept::inOneLoop)
        GTEST_SKIP() << "the one loop hands connections out in turn";
    tarvikd::ExecutorPool workers(3);
    rt.context.connections = &workers;
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    std::vector<int> fds;
    for (int i = 0; i < 6; ++i) {
        fds.push_back(tarvikd::test::connect_to(port));
        ASSERT_GE(fds.back(), 0);
        // Answered, so accepted and counted on its worker before the next one is opened.
        ASSERT_TRUE(echoes(fds.back(), "connection " + std::to_string(i)));
    }
    for (std::size_t w = 0; w < workers.size(); ++w)
        EXPECT_EQ(workers.load(w).load(), 2u) << "worker " << w;
    for (const int fd : fds)
        ::close(fd);
    EXPECT_TRUE(eventually(
        [&] { return workers.load(0).load() + workers.load(1).load() + workers.load(2).load() == 0; }));
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
    rt.stop(); // before the workers go
}

TEST_P(Proxy, StoppedWorkersRefuseNewClientsAndKeepTheirConnections) {
    if (GetParam() == Accept::inOneLoop)
        GTEST_SKIP() << "the one loop ends by cancellation";
    ChildServer child(take_child_socket(), ChildServer::echo);
    start();
    const int open = tarvikd::test::connect_to(port);
    ASSERT_GE(open, 0);
    ASSERT_TRUE(echoes(open, "before"));
    acceptors->stop();
    // Once every duplicate of the listener is closed, the port takes no one.
    EXPECT_TRUE(eventually([this] {
        const int fd = tarvikd::test::connect_to(port);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }));
    EXPECT_TRUE(echoes(open, "after"));
    ::close(open);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Accept, Proxy, ::testing::Values(Accept::inOneLoop, Accept::onWorkers),
                         [](const ::testing::TestParamInfo<Accept>& info) {
                             return info.param == Accept::inOneLoop ? "InOneLoop" : "OnWorkers";
                         });

} // namespace
