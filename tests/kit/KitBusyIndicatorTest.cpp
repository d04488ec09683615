#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/DroppedAsItStarts.h"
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

// An indicator made and dropped again at once, just as the last other animation stops, as it starts
// fading in: with the style's animator fade the animation timer was left running with nothing to
// animate, a frame asked for after every frame.
TEST(KitBusyIndicator, OneDroppedAsItStartsFadingInLeavesNoFramesRunning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    const auto dropped = tarvik::testing::dropAsItStarts(
        qml, u"Tarvik.Kit"_s,
        u"KitBusyIndicator { running: false; Component.onCompleted: running = true }"_s);
    ASSERT_TRUE(dropped.error.isEmpty()) << dropped.error.toStdString();
    EXPECT_EQ(dropped.ticksWithoutEnd, 0) << "frames go on without end";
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
