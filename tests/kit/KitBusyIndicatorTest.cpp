#include "kit/KitFixture.h"
#include "kit/colour/HexColor.h"
#include "kit/colour/Palette.h"
#include "kit/colour/WindowPalette.h"
#include "kit/theme/Theme.h"
#include "support/WaitUntil.h"
#include "support/qml/DroppedAsItStarts.h"
#include "support/qml/QmlHarness.h"

#include <QCoreApplication>
#include <QImage>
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

// In the program's window, whose palette the window palette sets, it turns in a colour that stands
// out from the window's background in either appearance (the palette's "dark" role is the faint
// border colour, in which it could hardly be seen).
TEST(KitBusyIndicator, StandsOutInTheProgramsWindowInEitherAppearance) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    WindowPalette palette;
    palette.setTarget(&qml.window());
    QQuickItem* indicator =
        qml.create(u"import QtQuick\nimport Tarvik.Kit\nKitBusyIndicator { running: true }"_s);
    ASSERT_TRUE(indicator) << qml.errors().toStdString();
    auto* turning = indicator->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(turning);
    const auto luminance = [](const QColor& c) { return relativeLuminance(c.redF(), c.greenF(), c.blueF()); };
    for (const auto appearance : {Theme::Appearance::Light, Theme::Appearance::Dark}) {
        kit.services.theme().setAppearance(appearance);
        const QColor pen = turning->property("pen").value<QColor>();
        const double a = luminance(pen);
        const double b = luminance(kit.services.palette().background());
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 3.0)
            << (appearance == Theme::Appearance::Dark ? "dark" : "light") << " " << pen.name().toStdString();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A small indicator (in a button, beside a line of text, in a row) draws across the size it is
// given: with the style's padding a 16-point one drew a ring of 4 points, which showed as nothing.
TEST(KitBusyIndicator, ASmallOneDrawsAcrossItsSize) {
    kit::testing::KitFixture kit;
    for (const int size : {16, 20, 48}) {
        SCOPED_TRACE(size);
        tarvik::testing::QmlHarness qml(QSize(100, 100));
        QQuickItem* root = qml.create(
            u"import QtQuick\nimport Tarvik.Kit\nRectangle { color: 'white'\n"
            "KitBusyIndicator { x: 10; y: 10; width: %1; height: %1; running: true; color: 'black' } }"_s.arg(
                size));
        ASSERT_TRUE(root) << qml.errors().toStdString();
        auto* turning = root->childItems().value(0)->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(turning);
        ASSERT_TRUE(waitUntil([&] { return turning->opacity() == 1.0; })) << "it never faded in";
        const QImage frame = qml.render();
        const qreal dpr = frame.devicePixelRatio();
        QRect ink;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qGray(frame.pixel(x, y)) < 160)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << "it draws nothing";
        EXPECT_GE(ink.width() / dpr, size * 0.75) << "it draws " << ink.width() / dpr << " across";
        EXPECT_GE(ink.height() / dpr, size * 0.75) << "it draws " << ink.height() / dpr << " high";
        EXPECT_TRUE(QRectF(10, 10, size, size).contains(QRectF(ink.topLeft() / dpr, ink.size() / dpr)));
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::kit
