// The design page's spinner: it turns while shown, and one dropped as it starts leaves no frames
// running.
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/AnimationTicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>

namespace tarvik::settings {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::waitUntil;

// A spinner made and dropped again at once, just as the last other animation stops (a logo whose
// upload ends in the same turn it starts): the animation timer's stop is queued, the spinner starts
// turning behind it, and a call queued before it drops it. Turned by an animator, which stops at
// once when its item leaves the window, the timer was left running with nothing to animate.
TEST(DesignSpinner, OneDroppedAsItStartsLeavesNoFramesRunning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Settings
Item {
    NumberAnimation on x { id: other; running: false; to: 100; duration: 100000 }
    Loader {
        id: loader
        active: false
        sourceComponent: DesignSpinner {}
    }
    function showAndDropTheSpinner() {
        other.stop()
        Qt.callLater(function() { loader.active = false })
        loader.active = true
    }
    Component.onCompleted: other.start()
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    tarvik::testing::AnimationTicks driver;
    ASSERT_TRUE(waitUntil([&] { return driver.ticks > 5; }, 10s)) << "the other animation does not run";

    QMetaObject::invokeMethod(root, "showAndDropTheSpinner");
    const int before = driver.ticks;
    EXPECT_TRUE(waitUntil([&] { return driver.since.elapsed() > 500; }, 5s))
        << "frames go on without end, " << driver.ticks - before << " ticks since";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// It turns while shown and stops when hidden.
TEST(DesignSpinner, TurnsWhileShown) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* spinner = qml.create(u"import QtQuick\nimport Tarvik.Settings\nDesignSpinner {}"_s);
    ASSERT_TRUE(spinner) << qml.errors().toStdString();
    const qreal first = spinner->rotation();
    EXPECT_TRUE(waitUntil([&] { return spinner->rotation() != first; })) << "it does not turn";

    spinner->setVisible(false);
    qml.settle(50ms);
    const qreal stopped = spinner->rotation();
    qml.settle(100ms);
    EXPECT_EQ(spinner->rotation(), stopped) << "it turns while hidden";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::settings
