/*
 * Checks the readers that turn control-group and process status text into optional numbers, and
 * the watcher that samples them into a history and warns when memory runs high. The reader tests
 * write small files into a temporary folder and point the readers there, so the host's own limits
 * do not matter to them. A missing or unreadable value comes out as nullopt, not as zero. The
 * watcher tests run on a strand: the watcher is created, queried and destroyed there, while the
 * history is shared with the test thread under its mutex.
 */
#include "Config.h"
#include "supervisor/CgroupMemory.h"
#include "supervisor/MemoryWatcher.h"
#include "supervisor/Utf8.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using tarvikd::CgroupFiles;
using tarvikd::test::TempDir;
using U64 = std::optional<std::uint64_t>;
using Text = std::optional<std::string>;

// The "0::" line gives the version-2 folder, and a line naming the controller gives the version-1
// one: "4:memory:/docker/abc" becomes /cg/memory/docker/abc. Controller names are compared whole
// within the comma list, so cpuset does not count as cpu. A missing line, or a path that climbs
// out with "..", leaves the top folder of that hierarchy.
TEST(CgroupFiles, ResolvesTheProcessOwnGroup) {
    struct Case {
        const char* proc;
        const char* v2;
        const char* v1;
        const char* cpu_v1;
    };
    const Case cases[] = {
        {"0::/\n", "/cg", "/cg/memory", "/cg/cpu"},
        {"0::/user.slice/app.scope\n", "/cg/user.slice/app.scope", "/cg/memory", "/cg/cpu"},
        {"4:memory:/docker/abc\n1:cpu:/x\n0::/\n", "/cg", "/cg/memory/docker/abc", "/cg/cpu/x"},
        {"5:cpu,memory,pids:/pod/1\n", "/cg", "/cg/memory/pod/1", "/cg/cpu/pod/1"},
        {"3:cpu,cpuacct:/k8s/p\n", "/cg", "/cg/memory", "/cg/cpu/k8s/p"},
        {"5:cpuset:/other\n", "/cg", "/cg/memory", "/cg/cpu"},
        {"0::/../../outside\n4:memory:/../x\n1:cpu:/../y\n", "/cg", "/cg/memory", "/cg/cpu"},
        {"", "/cg", "/cg/memory", "/cg/cpu"},
    };
    for (const auto& c : cases) {
        const auto files = CgroupFiles::resolve(c.proc, "/cg");
        EXPECT_EQ(files.v2_dir, c.v2) << c.proc;
        EXPECT_EQ(files.v1_dir, c.v1) << c.proc;
        EXPECT_EQ(files.cpu_v1_dir, c.cpu_v1) << c.proc;
    }
}

// A control-group fixture: version-2 and version-1 files written only when given.
struct Group {
    // Declared before files, whose initializer asks it for paths.
    TempDir dir;
    // One version-1 folder serves both the memory and the CPU files, as their names do not clash.
    CgroupFiles files{dir.file("v2"), dir.file("v1"), dir.file("v1")};
    // An entry with empty text still makes a file, which the readers treat differently from no
    // entry at all.
    Group(const std::map<std::string, std::string>& v2, const std::map<std::string, std::string>& v1) {
        std::filesystem::create_directories(files.v2_dir);
        std::filesystem::create_directories(files.v1_dir);
        for (const auto& [name, text] : v2)
            dir.write("v2/" + name, text);
        for (const auto& [name, text] : v1)
            dir.write("v1/" + name, text);
    }
};

// A readable version-2 file decides alone, even when it is empty; version 1 is consulted only if
// that file is absent or not UTF-8. Version-1 values from 2^60 upwards mean no limit, so 2^60 - 1
// is the largest that counts as one. A number too large for 64 bits gives no limit instead of a
// wrapped one.
TEST(CgroupMemory, MemoryLimit) {
    struct Case {
        const char* label;
        Text v2, v1;
        U64 expected;
    };
    const Case cases[] = {
        {"v2 max", "max\n", "1000", std::nullopt},
        {"v2 number", "536870912\n", {}, 536870912},
        {"v2 empty, v1 not consulted", "", "1000", std::nullopt},
        {"v2 not UTF-8 counts as unreadable", "\xFF\xFE", "4096", 4096},
        {"v1 no limit", {}, "9223372036854771712\n", std::nullopt},
        {"v1 exactly 2^60", {}, "1152921504606846976", std::nullopt},
        {"v1 2^60 - 1", {}, "1152921504606846975", 1152921504606846975ull},
        {"plus sign and Unicode space", "\xC2\xA0+2048\xE2\x80\x83\n", {}, 2048},
        {"overflow", "18446744073709551616", {}, std::nullopt},
        {"neither file", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> v2, v1;
        if (c.v2)
            v2["memory.max"] = *c.v2;
        if (c.v1)
            v1["memory.limit_in_bytes"] = *c.v1;
        Group group(v2, v1);
        EXPECT_EQ(tarvikd::read_memory_limit(group.files), c.expected) << c.label;
    }
}

// The key must match whole: oom, oom_group_kill and oom_kill_disable are other counters. A line
// whose value cannot be read is passed over and the search goes on, so "oom_kill x" followed by
// "oom_kill 3" gives 3.
TEST(CgroupMemory, OomKillCount) {
    struct Case {
        const char* label;
        Text v2, v1;
        U64 expected;
    };
    const Case cases[] = {
        {"v2 events", "low 0\nhigh 0\nmax 0\noom 2\noom_kill 1\noom_group_kill 0\n", {}, 1},
        {"v1 control", {}, "oom_kill_disable 0\nunder_oom 0\noom_kill 4\n", 4},
        {"unreadable value skipped", "oom_kill x\noom_kill 3\n", {}, 3},
        {"plus sign", "oom_kill +7\n", {}, 7},
        {"negative alone", "oom_kill -1\n", {}, std::nullopt},
        {"carriage returns", "oom 1\r\noom_kill 5\r\n", {}, 5},
        {"readable v2 without the line hides v1", "oom 0\n", "oom_kill 9\n", std::nullopt},
        {"neither file", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> v2, v1;
        if (c.v2)
            v2["memory.events"] = *c.v2;
        if (c.v1)
            v1["memory.oom_control"] = *c.v1;
        Group group(v2, v1);
        EXPECT_EQ(tarvikd::read_oom_kill_count(group.files), c.expected) << c.label;
    }
}

// Version 2 wins when both files exist, giving 123 and not 456. Surrounding space is ignored, but
// a unit is not: "12 kB" gives no value instead of 12.
TEST(CgroupMemory, UsageFallsBackToVersionOne) {
    Group both({{"memory.current", "123\n"}}, {{"memory.usage_in_bytes", "456\n"}});
    EXPECT_EQ(tarvikd::read_memory_usage(both.files), U64(123));
    Group v1_only({}, {{"memory.usage_in_bytes", " 456\n"}});
    EXPECT_EQ(tarvikd::read_memory_usage(v1_only.files), U64(456));
    Group junk({{"memory.current", "12 kB"}}, {});
    EXPECT_EQ(tarvikd::read_memory_usage(junk.files), std::nullopt);
}

// The limit is quota divided by period, rounded up: 150000 / 100000 is 1.5 and gives 2, and 50000
// / 100000 gives 1, so a small quota does not end as zero cores. Version 1 needs both files, and a
// zero period counts as no limit instead of being divided by.
TEST(CgroupCpu, LimitInWholeCores) {
    struct Case {
        const char* label;
        Text v2, quota, period;
        std::optional<unsigned> expected;
    };
    const Case cases[] = {
        {"v2 no limit", "max 100000\n", {}, {}, std::nullopt},
        {"v2 two cores", "200000 100000\n", {}, {}, 2u},
        {"v2 a core and a half rounds up", "150000 100000\n", {}, {}, 2u},
        {"v2 half a core is one", "50000 100000\n", {}, {}, 1u},
        {"v2 unreadable", "lots\n", {}, {}, std::nullopt},
        {"v2 no limit hides v1", "max 100000\n", "100000\n", "100000\n", std::nullopt},
        {"v1 no limit", {}, "-1\n", "100000\n", std::nullopt},
        {"v1 three cores", {}, "300000\n", "100000\n", 3u},
        {"v1 quota without its period", {}, "300000\n", {}, std::nullopt},
        {"v1 zero period", {}, "300000\n", "0\n", std::nullopt},
        {"neither file", {}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> v2, v1;
        if (c.v2)
            v2["cpu.max"] = *c.v2;
        if (c.quota)
            v1["cpu.cfs_quota_us"] = *c.quota;
        if (c.period)
            v1["cpu.cfs_period_us"] = *c.period;
        Group group(v2, v1);
        EXPECT_EQ(tarvikd::read_cpu_limit_cores(group.files), c.expected) << c.label;
    }
    // The workers' default follows the quota where it is below the cores the process may run on.
    Group unlimited({}, {});
    Group one_core({{"cpu.max", "100000 100000\n"}}, {});
    EXPECT_EQ(tarvikd::usable_cores(one_core.files), 1u);
    // Only a lower bound, because the real count depends on the machine running the test.
    EXPECT_GE(tarvikd::usable_cores(unlimited.files), 1u);
    // This quota is 100000000 / 100000 = 1000 cores. On a machine with fewer, the quota must not
    // raise the count, so both calls agree.
    Group many({{"cpu.max", "100000000 100000\n"}}, {});
    EXPECT_EQ(tarvikd::usable_cores(many.files), tarvikd::usable_cores(unlimited.files));
}

// Megabytes here are units of 1048576 bytes, rounded down, so one byte less prints 0. An absent
// value prints a question mark, which the memory warning relies on.
TEST(CgroupMemory, FormatMb) {
    EXPECT_EQ(tarvikd::format_mb(0), "0");
    EXPECT_EQ(tarvikd::format_mb(1048575), "0");
    EXPECT_EQ(tarvikd::format_mb(1048576), "1");
    EXPECT_EQ(tarvikd::format_mb(536870912), "512");
    EXPECT_EQ(tarvikd::format_mb(std::nullopt), "?");
}

// The VmRSS figure is in units of 1024 bytes: 2048 kB becomes 2097152. VmPeak and RssAnon must not
// be mistaken for it.
TEST(MemoryWatcher, ChildRssFromProcessStatus) {
    struct Case {
        const char* label;
        Text status;
        U64 expected;
    };
    const Case cases[] = {
        {"kibibytes", "Name:\tnode\nVmPeak:\t 9 kB\nVmRSS:\t    2048 kB\nRssAnon: 1 kB\n", 2097152},
        {"first line wins", "VmRSS: 1 kB\nVmRSS: 2 kB\n", 1024},
        {"not a number", "VmRSS:\tlots kB\n", std::nullopt},
        {"no such line", "Name:\tx\n", std::nullopt},
        {"file gone", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir proc;
        // Without a status the folder has no entry for process 42, as after the child has exited.
        if (c.status)
            proc.write("42/status", *c.status);
        EXPECT_EQ(tarvikd::read_child_rss(proc.path, 42), c.expected) << c.label;
    }
}

TEST(MemoryWatcher, WarningThresholdAndInterval) {
    using namespace std::chrono_literals;
    // A fixed time point lets the cases place the last warning exactly, without sleeping.
    const auto t = std::chrono::steady_clock::time_point(1000s);
    using Last = std::optional<std::chrono::steady_clock::time_point>;
    // The last field is when the previous warning was given, with nullopt for none yet. A warning
    // needs a known usage and limit, at least 80 % in use, and 30 seconds or more since the last
    // one. A last time later than the sample counts as too recent.
    struct Case {
        const char* label;
        U64 rss, usage, limit;
        Last last;
        Text expected;
    };
    // Cases that use plain byte counts instead show that the percentage comes from bytes, not from
    // the rounded megabytes: 900 of 1000 bytes prints 0/0 MB but 90%.
    const std::uint64_t mb = 1 << 20;
    const Case cases[] = {
        {"exactly 80 %",
         2 * mb,
         800 * mb,
         1000 * mb,
         {},
         "memory high: child RSS 2 MB, container 800/1000 MB (80%)"},
        {"79.99 %", 2 * mb, 7999, 10000, {}, std::nullopt},
        {"absent RSS shows ?",
         {},
         900 * mb,
         1000 * mb,
         {},
         "memory high: child RSS ? MB, container 900/1000 MB (90%)"},
        {"no limit", 2 * mb, 900 * mb, {}, {}, std::nullopt},
        {"no usage", 2 * mb, {}, 1000 * mb, {}, std::nullopt},
        {"29.9 s after the last", 0, 900, 1000, t - 29900ms, std::nullopt},
        {"30 s after the last", 0, 900, 1000, t - 30s, "memory high: child RSS 0 MB, container 0/0 MB (90%)"},
        {"clock reads earlier", 0, 900, 1000, t + 1s, std::nullopt},
    };
    for (const auto& c : cases) {
        const tarvikd::MemorySample sample{c.rss, c.usage, t};
        EXPECT_EQ(tarvikd::memory_warning(sample, c.limit, c.last), c.expected) << c.label;
    }
}

// Each push drops what is more than 30 seconds older than the new sample, measured by the sample's
// own time and not the clock. At t0 + 31 s the cut is at t0 + 1 s, which leaves the third and
// fourth samples.
TEST(MemoryWatcher, HistoryKeepsThirtySeconds) {
    using namespace std::chrono_literals;
    tarvikd::MemoryHistory history;
    const auto t0 = std::chrono::steady_clock::time_point(100s);
    tarvikd::push_sample(history, {1, 1, t0});
    tarvikd::push_sample(history, {2, 2, t0 + 500ms});
    tarvikd::push_sample(history, {3, 3, t0 + 30s}); // the first is exactly 30 s older: stays
    ASSERT_EQ(history.samples.size(), 3u);
    tarvikd::push_sample(history, {4, 4, t0 + 31s}); // 31 s and 30.5 s older: both go
    ASSERT_EQ(history.samples.size(), 2u);
    EXPECT_EQ(history.samples.front().child_rss, U64(3));
}

// With neither a child RSS nor a group usage to read, the watcher finishes by itself and prints
// nothing.
TEST(MemoryWatcher, EndsAtOnceWhenNothingCanBeRead) {
    tarvikd::test::InProcess rt;
    rt.context.proc_root = rt.dir.file("no-proc");
    rt.start(1);
    auto history = std::make_shared<tarvikd::MemoryHistory>();
    // The watcher must clear this, or the new child's history would begin with another process's
    // memory.
    history->samples.push_back({1, 1, std::chrono::steady_clock::now()}); // a former child's
    auto strand = boost::asio::make_strand(rt.io());
    std::unique_ptr<tarvikd::MemoryWatcher> watcher;
    boost::asio::post(
        strand, [&] { watcher = std::make_unique<tarvikd::MemoryWatcher>(rt.context, history, 1, strand); });
    // The test thread asks through the strand because the watcher pointer has no lock of its own.
    // Waiting on the future is possible only from outside the strand, which would otherwise block
    // the very handler it waits for.
    EXPECT_TRUE(tarvikd::test::eventually([&] {
        std::promise<bool> done;
        boost::asio::post(strand, [&] { done.set_value(watcher && watcher->finished()); });
        return done.get_future().get();
    }));
    {
        std::lock_guard lock(history->mutex);
        EXPECT_TRUE(history->samples.empty());
    }
    EXPECT_EQ(rt.err_text(), "");
    // The watcher is destroyed on its strand, and the test waits for that because the handler
    // refers to local variables that end with this function.
    std::promise<void> released;
    boost::asio::post(strand, [&] {
        watcher.reset();
        released.set_value();
    });
    released.get_future().wait();
}

// A missing child alone does not stop the sampling while the group's usage can be read. 943718400
// of 1048576000 bytes is 900 of 1000 MB, or 90%, which is above the warning threshold.
TEST(MemoryWatcher, SamplesTheGroupWithoutTheChildAndWarns) {
    using namespace std::chrono_literals;
    tarvikd::test::InProcess rt;
    rt.context.proc_root = rt.dir.file("no-proc");
    // A short interval, so that several samples arrive quickly.
    rt.context.tuning.memory_interval = 20ms;
    Group group({{"memory.max", "1048576000\n"}, {"memory.current", "943718400\n"}}, {});
    rt.context.cgroup = group.files;
    rt.start(1);
    auto history = std::make_shared<tarvikd::MemoryHistory>();
    auto strand = boost::asio::make_strand(rt.io());
    std::unique_ptr<tarvikd::MemoryWatcher> watcher;
    boost::asio::post(
        strand, [&] { watcher = std::make_unique<tarvikd::MemoryWatcher>(rt.context, history, 1, strand); });
    ASSERT_TRUE(tarvikd::test::eventually([&] {
        std::lock_guard lock(history->mutex);
        // Several samples are needed to show that the later ones, though just as high, do not
        // repeat the warning.
        return history->samples.size() >= 5;
    }));
    // The watcher is gone before the checks below, so neither the last sample nor the printed text
    // can change under them.
    std::promise<void> cancelled;
    boost::asio::post(strand, [&] {
        watcher.reset();
        cancelled.set_value();
    });
    cancelled.get_future().wait();
    {
        std::lock_guard lock(history->mutex);
        EXPECT_FALSE(history->samples.back().child_rss);
        EXPECT_EQ(history->samples.back().container_usage, U64(943718400));
    }
    // One warning at once, then none for the next 30 seconds.
    EXPECT_EQ(rt.err_text(), "[tarvikd] memory high: child RSS ? MB, container 900/1000 MB (90%)\n");
}

} // namespace
