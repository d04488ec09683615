/*
 * Checks how the death of a supervised child becomes a cause, a status text, a memory line and a
 * JSON report. The first tests call the single functions on literal inputs; the fixture tests at
 * the end run report_death as a whole. Those fill a SupervisorState with stderr bytes and memory
 * samples, pass in a hand-built ChildOutcome, and compare both the console text and the JSON left
 * in last_crash. No child is started here: wait statuses, counters and sample times are written by
 * hand, and the control group is a directory of small files.
 */
#include "supervisor/ChildProcess.h"
#include "supervisor/CrashReport.h"
#include "supervisor/Utf8.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using tarvikd::ChildOutcome;
using tarvikd::MemorySample;
using U64 = std::optional<std::uint64_t>;
using Text = std::optional<std::string>;

const std::string sigkill_why = "SIGKILL not sent by tarvikd \u2014 most likely the kernel OOM killer";

// The verdict "oom" needs a SIGKILL and a kill count that was known before and is higher
// afterwards. So 0 to 1 gives "oom", while 3 to 3, or an unknown start with 1 after, gives only
// "sigkill". The limit merely adds the bracketed text: 536870912 bytes is 512 MB.
TEST(CrashReport, ClassifiesTheDeath) {
    struct Case {
        const char* label;
        bool signaled;
        int signal;
        U64 before, after, limit;
        std::string cause;
        Text why;
    };
    const Case cases[] = {
        {"SIGKILL, count unchanged", true, 9, 3, 3, 512u << 20, "sigkill", sigkill_why},
        {"SIGKILL, no group files", true, 9, {}, {}, {}, "sigkill", sigkill_why},
        {"SIGKILL, count only after", true, 9, {}, 1, {}, "sigkill", sigkill_why},
        {"SIGKILL, count rose, limit", true, 9, 0, 1, 536870912, "oom",
         "OOM-killed by the kernel (container limit 512 MB)"},
        {"SIGKILL, count rose, no limit", true, 9, 0, 2, {}, "oom", "OOM-killed by the kernel"},
        {"SIGSEGV while the count rose", true, 11, 0, 1, {}, "exit", std::nullopt},
        {"SIGTERM from elsewhere", true, 15, {}, {}, {}, "exit", std::nullopt},
        {"exit 0", false, 0, {}, {}, {}, "exit", std::nullopt},
        {"exit code 9 is no signal", false, 9, 0, 1, {}, "exit", std::nullopt},
    };
    for (const auto& c : cases) {
        // The status text is a dummy; the expected results rest on the signal fields, the two
        // counts and the limit.
        ChildOutcome outcome{"x", c.signaled, c.signal, c.before};
        const auto cause = tarvikd::classify_death(outcome, c.after, c.limit);
        EXPECT_EQ(cause.cause, c.cause) << c.label;
        EXPECT_EQ(cause.why, c.why) << c.label;
    }
}

// Raw values use the Linux wait encoding: exit code in the second byte, signal in the low seven
// bits, 0x80 for a core dump. So 3 << 8 is exit code 3, and a plain 9 is a death by signal 9.
TEST(CrashReport, StatusTextOfWaitStatuses) {
    struct Case {
        int raw;
        const char* expected;
    };
    const Case cases[] = {
        {0, "exit status: 0"},
        {3 << 8, "exit status: 3"},
        {9, "signal: 9 (SIGKILL)"},
        {15, "signal: 15 (SIGTERM)"},
        {11 | 0x80, "signal: 11 (SIGSEGV) (core dumped)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::wait_status_text(c.raw), c.expected) << c.raw;
    // 2 is ENOENT, the error behind the "spawn failed" reports of the supervisor loop.
    EXPECT_EQ(tarvikd::os_error_text(2), "No such file or directory (os error 2)");
}

// Ages come from differences between samples, so a fixed base of 100 s keeps the expected texts
// independent of the real clock. The cast is needed because a duration counted in double does not
// convert implicitly to the clock's integer ticks.
MemorySample at(double seconds, U64 rss, U64 usage) {
    return {rss, usage,
            std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(100.0 + seconds)))};
}

TEST(CrashReport, MemorySummary) {
    const std::uint64_t mb = 1 << 20;
    struct Case {
        const char* label;
        std::deque<MemorySample> samples;
        Text expected;
    };
    // Eleven samples from 0 to 5.0 s whose sizes encode their index, so the expected text shows
    // which ones were picked: 16/106 is i = 6, taken at 3.0 s and thus 2.0 s old.
    std::deque<MemorySample> every_half_second;
    for (int i = 0; i <= 10; ++i)
        every_half_second.push_back(at(i * 0.5, (10 + i) * mb, (100 + i) * mb));
    // The peak compares usage, or RSS where usage is unknown. In the tie case the first sample
    // counts 5 MB by usage and the second 5 MB by RSS, and the later one wins, hence "5/?". Sizes
    // are whole megabytes, so one byte prints as 0.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"one sample", {at(0, 2 * mb, 10 * mb)}, "-0.0s 2/10 \u00B7 peak 2/10"},
        {"no readings", {at(0, {}, {})}, "-0.0s ?/? \u00B7 peak ?/?"},
        // Newest at 5.0 s; each chosen sample raises the bar by 2 s: ages 0, 2.0 and 4.0 are chosen.
        {"two seconds apart", every_half_second,
         "-4.0s 12/102 \u00B7 -2.0s 16/106 \u00B7 -0.0s 20/110 \u00B7 peak 20/110"},
        {"peak is the largest usage, not the newest",
         {at(0, 1 * mb, 50 * mb), at(3, 9 * mb, 70 * mb), at(6, 2 * mb, 60 * mb)},
         "-6.0s 1/50 \u00B7 -3.0s 9/70 \u00B7 -0.0s 2/60 \u00B7 peak 9/70"},
        {"peak falls back to RSS, ties go to the newest",
         {at(0, 1 * mb, 5 * mb), at(3, 5 * mb, {}), at(6, {}, {})},
         "-6.0s 1/5 \u00B7 -3.0s 5/? \u00B7 -0.0s ?/? \u00B7 peak 5/?"},
        {"age rounds to the nearest tenth",
         {at(0, 1, 1), at(2.26, 1, 1)},
         "-2.3s 0/0 \u00B7 -0.0s 0/0 \u00B7 peak 0/0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::memory_summary(c.samples), c.expected) << c.label;
}

TEST(CrashReport, StderrTailStartsOnACharacterBoundary) {
    EXPECT_EQ(tarvikd::utf8_tail("short"), "short");
    const std::string exact(4096, 'a');
    EXPECT_EQ(tarvikd::utf8_tail(exact), exact);
    // "€" is three bytes; the cut at length - 4096 lands on its second byte.
    const std::string text = "x\xE2\x82\xAC" + std::string(4094, 'b');
    // The text is 1 + 3 + 4094 = 4098 bytes, so the cut falls at index 2. It moves forward past
    // the rest of the character, which keeps the tail valid and within 4096 bytes, though shorter
    // than that.
    const auto tail = tarvikd::utf8_tail(text);
    EXPECT_EQ(tail, std::string(4094, 'b'));
    EXPECT_TRUE(tarvikd::is_valid_utf8(tail));
}

TEST(CrashReport, LossyDecodingReplacesInvalidSequences) {
    EXPECT_EQ(tarvikd::utf8_lossy("ok \xC3\xA9"), "ok \xC3\xA9");
    // The literals are split because a hex escape swallows every hex digit that follows: "\xFFb"
    // would be read as one escape.
    EXPECT_EQ(tarvikd::utf8_lossy("a\xFF"
                                  "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(tarvikd::utf8_lossy("\xE2\x82"), "\xEF\xBF\xBD"); // truncated: one replacement
    // ED may not be followed by A0, so no valid prefix forms and each of the three bytes is
    // replaced by itself, unlike the truncated sequence above.
    EXPECT_EQ(tarvikd::utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // surrogate
}

TEST(CrashReport, JsonMembersInOrderWithStandardEscapes) {
    tarvikd::CrashReport report;
    report.at = 1700000000;
    report.cause = "exit";
    report.status = "exit status: 1";
    report.stderr_tail = "a\"b\\c/d\n\t\x01\x1f\xC3\xA9";
    EXPECT_EQ(report.to_json(),
              "{\"at\":1700000000,\"cause\":\"exit\",\"memory\":null,\"status\":\"exit status: 1\","
              "\"stderr_tail\":\"a\\\"b\\\\c/d\\n\\t\\u0001\\u001f\xC3\xA9\",\"why\":null}");
    report.memory = "-0.0s 1/2";
    report.why = "w";
    // An empty tail stays an empty string and does not turn into null.
    report.stderr_tail = "";
    EXPECT_EQ(report.to_json(), "{\"at\":1700000000,\"cause\":\"exit\",\"memory\":\"-0.0s 1/2\",\"status\":"
                                "\"exit status: 1\",\"stderr_tail\":\"\",\"why\":\"w\"}");
}

TEST(CrashReport, FlightRecorderKeepsTheLastBytes) {
    tarvikd::SupervisorState state;
    const std::string first(60000, 'a');
    state.record_stderr(first.data(), first.size());
    const std::string second(10000, 'b');
    state.record_stderr(second.data(), second.size());
    // The recorder holds 65536 bytes. Of 60000 + 10000 the oldest 4464 are dropped, so 55536 times
    // 'a' remain before the 10000 times 'b'.
    ASSERT_EQ(state.flight_recorder.size(), 65536u);
    EXPECT_EQ(state.flight_recorder.front(), 'a');
    EXPECT_EQ(std::string(state.flight_recorder.end() - 10000, state.flight_recorder.end()), second);
    const std::string huge(70000, 'c');
    // A single write larger than the whole recorder must keep its own last 65536 bytes and nothing
    // older.
    state.record_stderr(huge.data(), huge.size());
    EXPECT_EQ(std::string(state.flight_recorder.begin(), state.flight_recorder.end()),
              std::string(65536, 'c'));
}

struct DeathReport : ::testing::Test {
    tarvikd::test::InProcess rt;
    tarvikd::SupervisorState state;

    std::string report(const ChildOutcome& outcome) {
        tarvikd::report_death(rt.context, state, outcome);
        std::lock_guard lock(state.last_crash_mutex);
        return state.last_crash.value_or("<none>");
    }
};

TEST_F(DeathReport, NothingRecordedAndNoHistory) {
    const auto json = report({"exit status: 0", false, 0, {}});
    // The search starts at "cause" because the "at" member before it holds a time the test does
    // not fix.
    EXPECT_NE(
        json.find("\"cause\":\"exit\",\"memory\":null,\"status\":\"exit status: 0\",\"stderr_tail\":\"\","
                  "\"why\":null}"),
        std::string::npos)
        << json;
    EXPECT_EQ(rt.err_text(), "[tarvikd] \u2500\u2500 child died unexpectedly: exit status: 0 \u2500\u2500\n"
                             "[tarvikd] flight recorder: (no stderr captured)\n");
}

TEST_F(DeathReport, SigkillWithRecorderAndHistory) {
    const std::string bytes = "boom\xFF\n";
    state.record_stderr(bytes.data(), bytes.size());
    state.memory_history->samples.push_back(at(0, 2 << 20, 10 << 20));
    const auto json = report({"signal: 9 (SIGKILL)", true, 9, {}});
    EXPECT_NE(json.find("\"stderr_tail\":\"boom\xEF\xBF\xBD\\n\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"memory\":\"-0.0s 2/10 \u00B7 peak 2/10\""), std::string::npos) << json;
    // The 8 counts the decoded text: six bytes were recorded, and the one invalid byte grew into a
    // three-byte replacement character.
    EXPECT_EQ(rt.err_text(),
              "[tarvikd] \u2500\u2500 child died unexpectedly: signal: 9 (SIGKILL) \u2014 " + sigkill_why +
                  " \u2500\u2500\n"
                  "[tarvikd] memory before death, child RSS / container MB: -0.0s 2/10 \u00B7 peak 2/10\n"
                  "[tarvikd] flight recorder \u2014 last 8 bytes of stderr:\n"
                  "boom\xEF\xBF\xBD\n\n"
                  "[tarvikd] \u2500\u2500 end flight recorder \u2500\u2500\n");
    // The recorder keeps its bytes until the next spawn empties it.
    EXPECT_EQ(state.flight_recorder.size(), bytes.size());
}

TEST_F(DeathReport, OomKillSeenInTheGroupCounters) {
    rt.dir.write("group/memory.events", "oom 1\noom_kill 1\n");
    rt.dir.write("group/memory.max", "268435456\n");
    // Only the first directory has files. Its count of 1 against the 0 in the outcome makes this
    // an OOM kill, and 268435456 bytes prints as 256 MB.
    rt.context.cgroup = tarvikd::CgroupFiles{rt.dir.file("group"), rt.dir.file("none"), rt.dir.file("none")};
    const auto json = report({"signal: 9 (SIGKILL)", true, 9, U64(0)});
    EXPECT_NE(json.find("\"cause\":\"oom\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"why\":\"OOM-killed by the kernel (container limit 256 MB)\"}"), std::string::npos)
        << json;
}

} // namespace
