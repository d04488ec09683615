// The tarvikd program itself in supervisor mode: signals, drain, grace, restarts and start-up faults.
#include "supervisor/CgroupMemory.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using tarvikd::test::count_of;
using tarvikd::test::DaemonProcess;

// PORT and TARVIKD_CHILD_PORT, each held for the test.
struct Ports {
    // The reservations must stay declared before the numbers, since members are initialised in
    // declaration order and the numbers are read from them.
    tarvikd::test::ReservedPort front, back;
    const std::uint16_t port = front.port(), child = back.port();
};

// Takes the extra variables by value and writes the two ports last, so the reserved ports win over
// any given in the argument.
std::map<std::string, std::string> env_for(const Ports& p, std::map<std::string, std::string> more = {}) {
    more["PORT"] = std::to_string(p.port);
    more["TARVIKD_CHILD_PORT"] = std::to_string(p.child);
    return more;
}

// Yields -1 both when the wait timed out and when the process died by a signal, so neither can
// pass for an expected exit code.
int exit_code(std::optional<int> status) {
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

TEST(SupervisorDaemon, DrainThenGraceKillsAChildThatIgnoresTerm) {
    const Ports p;
    DaemonProcess daemon({"--", TARVIKD_TEST_CHILD, "echo", "--ignore-term"},
                         env_for(p, {{"TARVIKD_DRAIN_SECS", "1"}, {"TARVIKD_GRACE_SECS", "2"}}));
    ASSERT_TRUE(daemon.wait_for_text("echo: listening"));
    EXPECT_NE(daemon.text().find("[tarvikd] listening on :" + std::to_string(p.port) + " -> child on :" +
                                 std::to_string(p.child) + " (" TARVIKD_TEST_CHILD " echo --ignore-term)\n"),
              std::string::npos);
    // Read now, while this child is the last one logged, to check after the shutdown that it is
    // really gone.
    const pid_t child = tarvikd::test::last_child_pid(daemon.text());

    // An open connection holds the drain until its deadline.
    const int held = tarvikd::test::connect_to(p.port);
    ASSERT_GE(held, 0);
    // The echo proves that the connection reaches the child before the signal is sent; a bare
    // connect could still be waiting in the listen queue.
    ASSERT_TRUE(tarvikd::test::send_all(held, "hi"));
    ASSERT_EQ(tarvikd::test::read_exactly(held, 2), "hi");

    const auto t0 = std::chrono::steady_clock::now();
    daemon.signal(SIGTERM);
    ASSERT_TRUE(daemon.wait_for_text("[tarvikd] SIGTERM \u2014 draining\n"));
    daemon.signal(SIGTERM); // a second signal changes nothing
    // No new connection is served once the shutdown has begun.
    const int late = tarvikd::test::connect_to(p.port);
    // Both outcomes are allowed: the connect may be refused, or the kernel may still complete it.
    // In the second case the connection has to end without a byte of echo.
    if (late >= 0) {
        tarvikd::test::send_all(late, "x");
        EXPECT_EQ(tarvikd::test::read_to_end(late), "");
        ::close(late);
    }
    const auto status = daemon.wait_exit(15000ms);
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    ASSERT_TRUE(status) << daemon.text();
    EXPECT_EQ(exit_code(status), 0);
    // Just under the 2 s of grace, which must run out in full because the child ignores SIGTERM.
    EXPECT_GE(elapsed, 1900ms);
    EXPECT_LT(elapsed, 12000ms); // wide: only a wait far beyond the grace period is a fault
    const auto text = daemon.text();
    EXPECT_EQ(count_of(text, "draining"), 1u);
    const auto grace = text.find("[tarvikd] grace expired \u2014 SIGKILL child\n");
    const auto bye = text.find("[tarvikd] bye\n");
    // Both positions are checked first, since a missing "bye" would be npos and satisfy the order
    // check below on its own.
    EXPECT_NE(grace, std::string::npos) << text;
    EXPECT_NE(bye, std::string::npos) << text;
    EXPECT_LT(grace, bye);
    // A child killed by the shutdown itself must not be reported as a crash.
    EXPECT_EQ(count_of(text, "died unexpectedly"), 0u);
    EXPECT_TRUE(tarvikd::test::eventually([&] { return tarvikd::test::process_gone(child); }));
    // The held connection is closed when the daemon goes.
    EXPECT_EQ(tarvikd::test::read_to_end(held), "");
    ::close(held);
}

TEST(SupervisorDaemon, SigintWithoutConnectionsStopsTheChildAtOnce) {
    const Ports p;
    DaemonProcess daemon({"--", TARVIKD_TEST_CHILD, "echo"}, env_for(p, {{"TARVIKD_GRACE_SECS", "60"}}));
    ASSERT_TRUE(daemon.wait_for_text("echo: listening"));
    const auto t0 = std::chrono::steady_clock::now();
    daemon.signal(SIGINT);
    // The limit is half of the 60 s grace period, so a daemon that sat out the grace period would
    // fail here.
    const auto status = daemon.wait_exit(30000ms);
    ASSERT_TRUE(status) << daemon.text();
    EXPECT_EQ(exit_code(status), 0);
    // Far inside the grace period: the child's exit ended the wait, not the deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 30000ms);
    const auto text = daemon.text();
    // The daemon got SIGINT, yet the child dies of SIGTERM: the child is stopped with SIGTERM
    // whichever of the two signals began the shutdown.
    EXPECT_NE(
        text.find("[tarvikd] SIGINT \u2014 draining\n[tarvikd] child exited during shutdown (signal: 15 "
                  "(SIGTERM))\n[tarvikd] bye\n"),
        std::string::npos)
        << text;
}

TEST(SupervisorDaemon, ClientIsHeldAcrossAChildRestart) {
    const Ports p;
    DaemonProcess daemon({"--", TARVIKD_TEST_CHILD, "echo"}, env_for(p, {{"TARVIKD_GRACE_SECS", "2"}}));
    ASSERT_TRUE(daemon.wait_for_text("echo: listening"));
    const int before = tarvikd::test::connect_to(p.port);
    ASSERT_GE(before, 0);
    ASSERT_TRUE(tarvikd::test::send_all(before, "one"));
    ASSERT_EQ(tarvikd::test::read_exactly(before, 3), "one");

    ::kill(tarvikd::test::last_child_pid(daemon.text()), SIGKILL);
    // The first quick death raises the restart count from 0 to 1, which makes the delay 400 ms.
    // The next connection is meant to arrive in that gap.
    ASSERT_TRUE(daemon.wait_for_text("restarting child in 400ms"));
    // The old connection ends with its child; a new one waits for the restarted child.
    EXPECT_EQ(tarvikd::test::read_to_end(before), "");
    ::close(before);
    // The front port belongs to the daemon and not to the child, so connecting works while no
    // child runs, and the bytes sent wait for the next one.
    const int during = tarvikd::test::connect_to(p.port);
    ASSERT_GE(during, 0);
    ASSERT_TRUE(tarvikd::test::send_all(during, "two"));
    EXPECT_EQ(tarvikd::test::read_exactly(during, 3), "two");
    // Two starts show that the echo came from a second child.
    EXPECT_EQ(count_of(daemon.text(), "child started"), 2u);
    ::close(during);
    daemon.signal(SIGTERM);
    EXPECT_EQ(exit_code(daemon.wait_exit(4000ms)), 0);
}

TEST(SupervisorDaemon, StartUpFaultsExitWith101BeforeAnyChild) {
    // The port is taken by another listener.
    const int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is left at 0, so the kernel picks a free one at bind and getsockname reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&addr), &len);
    const auto busy = std::to_string(ntohs(addr.sin_port));

    struct Case {
        const char* label;
        std::map<std::string, std::string> env;
        std::string message;
    };
    // Neither case sets TARVIKD_CHILD_PORT, so the daemon has to derive it from PORT. With 65535,
    // the highest port number, it cannot.
    const Case cases[] = {
        {"port in use", {{"PORT", busy}}, "[tarvikd] cannot bind :" + busy + ": Address already in use"},
        {"no default child port", {{"PORT", "65535"}}, "[tarvikd] PORT 65535 leaves no default child port"},
    };
    for (const auto& c : cases) {
        DaemonProcess daemon({"--", TARVIKD_TEST_CHILD, "echo"}, c.env);
        EXPECT_EQ(exit_code(daemon.wait_exit(4000ms)), 101) << c.label;
        const auto text = daemon.text();
        // rfind from position 0 is a prefix test: the fault has to be the very first output.
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.label << ": " << text;
        EXPECT_EQ(count_of(text, "child started"), 0u) << c.label;
    }
    ::close(taken);
}

TEST(SupervisorDaemon, RuntimeThatCannotBeBuiltIsFatal) {
    // Thread stacks of 1 GiB in an address space of 1 GiB: no thread can start, so neither the
    // console nor the runtime's workers can be built. The daemon names the fault and exits 101
    // instead of ending on an uncaught exception.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs far more address space than the limit leaves";
#endif
    if (!std::filesystem::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "prlimit is not installed";
    const Ports p;
    // prlimit sets the limits on itself and then executes the daemon in the same process, so the
    // exit status read below is the daemon's own.
    DaemonProcess daemon(
        {"--stack=1073741824", "--as=1073741824", TARVIKD_BINARY, "--", TARVIKD_TEST_CHILD, "echo"},
        env_for(p), "/usr/bin/prlimit");
    const auto status = daemon.wait_exit(10000ms);
    const auto text = daemon.text();
    EXPECT_EQ(exit_code(status), 101) << text;
    // The whole output is compared, so any additional line fails the test. The reason is the text
    // of EAGAIN, the error a thread creation returns when it lacks resources.
    EXPECT_EQ(text, "Failed building the Runtime: Resource temporarily unavailable\n");
}

// A memory group of our own under the test's own group, removed again at the end.
class MemoryGroup {
  public:
    // Tries version 2 first and version 1 only if that left no group. The process id in the name
    // keeps test runs at the same time apart.
    MemoryGroup(std::uint64_t limit) {
        const auto files = tarvikd::CgroupFiles::self();
        const std::string name = "/tarvikd-test-" + std::to_string(::getpid());
        // Either file marks a version 2 group: the root group has no memory.max but does have
        // cgroup.subtree_control.
        if (::access((files.v2_dir + "/memory.max").c_str(), F_OK) == 0 ||
            ::access((files.v2_dir + "/cgroup.subtree_control").c_str(), F_OK) == 0) {
            try_make(files.v2_dir + name, "memory.max", limit);
        }
        if (dir_.empty() && ::access((files.v1_dir + "/memory.limit_in_bytes").c_str(), F_OK) == 0)
            try_make(files.v1_dir + name, "memory.limit_in_bytes", limit);
    }
    ~MemoryGroup() {
        // The kernel refuses to remove a group while a process is still in it, so the removal is
        // retried for up to 3 s. A directory that is already gone counts as success.
        if (!dir_.empty())
            tarvikd::test::eventually([&] { return ::rmdir(dir_.c_str()) == 0 || errno == ENOENT; }, 3000ms);
    }
    bool usable() const { return !dir_.empty(); }
    std::string procs() const { return dir_ + "/cgroup.procs"; }

  private:
    // Sets dir_ only when the limit has really taken hold. Otherwise dir_ stays empty, usable() is
    // false and the test is skipped.
    void try_make(const std::string& dir, const char* limit_file, std::uint64_t limit) {
        if (::mkdir(dir.c_str(), 0755) != 0)
            return;
        std::ofstream(dir + "/" + limit_file) << limit;
        // A failed stream write goes unnoticed, so the limit is read back. The temporary stream
        // above is closed by then, and 64 MB, or 67108864, is a whole number of pages and is not
        // rounded by the kernel.
        if (tarvikd::test::slurp(dir + "/" + limit_file).find(std::to_string(limit)) == std::string::npos) {
            ::rmdir(dir.c_str());
            return;
        }
        // Version 1 limits memory plus swap separately; without this the child could move into
        // swap instead of being killed. It is written second because it may not be lower than the
        // memory limit.
        if (::access((dir + "/memory.memsw.limit_in_bytes").c_str(), F_OK) == 0)
            std::ofstream(dir + "/memory.memsw.limit_in_bytes") << limit;
        dir_ = dir;
    }
    std::string dir_;
};

TEST(SupervisorDaemon, RealOutOfMemoryKillIsClassifiedAsSuch) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create a memory control group";
    // Declared outside the inner block so that the daemon is destroyed first; the group can only
    // be removed once it is empty.
    MemoryGroup group(64u << 20);
    if (!group.usable())
        GTEST_SKIP() << "no writable memory control group (version 1 or 2) on this machine";
    const Ports p;
    {
        // The daemon joins the group before it starts, so it and its child share the limit.
        const std::string script =
            "echo $$ > " + group.procs() + " && exec " TARVIKD_BINARY " -- " TARVIKD_TEST_CHILD " hog";
        // exec replaces the shell and keeps its process id, so the id written to the group is the
        // daemon's, and the signal below reaches the daemon directly.
        DaemonProcess daemon({"-c", script}, env_for(p, {{"TARVIKD_GRACE_SECS", "1"}}), "/bin/sh");
        ASSERT_TRUE(daemon.wait_for_text("died unexpectedly", 10000ms)) << daemon.text();
        const auto text = daemon.text();
        EXPECT_NE(text.find("child died unexpectedly: signal: 9 (SIGKILL) \u2014 OOM-killed by the kernel "
                            "(container limit 64 MB) \u2500\u2500"),
                  std::string::npos)
            << text;
        // By now the daemon may be waiting to restart the child or already running the next one;
        // it has to stop cleanly in both cases.
        daemon.signal(SIGTERM);
        EXPECT_EQ(exit_code(daemon.wait_exit(4000ms)), 0);
    }
}

} // namespace
