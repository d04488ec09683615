#include "supervisor/Proxy.h"

#include "TestSupport.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;
using tarvikd::test::eventually;
namespace asio = boost::asio;

// A blocking loopback server standing in for the child; one thread per connection.
class ChildServer {
  public:
    using Handler = std::function<void(int fd)>;

    ChildServer(std::uint16_t port, Handler handler)
        : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 128) != 0)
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

struct Proxy : ::testing::Test {
    asio::cancellation_signal cancel;
    tarvikd::test::InProcess rt;
    std::shared_ptr<tarvikd::SupervisorState> state = std::make_shared<tarvikd::SupervisorState>();
    std::uint16_t port = 0;
    std::uint16_t child_port = tarvikd::test::free_port();

    void SetUp() override {
        rt.context.tuning.connect_limit = 2000ms;
        rt.context.tuning.connect_retry = 50ms;
        rt.start();
    }

    // Ends every task while the fixture's members are still alive.
    void TearDown() override { rt.stop(); }

    void start() {
        int error = 0;
        const int fd = tarvikd::bind_listener(0, error);
        ASSERT_GE(fd, 0) << error;
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        tarvikd::DaemonConfig config;
        config.child_port = child_port;
        asio::ip::tcp::acceptor listener(rt.io(), asio::ip::tcp::v4(), fd);
        auto strand = asio::make_strand(rt.io());
        asio::co_spawn(strand, tarvikd::accept_loop(rt.context, std::move(listener), config, state),
                       asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    }
};

TEST_F(Proxy, RelaysByteExactUnderConcurrentClients) {
    ChildServer child(child_port, ChildServer::echo);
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

TEST_F(Proxy, HalfCloseLetsTheReplyFlowBack) {
    // The child reads to end of file, then answers and closes.
    ChildServer child(child_port, [](int fd) {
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

TEST_F(Proxy, ClientIsHeldUntilTheChildListens) {
    start();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(tarvikd::test::send_all(fd, "ping"));
    // Waiting for the child counts as an active connection, and so holds up a drain.
    ASSERT_TRUE(eventually([this] { return state->active_connections.load() == 1; }));
    std::this_thread::sleep_for(300ms);
    ChildServer child(child_port, ChildServer::echo);
    EXPECT_EQ(tarvikd::test::read_exactly(fd, 4), "ping");
    ::close(fd);
}

TEST_F(Proxy, ConnectionIsCountedBeforeItsTaskRuns) {
    // The connection's worker is busy: its task cannot start, yet a drain must already see it.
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

TEST_F(Proxy, GivesUpWithoutDataAfterTheConnectLimit) {
    rt.context.tuning.connect_limit = 300ms;
    start();
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = tarvikd::test::connect_to(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(tarvikd::test::read_to_end(fd), "");
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 1500ms);
    ::close(fd);
    EXPECT_TRUE(eventually([this] { return state->active_connections.load() == 0; }));
}

TEST_F(Proxy, ConnectionsAcceptedDuringShutdownAreClosedUncounted) {
    ChildServer child(child_port, ChildServer::echo);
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

} // namespace
