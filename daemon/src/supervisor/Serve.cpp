/*
 * Runs the supervisor from startup to exit as one coroutine: it binds the socket, starts the child
 * supervisor and the accept path as detached tasks, then sleeps until a stop signal. The tasks are
 * not joined; shutdown is steered through the shared SupervisorState, whose flag, counter and
 * child fields this coroutine sets or polls. The order is fixed: stop accepting, let connections
 * drain, SIGTERM, wait out the grace period, SIGKILL if needed, cancel the supervisor.
 */
#include "Serve.h"

#include "ChildProcess.h"
#include "ChildSupervisor.h"
#include "Proxy.h"
#include "SupervisorState.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <csignal>

namespace tarvikd {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Used for the log line only: words are not quoted, so an argument that holds spaces looks like
// several.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

} // namespace

asio::awaitable<int> serve(const Context& context, DaemonConfig config, ServeControl& control) {
    auto ex = co_await asio::this_coro::executor;
    auto state = std::make_shared<SupervisorState>();

    int bind_error = 0;
    const int fd = bind_listener(config.port, bind_error);
    if (fd < 0) {
        context.console.say("cannot bind :" + std::to_string(config.port) + ": " + os_error_text(bind_error));
        co_return 101;
    }
    context.console.say("listening on :" + std::to_string(config.port) + " -> child on :" +
                        std::to_string(config.child_port) + " (" + joined(config.child_command) + ")");

    // A cancellation signal is not thread-safe, so each task gets a strand and its signal is later
    // emitted by a handler posted to that same strand.
    auto supervisor_strand = asio::make_strand(ex);
    asio::co_spawn(supervisor_strand, supervise_child(context, config, state),
                   asio::bind_cancellation_slot(control.supervisor.slot(), asio::detached));
    // With workers, each of them accepts; without, one loop on this context hands connections out.
    auto accept_strand = asio::make_strand(ex);
    std::shared_ptr<WorkerAcceptors> acceptors;
    if (context.connections) {
        acceptors = WorkerAcceptors::start(context, fd, config, state);
    } else {
        // The acceptor takes ownership of fd; the protocol has to be named because the socket
        // already exists.
        tcp::acceptor listener(ex, tcp::v4(), fd);
        asio::co_spawn(accept_strand, accept_loop(context, std::move(listener), config, state),
                       asio::bind_cancellation_slot(control.acceptor.slot(), asio::detached));
    }

    // The handlers stay installed until serve returns: a second signal during the shutdown is
    // caught and ignored.
    asio::signal_set signals(ex);
    boost::system::error_code ec;
    signals.add(SIGTERM, ec);
    if (ec) {
        context.console.say("install SIGTERM handler: " + ec.message());
        co_return 101;
    }
    signals.add(SIGINT, ec);
    if (ec) {
        context.console.say("install SIGINT handler: " + ec.message());
        co_return 101;
    }
    const int taken = co_await signals.async_wait(asio::use_awaitable);
    const auto t0 = std::chrono::steady_clock::now();
    context.console.say(taken == SIGINT ? "SIGINT \u2014 draining" : "SIGTERM \u2014 draining");

    // Stored before the child is signalled, so the flag is already set when the child exits.
    state->shutting_down.store(true);
    if (acceptors)
        acceptors->stop();
    else
        asio::post(accept_strand, [&control] { control.acceptor.emit(asio::cancellation_type::terminal); });

    const auto grace_deadline = t0 + config.grace;
    // Both deadlines count from the signal, so draining uses up part of the grace period: with a
    // grace of 10 s and a drain of 4 s, the child has about 6 s left after SIGTERM. The minimum
    // keeps a longer drain from passing the grace deadline.
    const auto drain_deadline = t0 + std::min(config.drain, config.grace);
    asio::steady_timer timer(ex);
    const auto poll = context.tuning.shutdown_poll;
    // The counter is a plain atomic with nothing to await, so it is polled; the timer suspends the
    // coroutine and leaves the executor free for the connections being drained.
    while (std::chrono::steady_clock::now() < drain_deadline && state->active_connections.load() != 0) {
        timer.expires_after(poll);
        co_await timer.async_wait(asio::use_awaitable);
    }
    if (state->child_pid.load() > 0)
        state->signal_child(SIGTERM);
    while (std::chrono::steady_clock::now() < grace_deadline && state->child_running.load()) {
        timer.expires_after(poll);
        co_await timer.async_wait(asio::use_awaitable);
    }
    if (state->child_running.load()) {
        context.console.say("grace expired \u2014 SIGKILL child");
        if (state->child_pid.load() > 0)
            state->signal_child(SIGKILL);
    }
    // Cancelled last, so the supervisor can still see the child exit during the waits above.
    asio::post(supervisor_strand, [&control] { control.supervisor.emit(asio::cancellation_type::terminal); });
    context.console.say("bye");
    co_return 0;
}

} // namespace tarvikd
