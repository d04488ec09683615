#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/AnimationTicks.h"
#include "support/qml/QmlHarness.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::waitUntil;

// An indicator made and dropped again at once, just as the last other animation stops: `other`
// stops (the animation timer's stop is queued), the indicator is made and starts fading in (its
// start queued behind that stop), and a call queued before it drops it. With the style's animator
// fade the timer was left running with nothing to animate, a frame asked for after every frame;
// the ticks must come to rest.
TEST(KitBusyIndicator, OneDroppedAsItStartsFadingInLeavesNoFramesRunning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Kit
Item {
    NumberAnimation on x { id: other; running: false; to: 100; duration: 100000 }
    Loader {
        id: loader
        active: false
        sourceComponent: KitBusyIndicator { running: false; Component.onCompleted: running = true }
    }
    function showAndDropTheIndicator() {
        other.stop()
        Qt.callLater(function() { loader.active = false })
        loader.active = true
    }
    Component.onCompleted: other.start()
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    tarvik::testing::AnimationTicks driver;
    ASSERT_TRUE(waitUntil([&] { return driver.ticks > 5; }, 10s)) << "the other animation does not run";

    QMetaObject::invokeMethod(root, "showAndDropTheIndicator");
    const int before = driver.ticks;
    EXPECT_TRUE(waitUntil([&] { return driver.since.elapsed() > 500; }, 5s))
        << "frames go on without end, " << driver.ticks - before << " ticks since";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// It fades in as it starts turning and out as it stops, as the style's own does.
TEST(KitBusyIndicator, FadesInAsItStartsAndOutAsItStops) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* indicator =
        qml.create(u"import QtQuick\nimport Tarvik.Kit\nKitBusyIndicator { running: false }"_s);
    ASSERT_TRUE(indicator) << qml.errors().toStdString();
    auto* turning = indicator->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(turning);
    EXPECT_EQ(turning->opacity(), 0.0);

    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "starting" : "stopping");
        const qreal to = running ? 1.0 : 0.0;
        bool between = false;
        indicator->setProperty("running", running);
        EXPECT_TRUE(waitUntil([&] {
            between = between || (turning->opacity() > 0.0 && turning->opacity() < 1.0);
            return turning->opacity() == to;
        }));
        EXPECT_TRUE(between) << "it does not fade";
        EXPECT_EQ(turning->property("running").toBool(), running);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::kit
