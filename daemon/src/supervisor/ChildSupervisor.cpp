#include "ChildSupervisor.h"

#include "ChildProcess.h"
#include "CrashReport.h"
#include "MemoryWatcher.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarvikd {

namespace asio = boost::asio;
using namespace std::chrono_literals;

std::uint32_t next_restart_count(std::uint32_t restart_count, std::chrono::nanoseconds uptime,
                                 std::chrono::nanoseconds short_life) {
    if (uptime > short_life)
        return 0;
    return restart_count == UINT32_MAX ? restart_count : restart_count + 1;
}

std::chrono::milliseconds backoff_delay(std::uint32_t restart_count, std::chrono::milliseconds base,
                                        std::chrono::milliseconds cap) {
    const auto shift = restart_count < 5 ? restart_count : 5u;
    return std::min(base * (std::int64_t{1} << shift), cap);
}

std::string compact_duration(std::chrono::milliseconds delay) {
    const auto ms = delay.count();
    if (ms < 1000)
        return std::to_string(ms) + "ms";
    std::string text = std::to_string(ms / 1000);
    if (auto frac = ms % 1000) {
        std::string digits = std::to_string(frac);
        digits.insert(0, 3 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text + "s";
}

namespace {

// Lets the supervisor wait, briefly, for the stderr pump to pass on what the child wrote last.
struct PumpEnd {
    explicit PumpEnd(asio::any_io_executor ex)
        : timer(std::move(ex)) {}
    asio::steady_timer timer;
    bool done = false;
};

asio::awaitable<void> pump_child_output(const Context& context, asio::posix::stream_descriptor pipe,
                                        bool to_stderr, std::shared_ptr<SupervisorState> recorder,
                                        std::shared_ptr<PumpEnd> end) {
    std::array<char, 8192> buffer;
    StreamSink& sink = to_stderr ? context.console.err() : context.console.out();
    for (;;) {
        boost::system::error_code ec;
        const std::size_t n = co_await pipe.async_read_some(asio::buffer(buffer),
                                                            asio::redirect_error(asio::use_awaitable, ec));
        if (ec || n == 0)
            break;
        co_await sink.async_write(std::string(buffer.data(), n), asio::use_awaitable);
        if (recorder)
            recorder->record_stderr(buffer.data(), n);
    }
    if (end) {
        end->done = true;
        end->timer.cancel();
    }
}

// Throws when the running coroutine has been cancelled, after a wait whose error we redirected.
asio::awaitable<void> throw_if_cancelled() {
    auto cs = co_await asio::this_coro::cancellation_state;
    if (cs.cancelled() != asio::cancellation_type::none)
        throw boost::system::system_error(asio::error::operation_aborted);
}

// Runs one started child until it has exited and fills the outcome.
asio::awaitable<void> run_child(const Context& context, std::shared_ptr<SupervisorState> shared,
                                ChildProcess& child, ChildOutcome& outcome,
                                std::shared_ptr<PumpEnd>& stderr_end) {
    SupervisorState& state = *shared;
    auto ex = co_await asio::this_coro::executor;
    asio::posix::stream_descriptor out(ex, child.take_stdout());
    asio::posix::stream_descriptor err(ex, child.take_stderr());
    out.non_blocking(true);
    err.non_blocking(true);
    state.set_child_pidfd(child.pidfd());
    state.child_pid.store(static_cast<std::uint32_t>(child.pid() > 0 ? child.pid() : 0));
    state.child_running.store(true);
    context.console.say("child started (pid " + std::to_string(child.pid()) + ")");

    stderr_end = std::make_shared<PumpEnd>(ex);
    asio::co_spawn(ex, pump_child_output(context, std::move(out), false, nullptr, nullptr), asio::detached);
    asio::co_spawn(ex, pump_child_output(context, std::move(err), true, shared, stderr_end), asio::detached);
    MemoryWatcher watcher(context, state.memory_history, static_cast<std::uint32_t>(child.pid()), ex);

    if (child.pidfd() < 0) {
        outcome.status = "wait failed: " + os_error_text(child.pidfd_error());
        child.kill_and_reap();
    } else {
        const int fd = ::fcntl(child.pidfd(), F_DUPFD_CLOEXEC, 3);
        asio::posix::stream_descriptor exit_watch(ex, fd);
        boost::system::error_code ec;
        co_await exit_watch.async_wait(asio::posix::descriptor_base::wait_read,
                                       asio::redirect_error(asio::use_awaitable, ec));
        co_await throw_if_cancelled();
        int wait_error = 0;
        const int raw = ec ? -1 : child.reap(wait_error);
        if (ec) {
            outcome.status = "wait failed: " + os_error_text(ec.value());
            child.kill_and_reap();
        } else if (raw < 0) {
            outcome.status = "wait failed: " + os_error_text(wait_error);
        } else {
            outcome.status = wait_status_text(raw);
            const int low = raw & 0x7f;
            outcome.signaled = low >= 1 && low <= 126;
            outcome.signal = low;
        }
    }
    watcher.cancel();
    state.set_child_pidfd(-1);
}

} // namespace

asio::awaitable<void> supervise_child(const Context& context, DaemonConfig config,
                                      std::shared_ptr<SupervisorState> state) {
    auto ex = co_await asio::this_coro::executor;
    asio::steady_timer timer(ex);
    std::uint32_t restart_count = 0;
    for (;;) {
        const auto spawned_at = std::chrono::steady_clock::now();
        ChildOutcome outcome;
        outcome.oom_kills_before = read_oom_kill_count(context.cgroup);
        // What the report of this attempt reads must be this attempt's own, even when the spawn
        // fails before a watcher or a pump has run.
        {
            std::lock_guard lock(state->flight_recorder_mutex);
            state->flight_recorder.clear();
        }
        {
            std::lock_guard lock(state->memory_history->mutex);
            state->memory_history->samples.clear();
        }
        ChildProcess::LaunchPlan plan;
        plan.argv = config.child_command;
        plan.set_env.push_back("PORT=" + std::to_string(config.child_port));
        // Only the report of our own previous attempt reaches the child, never one we inherited.
        plan.unset_env.push_back("TARVIKD_LAST_CRASH");
        {
            std::lock_guard lock(state->last_crash_mutex);
            if (state->last_crash) {
                plan.set_env.push_back("TARVIKD_LAST_CRASH=" + *state->last_crash);
                state->last_crash.reset();
            }
        }

        int spawn_error = 0;
        ChildProcess child = ChildProcess::spawn(plan, spawn_error);
        std::shared_ptr<PumpEnd> stderr_end;
        if (!child.valid())
            outcome.status = "spawn failed: " + os_error_text(spawn_error);
        else
            co_await run_child(context, state, child, outcome, stderr_end);
        child = ChildProcess();

        state->child_pid.store(0);
        if (state->shutting_down.load()) {
            context.console.say("child exited during shutdown (" + outcome.status + ")");
            state->child_running.store(false);
            co_return;
        }
        state->child_running.store(false);

        // The child's last words are usually what explains its death: give the pump a moment to
        // pass on what is still in the pipe before the report reads the recorder. A grandchild that
        // keeps the pipe open cannot hold the report up for longer than this.
        if (stderr_end && !stderr_end->done) {
            stderr_end->timer.expires_after(context.tuning.stderr_settle);
            boost::system::error_code ec;
            co_await stderr_end->timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            co_await throw_if_cancelled();
        }
        report_death(context, *state, outcome);

        const auto now = std::chrono::steady_clock::now();
        const auto uptime = now > spawned_at ? now - spawned_at : std::chrono::steady_clock::duration::zero();
        restart_count = next_restart_count(restart_count, uptime, context.tuning.short_life);
        const auto delay =
            backoff_delay(restart_count, context.tuning.backoff_base, context.tuning.backoff_cap);
        context.console.say("restarting child in " + compact_duration(delay));
        timer.expires_after(delay);
        co_await timer.async_wait(asio::use_awaitable);
    }
}

} // namespace tarvikd
