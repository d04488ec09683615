#pragma once

#include "Config.h"
#include "Context.h"
#include "SupervisorState.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace tarvikd {

// Binds the public listener on 0.0.0.0:port (close-on-exec, non-blocking, address reuse, backlog
// 128). Returns the descriptor, or -1 with `error` set to the errno.
int bind_listener(std::uint16_t port, int& error);

// Accepts connections and starts one proxy task per connection, each on a strand of its own.
// Connections accepted once shutting_down is set are closed at once. Runs until cancelled.
boost::asio::awaitable<void> accept_loop(const Context& context, boost::asio::ip::tcp::acceptor listener,
                                         DaemonConfig config, std::shared_ptr<SupervisorState> state);

// How many descriptors the proxy may use: the process's limit (or the tuning's, in tests), less a
// reserve for everything else the daemon holds. Each counted connection may need two (its sockets);
// splice pipes are made only from what is spare beyond that.
struct DescriptorBudget {
    std::uint64_t limit = 0;
    std::uint64_t reserve = 0;

    static DescriptorBudget of(const Context& context);
    // The most connections accepted at once; the accept loop waits while this many are counted.
    std::uint64_t max_connections() const;
};

// One in active_connections for as long as it lives. The accept loop takes it before it hands a
// connection over, so that a drain never misses a connection whose task has not run yet; the task
// then owns it (moved in), and it drops when the task ends, however it ends, or when a task that
// never ran is destroyed.
class ConnectionCount {
  public:
    explicit ConnectionCount(std::shared_ptr<SupervisorState> state);
    ConnectionCount(ConnectionCount&& other) noexcept = default;
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
    ConnectionCount& operator=(ConnectionCount&&) = delete;
    ~ConnectionCount();

    SupervisorState& state() const { return *state_; }

  private:
    std::shared_ptr<SupervisorState> state_; // empty once moved from
};

// Relays one client connection to 127.0.0.1:child_port, waiting up to the connect limit for the
// child to accept; `budget` is the accept loop's, from which splice pipes are leased; `counted`
// keeps it in active_connections for its whole life.
boost::asio::awaitable<void> proxy_connection(const Context& context, boost::asio::ip::tcp::socket client,
                                              DaemonConfig config, DescriptorBudget budget,
                                              ConnectionCount counted);

} // namespace tarvikd
