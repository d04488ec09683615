#pragma once

#include "Config.h"
#include "Context.h"
#include "SupervisorState.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvikd {

// Binds the public listener on 0.0.0.0:port (close-on-exec, non-blocking, address reuse, backlog
// 128). Returns the descriptor, or -1 with `error` set to the errno.
int bind_listener(std::uint16_t port, int& error);

// Accepts connections and starts one proxy task per connection, each on the next worker of
// context.connections in turn, or on a strand of its own without workers. Connections accepted once
// shutting_down is set are closed at once. Runs until cancelled.
boost::asio::awaitable<void> accept_loop(const Context& context, boost::asio::ip::tcp::acceptor listener,
                                         DaemonConfig config, std::shared_ptr<SupervisorState> state);

// Accept loops on the first workers of context.connections, all on the one bound socket (each of
// them holds a duplicate of it). Each loop's worker watches its duplicate in its own reactor as a
// level-triggered exclusive waiter, so the kernel wakes one waiting loop for a new connection
// rather than all of them racing to accept it, and each accept takes a connection without a call
// that finds none; a connection usually starts on a thread that is already awake, with no
// hand-over between threads. It keeps the connection while it carries no more connections than
// any other worker; otherwise the connection goes to the least loaded worker, so that connections
// are still spread over every worker. Connections accepted once shutting_down is set are closed at
// once.
class WorkerAcceptors {
  public:
    // Two, so that one busy relaying does not hold new clients up (one alone was slower).
    static constexpr std::size_t accepting_workers = 2;

    // One loop's listener and what it waits on (in Proxy.cpp).
    struct Listener;

    // Takes `listener` (a bound, listening, non-blocking socket) and starts the loops. Needs
    // context.connections; the pool must outlive the loops.
    static std::shared_ptr<WorkerAcceptors> start(const Context& context, int listener, DaemonConfig config,
                                                  std::shared_ptr<SupervisorState> state);

    // Closes every listener, each from its own worker: the loops end, the connections they started
    // go on. New clients are refused from then on.
    void stop();

  private:
    // Each loop owns its listener; these let stop() reach the ones still open.
    std::vector<std::weak_ptr<Listener>> listeners_;
};

// How many descriptors the proxy may use: the process's limit (or the tuning's, in tests), less a
// reserve for everything else the daemon holds. Each counted connection may need two (its sockets);
// splice pipes are made only from what is spare beyond that.
struct DescriptorBudget {
    std::uint64_t limit = 0;
    std::uint64_t reserve = 0;

    static DescriptorBudget of(const Context& context);
    // The most connections accepted at once; the accept loops wait while this many are counted.
    std::uint64_t max_connections() const;
};

// One in active_connections (and in its worker's load, when given) for as long as it lives. The
// accept loop takes it before it hands a connection over, so that a drain never misses a connection
// whose task has not run yet; the task then owns it (moved in), and it drops when the task ends,
// however it ends, or when a task that never ran is destroyed.
class ConnectionCount {
  public:
    explicit ConnectionCount(std::shared_ptr<SupervisorState> state,
                             std::atomic<std::uint32_t>* worker_load = nullptr);
    ConnectionCount(ConnectionCount&& other) noexcept = default;
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
    ConnectionCount& operator=(ConnectionCount&&) = delete;
    ~ConnectionCount();

    SupervisorState& state() const { return *state_; }

  private:
    std::shared_ptr<SupervisorState> state_; // empty once moved from
    std::atomic<std::uint32_t>* worker_load_ = nullptr;
};

// Relays one client connection (a non-blocking socket) to 127.0.0.1:child_port, waiting up to the
// connect limit for the child to accept; `budget` is the accept loop's, from which splice pipes are
// leased; `counted` keeps it in active_connections for its whole life.
boost::asio::awaitable<void> proxy_connection(const Context& context, boost::asio::ip::tcp::socket client,
                                              DaemonConfig config, DescriptorBudget budget,
                                              ConnectionCount counted);

} // namespace tarvikd
