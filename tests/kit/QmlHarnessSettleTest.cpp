#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace Qt::Literals::StringLiterals;

// A window that is still for a few frames before it changes is not taken for a settled one: the
// picture after settleUntilStill() shows the change, whichever way it comes late.
TEST(QmlHarnessSettle, WaitsForWhatChangesTheWindowLater) {
    struct Case {
        const char* name;
        const char* body; // inside a Rectangle `box` that starts red and must end green
    };
    const Case cases[] = {
        {"a one-shot Timer", "Timer { interval: 150; running: true; onTriggered: box.color = 'green' }"},
        {"an animation that pauses first",
         "SequentialAnimation { running: true; PauseAnimation { duration: 150 }\n"
         "  ColorAnimation { target: box; property: 'color'; to: 'green'; duration: 50 } }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarvik::testing::QmlHarness qml(QSize(40, 40));
        QQuickItem* root = qml.create(u"import QtQuick\nRectangle { id: box; color: 'red'\n"_s +
                                      QString::fromUtf8(c.body) + u"\n}"_s);
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.settleUntilStill(std::chrono::seconds(5));
        EXPECT_EQ(qml.render().pixelColor(20, 20), QColor(u"green"_s));
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
