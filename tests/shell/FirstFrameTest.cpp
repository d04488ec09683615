#include "shell/entry/FirstFrame.h"
#include "support/WaitUntil.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using shell::FirstFrame;

// What waits on the first frame is made once a frame is on screen, and also when no frame ever
// comes (a window never shown, or none given): a window started hidden still gets its pages.
TEST(FirstFrame, ShownOnTheFirstSwapOrAfterItsPatience) {
    struct Case {
        const char* what;
        bool window;
        bool shown;
        int patienceMs;
    };
    const Case cases[] = {
        {"a window shown: its first frame, long before the patience ends", true, true, 600000},
        {"a window never shown: the patience", true, false, 50},
        {"no window: the patience", false, false, 50},
    };
    for (const Case& c : cases) {
        QQuickWindow window;
        window.resize(120, 80);
        FirstFrame watch;
        QSignalSpy changed(&watch, &FirstFrame::shownChanged);
        watch.setPatience(c.patienceMs);
        if (c.window)
            watch.setWindow(&window);
        EXPECT_FALSE(watch.shown()) << c.what;
        if (c.shown)
            window.show();
        EXPECT_TRUE(waitUntil([&] { return watch.shown(); }, 30s)) << c.what;
        EXPECT_EQ(changed.count(), 1) << c.what;
    }
}

} // namespace
} // namespace tarvik::testing
