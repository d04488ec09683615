#include "shell/entry/AnimationTimerGuard.h"
#include "support/WaitUntil.h"
#include "support/qml/AnimationTicks.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik::testing {
namespace {

using shell::AnimationTimerGuard;

// The animations' timer left running with no animation: `a`, the last one running, stops (the
// timer's stop is queued); `b` starts (its start is queued behind that stop) and is stopped by a
// call queued before it started. The queued stop sees the pending start and keeps the timer, and
// the start finds nothing, so a frame is asked for after every frame; unguarded, the ticks go on
// until some other animation runs to its end. With the guard they stop.
TEST(AnimationTimerGuard, AnAnimationTimerLeftRunningEmptyComesToRest) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(import QtQuick
Item {
    NumberAnimation on x { id: a; running: false; to: 100; duration: 100000 }
    NumberAnimation on y { id: b; running: false; to: 100; duration: 100000 }
    function leaveTheTimerRunning() {
        a.stop()
        Qt.callLater(function() { b.stop() })
        b.start()
    }
    Component.onCompleted: a.start()
})"),
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    AnimationTimerGuard guard(&engine);
    // Each tick told to the guard as the window's swap would.
    AnimationTicks driver([&guard] { guard.frameDrawn(); });
    ASSERT_TRUE(waitUntil([&] { return driver.ticks > 5; }, 10s)) << "the animation does not run";

    QMetaObject::invokeMethod(root.get(), "leaveTheTimerRunning");
    const int before = driver.ticks;
    EXPECT_TRUE(waitUntil([&] { return driver.since.elapsed() > 500; }, AnimationTimerGuard::kWatch + 3s))
        << "the timer still ticks without end, " << driver.ticks - before << " ticks since";
}

} // namespace
} // namespace tarvik::testing
