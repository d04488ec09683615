/*
 * Runs the supervise_child coroutine inside the test process with real child programs, and checks
 * restart delays, crash reports, shared state and shutdown. The fixture spawns the coroutine on a
 * strand, shortens its delays through rt.context.tuning, and follows it by polling the captured
 * console text, the children's record file or the SupervisorState. Typically a test waits for a
 * visible effect, ends the task with cancel_task and then reads the results, so the loop no longer
 * runs during the checks. The two backoff tests at the top need no runtime and call the functions
 * directly.
 */
#include "supervisor/ChildSupervisor.h"
#include "supervisor/Utf8.h"

#include "TestSupport.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tarvikd::test::count_of;
using tarvikd::test::eventually;
namespace asio = boost::asio;

TEST(SupervisorBackoff, RestartCountAndDelay) {
    // Children that keep dying quickly: 400, 800, 1600, 3200 ms, then every 5 s.
    std::uint32_t count = 0;
    const char* expected[] = {"400ms", "800ms", "1.6s", "3.2s", "5s", "5s", "5s"};
    for (const char* text : expected) {
        // The count is fed back in, as in a row of quick deaths. The delay is 200 ms doubled once
        // per count: count 4 gives 3.2 s, and count 5 would give 6.4 s but is capped at 5 s.
        count = tarvikd::next_restart_count(count, 1s);
        EXPECT_EQ(tarvikd::compact_duration(tarvikd::backoff_delay(count)), text) << count;
    }
    // Exactly 30 s still counts as a short life; any fraction more resets the count.
    EXPECT_EQ(tarvikd::next_restart_count(3, 30s), 4u);
    EXPECT_EQ(tarvikd::next_restart_count(3, 30s + 1ns), 0u);
    EXPECT_EQ(tarvikd::compact_duration(tarvikd::backoff_delay(0)), "200ms");
    // The count stays at its maximum; wrapping round to 0 would bring the delay back to 200 ms in
    // the middle of a crash loop. The delay has to cope with that count too, where a plain shift
    // would be undefined.
    EXPECT_EQ(tarvikd::next_restart_count(UINT32_MAX, 1s), UINT32_MAX);
    EXPECT_EQ(tarvikd::backoff_delay(UINT32_MAX), 5000ms);
}

TEST(SupervisorBackoff, CompactDuration) {
    // Below one second the value stays in milliseconds. From there on it is in seconds with
    // trailing zeros dropped, so 1250 gives "1.25s" and 12000 gives "12s".
    const std::pair<int, const char*> cases[] = {{0, "0ms"},      {999, "999ms"},   {1000, "1s"},
                                                 {1250, "1.25s"}, {1001, "1.001s"}, {12000, "12s"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(tarvikd::compact_duration(std::chrono::milliseconds(ms)), text);
}

// One supervise_child task in an in-process runtime.
struct Supervision : ::testing::Test {
    tarvikd::test::InProcess rt;
    // Destroyed after the runtime has dropped its tasks (TearDown) and before the runtime itself:
    // its handler holds the task's strand.
    asio::cancellation_signal cancel;
    // Shared with the running task, so tests take the matching mutex before they read last_crash
    // or the memory samples.
    std::shared_ptr<tarvikd::SupervisorState> state = std::make_shared<tarvikd::SupervisorState>();
    // Written by the completion handler on a runtime thread and polled from the test thread, hence
    // atomic.
    std::atomic<bool> ended{false};
    tarvikd::test::ReservedPort child_port;
    // The coroutine and the cancel request both run on this strand, so they cannot overlap.
    asio::strand<asio::io_context::executor_type> strand = asio::make_strand(rt.io());

    void SetUp() override {
        // Set before the runtime starts. With these values quick deaths wait 40, 80 and then 160
        // ms. A test that changes them again does so before start(), when no task reads them yet.
        rt.context.tuning.backoff_base = 20ms;
        rt.context.tuning.backoff_cap = 160ms;
        rt.context.tuning.memory_interval = 20ms;
        rt.start();
    }

    // Ends every task while the fixture's members are still alive.
    void TearDown() override { rt.stop(); }

    void start(std::vector<std::string> command) {
        tarvikd::DaemonConfig config;
        config.child_command = std::move(command);
        config.child_port = child_port.port();
        // The handler ignores the exception pointer, so ended turns true whether the coroutine
        // returned, was cancelled or threw.
        asio::co_spawn(
            strand, tarvikd::supervise_child(rt.context, config, state),
            asio::bind_cancellation_slot(cancel.slot(), [this](std::exception_ptr) { ended = true; }));
    }

    void cancel_task() {
        // A cancellation signal is not thread-safe, so it is posted to the strand the coroutine
        // runs on and not emitted from the test thread.
        asio::post(strand, [this] { cancel.emit(asio::cancellation_type::terminal); });
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(eventually([this] { return ended.load(); }));
    }

    // Polls for at least the given number of occurrences, so more restarts than expected do not
    // fail the wait.
    bool err_has(const std::string& what, std::size_t times = 1, std::chrono::milliseconds limit = 5000ms) {
        return eventually([&] { return count_of(rt.err_text(), what) >= times; }, limit);
    }

    // Each spawned child adds one line: its start time in nanoseconds, a space, and the crash
    // report it was handed, or "-" if it got none.
    std::vector<std::string> records(const std::string& file) {
        std::vector<std::string> lines;
        std::istringstream in(tarvikd::test::slurp(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The value of a string member in the compact JSON, with the escapes our tests produce undone.
std::string json_member(const std::string& json, const std::string& name) {
    // The key includes the opening quote of the value, so a member that is null gives "<absent>",
    // just like one that is missing.
    const std::string key = "\"" + name + "\":\"";
    const auto p = json.find(key);
    if (p == std::string::npos)
        return "<absent>";
    std::string out;
    for (std::size_t i = p + key.size(); i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) {
            const char e = json[++i];
            out += e == 'n' ? '\n' : e;
        } else {
            out += json[i];
        }
    }
    return out;
}

TEST_F(Supervision, QuickDeathsBackOffAndHandTheReportToTheNextChild) {
    const auto file = rt.dir.file("spawns");
    start({TARVIKD_TEST_CHILD, "--record", file, "exit", "0", "out"});
    // The fifth child's output is awaited too: a busy machine can run the cancel before it writes.
    ASSERT_TRUE(eventually([&] {
        // Each child writes the three bytes "out", so five of them make 15.
        return records(file).size() >= 5 && tarvikd::test::slurp(rt.dir.file("stdout")).size() >= 15;
    }));
    cancel_task();
    const auto lines = records(file);

    // The base of 20 ms doubles with each quick death: 40, 80, 160, and then 320, which the cap
    // cuts back to 160.
    const std::chrono::milliseconds delays[] = {40ms, 80ms, 160ms, 160ms};
    for (std::size_t i = 0; i < 4; ++i) {
        // The gap between two starts also contains the life of the earlier child, so the delay is
        // a firm lower bound.
        const auto gap = std::chrono::nanoseconds(std::stoll(lines[i + 1]) - std::stoll(lines[i]));
        EXPECT_GE(gap, delays[i]) << i;
        // Only a wide bound above: a busy machine can hold a spawn up for a while.
        EXPECT_LT(gap, delays[i] + 10s) << i;
    }
    const auto err = rt.err_text();
    for (const char* line :
         {"restarting child in 40ms\n", "restarting child in 80ms\n", "restarting child in 160ms\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line;

    // A clean exit is still an unexpected death. The first child gets no report; each later one
    // gets the report of the attempt just before it.
    EXPECT_NE(err.find("child died unexpectedly: exit status: 0 \u2500\u2500"), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].find(' ') + 1), "-");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto json = lines[i].substr(lines[i].find(' ') + 1);
        EXPECT_EQ(json.rfind("{\"at\":", 0), 0u) << json;
        EXPECT_EQ(json_member(json, "status"), "exit status: 0");
        EXPECT_EQ(json_member(json, "cause"), "exit");
        EXPECT_NE(json.find("\"why\":null}"), std::string::npos);
    }
    // Output without a line feed passes through unchanged.
    EXPECT_EQ(rt.out_text().substr(0, 15), "outoutoutoutout");
}

TEST_F(Supervision, ChildThatLivedLongEnoughRestartsAfterTheBaseDelay) {
    // The child lives about 250 ms, beyond this limit, so each death resets the restart count to 0
    // and the delay is the plain 20 ms base. Seeing it twice shows that it does not grow.
    rt.context.tuning.short_life = 100ms;
    start({TARVIKD_TEST_CHILD, "echo", "--exit-after", "250"});
    ASSERT_TRUE(err_has("restarting child in 20ms\n", 2));
    cancel_task();
    EXPECT_EQ(count_of(rt.err_text(), "restarting child in 40ms"), 0u);
}

TEST_F(Supervision, MissingProgramIsReportedAndRetried) {
    // A spawn that fails takes the same road as a death: a report, a delay and a new attempt, but
    // without a "child started" line.
    start({"tarvikd-test-no-such-program"});
    ASSERT_TRUE(err_has("restarting child in", 3));
    cancel_task();
    const auto err = rt.err_text();
    EXPECT_EQ(count_of(err, "child started"), 0u);
    EXPECT_GE(
        count_of(err,
                 "[tarvikd] \u2500\u2500 child died unexpectedly: spawn failed: No such file or directory "
                 "(os error 2) \u2500\u2500\n"),
        3u);
    EXPECT_GE(count_of(err, "[tarvikd] flight recorder: (no stderr captured)\n"), 3u);
    std::lock_guard lock(state->last_crash_mutex);
    ASSERT_TRUE(state->last_crash);
    EXPECT_EQ(json_member(*state->last_crash, "status"),
              "spawn failed: No such file or directory (os error 2)");
}

TEST_F(Supervision, FailedSpawnReportsNoMemoryOfTheChildBefore) {
    // A copy of the child program that is gone by the second spawn.
    const auto program = rt.dir.file("child-copy");
    std::filesystem::copy_file(TARVIKD_TEST_CHILD, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    start({program, "sleep"});
    ASSERT_TRUE(err_has("child started"));
    // Without at least one sample the first death would have no memory line, and the count of 1
    // below would fail. The lock is needed because the running task fills the history meanwhile.
    ASSERT_TRUE(eventually([this] {
        std::lock_guard lock(state->memory_history->mutex);
        return !state->memory_history->samples.empty();
    }));
    // Removed before the kill, so the restart is certain to miss it. The running child is not
    // affected, since Linux keeps the file of a running program until it ends.
    std::filesystem::remove(program);
    ::kill(tarvikd::test::last_child_pid(rt.err_text()), SIGKILL);
    ASSERT_TRUE(err_has("child died unexpectedly: spawn failed"));
    cancel_task();
    const auto err = rt.err_text();
    // The first death has its memory line; the failed spawn after it has none.
    EXPECT_EQ(count_of(err, "memory before death"), 1u);
    // The search starts at the failed spawn, so the line of the first death does not count.
    // Samples of the old child must not appear in the report of a child that never ran.
    EXPECT_EQ(err.find("memory before death", err.find("spawn failed")), std::string::npos);
    std::lock_guard lock(state->last_crash_mutex);
    ASSERT_TRUE(state->last_crash);
    EXPECT_NE(state->last_crash->find("\"memory\":null"), std::string::npos) << *state->last_crash;
}

TEST_F(Supervision, CrashReportCarriesSignalAndStderrTail) {
    const auto file = rt.dir.file("spawns");
    // 5001 bytes: the cut at 5001 - 4096 lands on the second byte of a two-byte character.
    start({TARVIKD_TEST_CHILD, "--record", file, "crash", "11", "5001"});
    ASSERT_TRUE(eventually([&] { return records(file).size() >= 2; }));
    cancel_task();
    // The second record is the first that carries a report, the one on the first child's death.
    const auto report = records(file)[1].substr(records(file)[1].find(' ') + 1);
    EXPECT_EQ(json_member(report, "status"), "signal: 11 (SIGSEGV)");
    EXPECT_EQ(json_member(report, "cause"), "exit");
    EXPECT_NE(report.find("\"why\":null}"), std::string::npos);
    const auto tail = json_member(report, "stderr_tail");
    // The cut at byte 905 moves one byte forward to the next character, which leaves 4096 - 1 =
    // 4095 bytes.
    EXPECT_EQ(tail.size(), 4095u);
    EXPECT_TRUE(tarvikd::is_valid_utf8(tail));
    EXPECT_EQ(tail.substr(tail.size() - 11), "last words\n");
    const auto err = rt.err_text();
    // The console shows all 5001 recorded bytes; only the tail in the JSON is shortened.
    EXPECT_NE(err.find("[tarvikd] flight recorder \u2014 last 5001 bytes of stderr:\n"), std::string::npos);
    EXPECT_NE(err.find("last words\n\n[tarvikd] \u2500\u2500 end flight recorder \u2500\u2500\n"),
              std::string::npos);
}

TEST_F(Supervision, SigkillFromElsewhereAndTheStateAroundIt) {
    // The count stays at 2 before and after the kill, so there is no rise and the cause is
    // "sigkill", not "oom".
    rt.dir.write("group/memory.events", "oom_kill 2\n");
    rt.context.cgroup = tarvikd::CgroupFiles{rt.dir.file("group"), rt.dir.file("none"), rt.dir.file("none")};
    // The first delay becomes 4 s, which leaves time to look at the state between two children
    // before the next one starts.
    rt.context.tuning.backoff_base = 2000ms;
    rt.context.tuning.backoff_cap = 5000ms;
    start({TARVIKD_TEST_CHILD, "sleep"});
    ASSERT_TRUE(err_has("child started"));
    const pid_t pid = tarvikd::test::last_child_pid(rt.err_text());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(100ms); // a few memory samples of the living child
    EXPECT_EQ(state->child_pid.load(), static_cast<std::uint32_t>(pid));
    EXPECT_TRUE(state->child_running.load());
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(err_has("restarting child in 4s"));
    // Between two children the process id is 0 and the running flag is false.
    EXPECT_EQ(state->child_pid.load(), 0u);
    EXPECT_FALSE(state->child_running.load());
    EXPECT_NE(
        rt.err_text().find("child died unexpectedly: signal: 9 (SIGKILL) \u2014 SIGKILL not sent by tarvikd "
                           "\u2014 most likely the kernel OOM killer \u2500\u2500"),
        std::string::npos);
    // The child's resident size was sampled; the fixture group reports no usage.
    EXPECT_NE(rt.err_text().find("[tarvikd] memory before death, child RSS / container MB: -"),
              std::string::npos);
    EXPECT_NE(rt.err_text().find("/? \u00B7 peak "), std::string::npos);
    std::lock_guard lock(state->last_crash_mutex);
    ASSERT_TRUE(state->last_crash);
    EXPECT_EQ(json_member(*state->last_crash, "cause"), "sigkill");
    EXPECT_NE(json_member(*state->last_crash, "memory"), "<absent>");
}

TEST_F(Supervision, ExitDuringShutdownEndsTheTaskWithoutReport) {
    start({TARVIKD_TEST_CHILD, "sleep"});
    ASSERT_TRUE(err_has("child started"));
    // The flag must be set before the signal is sent; otherwise the loop could see the exit first
    // and treat it as a crash.
    state->shutting_down.store(true);
    EXPECT_TRUE(state->signal_child(SIGTERM));
    // The task ends by itself here: after a shutdown exit there is neither a restart nor a cancel.
    ASSERT_TRUE(eventually([this] { return ended.load(); }));
    const auto err = rt.err_text();
    EXPECT_NE(err.find("[tarvikd] child exited during shutdown (signal: 15 (SIGTERM))\n"), std::string::npos);
    EXPECT_EQ(count_of(err, "died unexpectedly"), 0u);
    EXPECT_EQ(count_of(err, "restarting"), 0u);
    EXPECT_EQ(state->child_pid.load(), 0u);
    EXPECT_FALSE(state->child_running.load());
    std::lock_guard lock(state->last_crash_mutex);
    EXPECT_FALSE(state->last_crash);
}

TEST_F(Supervision, CancellingKillsTheRunningChild) {
    start({TARVIKD_TEST_CHILD, "sleep"});
    ASSERT_TRUE(err_has("child started"));
    const pid_t pid = tarvikd::test::last_child_pid(rt.err_text());
    cancel_task();
    // Checked once, without polling: the child has to be gone by the time the cancelled task
    // reports its end.
    EXPECT_TRUE(tarvikd::test::process_gone(pid));
    EXPECT_EQ(count_of(rt.err_text(), "died unexpectedly"), 0u);
}

} // namespace
