/*
 * Checks how the command line, the environment and the CPU affinity mask become the supervisor's
 * configuration. The tests that call load_config first build a ScopedEnv, because the environment
 * belongs to the whole process and a variable exported by the shell would change the result. The
 * guard has to stay alive until load_config returns. Values that cannot be read are expected to
 * act like unset ones, except where the resulting ports cannot work, which shows in the error
 * field.
 */
#include "Config.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// The whole text must be a decimal number with at most a leading plus. Leading zeros are fine, but
// spaces, a minus or an exponent reject it, and 65536 gives no value instead of wrapping to 0.
TEST(DaemonConfig, ParsesUnsignedSixteenBit) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"3000", 3000},
        {"+80", 80},
        {"007", 7},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::parse_u16(c.text), c.expected) << c.text;
}

// Sets the supervisor's variables for one test and restores what was there before.
class ScopedEnv {
  public:
    // Unsets all five names before applying the given ones, so a variable that is left out or
    // passed as nullopt is really absent. Pass only names from this list, since no others are
    // saved for the destructor.
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
        for (const char* name :
             {"PORT", "TARVIKD_CHILD_PORT", "TARVIKD_DRAIN_SECS", "TARVIKD_GRACE_SECS", "TARVIKD_WORKERS"}) {
            const char* old = std::getenv(name);
            // Copied into a string before unsetenv, as the pointer from getenv need not stay valid
            // after the environment changes.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
    }
    // A variable that was unset is removed again, not set to an empty text, so the two states stay
    // distinct.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Only the first double dash separates: "-- a -- b" runs a with the arguments "--" and "b". Words
// before it do not reach the command, and nothing after it means the fallback.
TEST(DaemonConfig, ChildCommandFollowsTheFirstDoubleDash) {
    const std::vector<std::string> fallback{"bun", "run", "src/index.ts"};
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"tarvikd"}, fallback},
        {{"tarvikd", "--"}, fallback},
        {{"tarvikd", "--", "node", "server.js", "--port", "1"}, {"node", "server.js", "--port", "1"}},
        {{"tarvikd", "verbose", "--", "app"}, {"app"}},
        {{"tarvikd", "--", "release"}, {"release"}},
        {{"tarvikd", "--", "a", "--", "b"}, {"a", "--", "b"}},
    };
    ScopedEnv env({});
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::load_config(c.args).child_command, c.expected) << c.args.size();
}

// Without a readable child port the child gets the port plus one, so 8080 gives 8081 and 0 gives
// 1. A drain of "0" is a real value, not a request for the default of 10.
TEST(DaemonConfig, PortsAndPeriodsFromTheEnvironment) {
    using V = std::optional<std::string>;
    struct Case {
        V port, child_port, drain, grace;
        std::uint16_t expected_port, expected_child;
        long expected_drain, expected_grace;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, 3000, 3001, 10, 25},
        {"8080", {}, {}, {}, 8080, 8081, 10, 25},
        {"8080", "9000", {}, {}, 8080, 9000, 10, 25},
        {"", {}, {}, {}, 3000, 3001, 10, 25},
        {" 8080", {}, {}, {}, 3000, 3001, 10, 25},
        {"8080 ", {}, {}, {}, 3000, 3001, 10, 25},
        {"-1", {}, {}, {}, 3000, 3001, 10, 25},
        {"8e3", {}, {}, {}, 3000, 3001, 10, 25},
        {"65536", {}, {}, {}, 3000, 3001, 10, 25},
        {"3000x", {}, {}, {}, 3000, 3001, 10, 25},
        {"+8080", {}, {}, {}, 8080, 8081, 10, 25},
        {"008080", {}, {}, {}, 8080, 8081, 10, 25},
        {"0", {}, {}, {}, 0, 1, 10, 25},
        {{}, "bad", "0", "x", 3000, 3001, 0, 25},
        {{}, {}, "30", "5", 3000, 3001, 30, 5},
        {"65535", "1", {}, {}, 65535, 1, 10, 25},
    };
    for (const auto& c : cases) {
        // Built anew for each case and destroyed at the end of the pass, so no case sees the
        // variables of the one before.
        ScopedEnv env({{"PORT", c.port},
                       {"TARVIKD_CHILD_PORT", c.child_port},
                       {"TARVIKD_DRAIN_SECS", c.drain},
                       {"TARVIKD_GRACE_SECS", c.grace}});
        const auto config = tarvikd::load_config({"tarvikd"});
        const std::string label = c.port.value_or("<unset>");
        EXPECT_EQ(config.port, c.expected_port) << label;
        EXPECT_EQ(config.child_port, c.expected_child) << label;
        EXPECT_EQ(config.drain.count(), c.expected_drain) << label;
        EXPECT_EQ(config.grace.count(), c.expected_grace) << label;
        EXPECT_TRUE(config.error.empty()) << label;
    }
}

TEST(DaemonConfig, WorkersDefaultToTheUsableCores) {
    // The default follows the affinity mask the daemon is started with, not the machine's cores.
    const unsigned cores = tarvikd::usable_cores();
    ASSERT_GE(cores, 1u);
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU from the current mask, since a fixed number such as 0 may be one this
    // process is not allowed to use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = tarvikd::usable_cores();
    // The mask is put back before the cases below, which compare against the count taken under the
    // full mask.
    ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(pinned, 1u);

    // Zero, text that is not a number and a value above 65535 all fall back to the usable cores.
    const struct {
        std::optional<std::string> value;
        unsigned expected;
    } cases[] = {{{}, cores}, {"0", cores}, {"x", cores}, {"70000", cores}, {"3", 3}, {"+2", 2}};
    for (const auto& c : cases) {
        ScopedEnv env({{"TARVIKD_WORKERS", c.value}});
        EXPECT_EQ(tarvikd::load_config({"tarvikd"}).workers, c.expected) << c.value.value_or("<unset>");
    }
}

TEST(DaemonConfig, HighestPortWithoutChildPortIsRefused) {
    // The default child port would wrap to 0; an unreadable TARVIKD_CHILD_PORT falls back to it too.
    for (const std::optional<std::string>& child :
         {std::optional<std::string>(), std::optional<std::string>("x")}) {
        ScopedEnv env({{"PORT", "65535"}, {"TARVIKD_CHILD_PORT", child}});
        // The refusal comes back as text in the error field, so load_config still returns. With an
        // explicit child port of 1, the same port 65535 is accepted above.
        EXPECT_NE(tarvikd::load_config({"tarvikd"}).error, "") << child.value_or("<unset>");
    }
}

} // namespace
