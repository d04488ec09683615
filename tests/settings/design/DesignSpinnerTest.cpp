// The design page's spinner: it turns while shown, and one dropped as it starts leaves no frames
// running.
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/DroppedAsItStarts.h"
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
// upload ends in the turn it starts): turned by an animator, which stops at once when its item
// leaves the window, it left the animation timer running with nothing to animate.
TEST(DesignSpinner, OneDroppedAsItStartsLeavesNoFramesRunning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    const auto dropped = tarvik::testing::dropAsItStarts(qml, u"Tarvik.Settings"_s, u"DesignSpinner {}"_s);
    ASSERT_TRUE(dropped.error.isEmpty()) << dropped.error.toStdString();
    EXPECT_EQ(dropped.ticksWithoutEnd, 0) << "frames go on without end";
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
