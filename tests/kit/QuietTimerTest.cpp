#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::waitUntil;

// It waits its interval once from each start: `triggered` then comes and `running` turns false. A
// stop before then ends the wait with nothing to come; a new interval starts the wait again.
TEST(QuietTimer, WaitsItsIntervalOnceFromEachStart) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(200, 200));
    QQuickItem* root = qml.create(
        u"import QtQuick\nimport Tarvik.Kit\nItem { property QtObject timer: QuietTimer { interval: 60 } }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* timer = root->property("timer").value<QObject*>();
    ASSERT_TRUE(timer);
    QSignalSpy triggered(timer, SIGNAL(triggered()));

    timer->setProperty("running", true);
    EXPECT_TRUE(timer->property("running").toBool());
    ASSERT_TRUE(waitUntil([&] { return triggered.count() == 1; }));
    EXPECT_FALSE(timer->property("running").toBool()) << "it goes on after its wait";
    qml.settle(150ms);
    EXPECT_EQ(triggered.count(), 1) << "it came again without a start";

    // Stopped before its interval: nothing comes.
    timer->setProperty("running", true);
    qml.settle(20ms);
    timer->setProperty("running", false);
    qml.settle(150ms);
    EXPECT_EQ(triggered.count(), 1) << "a stopped wait still came";

    // A new interval while it waits: the wait starts again with it.
    timer->setProperty("running", true);
    timer->setProperty("interval", 0);
    ASSERT_TRUE(waitUntil([&] { return triggered.count() == 2; }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::kit
