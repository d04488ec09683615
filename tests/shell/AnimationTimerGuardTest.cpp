#include "shell/entry/AnimationTimerGuard.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik::testing {
namespace {

using shell::AnimationTimerGuard;

// Counts the ticks of the animations' driver, each standing for a frame the window is asked for,
// and tells the guard of each as the window's swap would.
class DriverTicks : public QObject {
  public:
    explicit DriverTicks(AnimationTimerGuard* guard)
        : m_guard(guard) {
        since.start();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer &&
            QByteArray(watched->metaObject()->className()).contains("AnimationDriver")) {
            ++ticks;
            since.restart();
            if (m_guard)
                m_guard->frameDrawn();
        }
        return false;
    }
    int ticks = 0;
    QElapsedTimer since;

  private:
    AnimationTimerGuard* m_guard;
};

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
    DriverTicks driver(&guard);
    QCoreApplication::instance()->installEventFilter(&driver);
    ASSERT_TRUE(waitUntil([&] { return driver.ticks > 5; }, 10s)) << "the animation does not run";

    QMetaObject::invokeMethod(root.get(), "leaveTheTimerRunning");
    const int before = driver.ticks;
    EXPECT_TRUE(waitUntil([&] { return driver.since.elapsed() > 500; }, AnimationTimerGuard::kWatch + 3s))
        << "the timer still ticks without end, " << driver.ticks - before << " ticks since";
    QCoreApplication::instance()->removeEventFilter(&driver);
}

} // namespace
} // namespace tarvik::testing
