#include "shell/entry/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;
using shell::FramePacer;

// Swaps at the given moments (ms from an origin): the wait asked for after each.
std::vector<double> waitsFor(const std::vector<double>& swapsMs, std::chrono::nanoseconds interval = 16ms) {
    FramePacer pacer(interval);
    const auto origin = FramePacer::Clock::time_point{} + 1h;
    std::vector<double> waits;
    for (double at : swapsMs) {
        const auto now = origin + std::chrono::duration_cast<FramePacer::Clock::duration>(
                                      std::chrono::duration<double, std::milli>(at));
        waits.push_back(std::chrono::duration<double, std::milli>(pacer.swapped(now)).count());
    }
    return waits;
}

// A run of frames drawn faster than the screen shows them is held to its interval: each waits for
// the rest of the interval since the one before was taken as shown (that one's swap and wait).
TEST(FramePacer, AFastRunIsHeldToTheScreensInterval) {
    // Drawn 5 ms after being let go each time.
    EXPECT_EQ(waitsFor({0, 5, 21, 37}), (std::vector<double>{0, 11, 11, 11}));
}

// A frame after a rest (a key stroke, a timer's step), and a frame slower than the interval, are
// never held: pacing adds no delay where the screen would show the frame at once.
TEST(FramePacer, AFrameAfterARestOrASlowFrameIsNotHeld) {
    EXPECT_EQ(waitsFor({0, 50, 100, 130}), (std::vector<double>{0, 0, 0, 0}));
    // A slow frame in a run, then a fast one: only the fast one waits.
    EXPECT_EQ(waitsFor({0, 40, 44}), (std::vector<double>{0, 0, 12}));
}

TEST(FramePacer, TheIntervalIsTheScreensRefreshOrSixtyASecond) {
    struct Case {
        double hertz;
        double intervalMs;
    };
    for (const Case c : {Case{60, 1000.0 / 60}, Case{144, 1000.0 / 144}, Case{0, 1000.0 / 60},
                         Case{-1, 1000.0 / 60}, Case{1, 1000.0 / 60}, Case{1e6, 1000.0 / 60}}) {
        const double ms = std::chrono::duration<double, std::milli>(FramePacer::intervalFor(c.hertz)).count();
        EXPECT_NEAR(ms, c.intervalMs, 1e-3) << c.hertz;
    }
}

} // namespace
} // namespace tarvik::testing
