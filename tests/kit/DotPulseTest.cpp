// A pulsing mark: its fade, and its drawing apart from a still window. While the window shows
// nothing else new, the mark is drawn in a little window of its own over its place, the window
// itself draws no frame for it, and what the little window shows is what the window would show;
// anything else the window draws (the mark moved, something laid over it) puts the mark back in it.

#include "kit/timing/DotPulse.h"
#include "KitFixture.h"
#include "Pictures.h"
#include "kit/timing/PulseLayer.h"
#include "support/qml/QmlHarness.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using tarvik::kit::DotPulse;
using tarvik::kit::DotWindow;
using tarvik::kit::testing::largestDifference;

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A card on a ground, a dot on it that pulses, and a panel that can be laid over the dot.
constexpr auto kScene = R"(
import QtQuick
import Tarvik.Kit
Rectangle {
    color: "#f4f2ee"
    property alias dot: dot
    property alias pulse: pulse
    property alias cover: cover
    property alias card: card
    property alias clock: clock
    Rectangle {
        id: card
        x: 120; y: 90; width: 220; height: 120; radius: 12
        color: "#e2ddd3"
        Rectangle { id: dot; x: 20.5; y: 40; width: 6; height: 6; radius: 3; color: "#2a6df4" }
        Text { x: 34; y: 34; text: "Running"; color: "#555" }
    }
    Text { id: clock; x: 20; y: 280; text: "09:00" }
    Rectangle { id: cover; visible: false; x: 100; y: 150; width: 120; height: 60; color: "#ffffff" }
    DotPulse { id: pulse; target: dot; running: true }
}
)";

struct PulseScene {
    PulseScene()
        : qml(QSize(480, 320)) {
        root = qml.create(QString::fromUtf8(kScene));
        if (!root)
            return;
        dot = root->property("dot").value<QQuickItem*>();
        pulse = qobject_cast<DotPulse*>(root->property("pulse").value<QObject*>());
        cover = root->property("cover").value<QQuickItem*>();
        card = root->property("card").value<QQuickItem*>();
        clock = root->property("clock").value<QQuickItem*>();
        QObject::connect(&qml.window(), &QQuickWindow::afterAnimating, [this] { ++frames; });
    }
    QRect dotPlace() const {
        return dot->mapRectToScene(QRectF(0, 0, dot->width(), dot->height())).toAlignedRect();
    }

    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root = nullptr;
    QQuickItem* dot = nullptr;
    DotPulse* pulse = nullptr;
    QQuickItem* cover = nullptr;
    QQuickItem* card = nullptr;
    QQuickItem* clock = nullptr;
    int frames = 0;
};

} // namespace

TEST(DotPulse, FadesDownAndBackInEasedStepsNoneLargerThanTheFadesMiddle) {
    struct Case {
        qint64 ms;
        double look;
    } cases[] = {{0, 1}, {500, 0.7}, {1000, 0.4}, {1500, 0.7}, {2000, 1}, {250, 1 - 0.6 * 0.125}};
    for (const auto& c : cases)
        EXPECT_NEAR(DotPulse::lookAt(c.ms), c.look, 1e-9) << c.ms;

    // Two whole periods of looks, 20 a second, as a mark would take them.
    double shown = 1;
    double previous = 1;
    double lowest = 1;
    double highestAfterLow = 0;
    int steps = 0;
    int looks = 0;
    for (qint64 ms = DotPulse::kInterval; ms <= 4000; ms += DotPulse::kInterval, ++looks) {
        const double look = DotPulse::lookAt(ms);
        if (DotPulse::takes(look, previous, shown) && look != shown) {
            EXPECT_LE(std::abs(look - shown), DotPulse::kStep + 1e-9) << "at " << ms << " ms";
            shown = look;
            ++steps;
        }
        previous = look;
        lowest = std::min(lowest, shown);
        if (lowest < 0.41)
            highestAfterLow = std::max(highestAfterLow, shown);
    }
    EXPECT_LT(lowest, 0.405) << "the turn at the bottom is not shown";
    EXPECT_GT(highestAfterLow, 0.995) << "the turn at the top is not shown";
    EXPECT_LT(steps, looks * 3 / 4) << "every look is drawn";
}

TEST(DotPulse, AStillWindowDrawsNoFrameForItsDotWhichPulsesApartAndShowsWhatTheWindowWould) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    ASSERT_TRUE(s.pulse && s.dot && s.cover);
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart(); }))
        << "the still window's dot is never drawn apart";
    QWindow* apart = s.pulse->apartWindow();
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->parent(), &s.qml.window());
    EXPECT_TRUE(apart->isVisible());
    EXPECT_TRUE(apart->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(apart->geometry().contains(s.dotPlace())) << "it does not lie over the dot";
    EXPECT_LE(apart->width(), s.dot->width() + 4) << "it covers more than the dot";
    EXPECT_EQ(s.dot->opacity(), 0.0) << "the window still draws the dot beneath";

    // The dot keeps pulsing, and the window draws nothing for it once it has left it out.
    QTest::qWait(300);
    ASSERT_TRUE(s.pulse->drawnApart()) << "the window's frame that leaves the dot out puts it back";
    const int framesBefore = s.frames;
    QSignalSpy levels(s.pulse, &DotPulse::levelChanged);
    QTest::qWait(700);
    EXPECT_GE(levels.count(), 5) << "the dot stops pulsing apart";
    EXPECT_EQ(s.frames, framesBefore) << "the window draws frames for the pulse";
    EXPECT_TRUE(s.pulse->drawnApart());

    // Stopped, it is back in the window at full opacity.
    s.pulse->setProperty("running", false);
    EXPECT_FALSE(s.pulse->drawnApart());
    EXPECT_FALSE(s.pulse->apartWindow());
    EXPECT_EQ(s.dot->opacity(), 1.0);
    EXPECT_EQ(s.pulse->level(), 1.0);
}

TEST(DotPulse, WhatTheDotsWindowShowsIsWhatTheWindowDrawsAtEachLevel) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    s.pulse->setProperty("running", false);
    const QRect place = s.dotPlace().adjusted(-1, -1, 1, 1);
    s.dot->setOpacity(1);
    const QImage over = s.qml.render().copy(place);
    s.dot->setOpacity(0);
    const QImage under = s.qml.render().copy(place);
    ASSERT_NE(over, under);
    for (const double level : {0.4, 0.55, 0.7, 0.94, 1.0}) {
        s.dot->setOpacity(level);
        const QImage drawn = s.qml.render().copy(place);
        const DotWindow apart(&s.qml.window(), place, under, over, level);
        EXPECT_LE(largestDifference(apart.shown(), drawn), 1) << "at " << level;
    }
}

TEST(DotPulse, AnythingElseTheWindowDrawsPutsTheDotBackAndItGoesApartAgainWhereItNowIs) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart(); }));

    // Moved (the card scrolled), the dot is drawn in the window, pulsing, while the window moves.
    s.card->setY(s.card->y() + 37);
    ASSERT_TRUE(waitFor([&] { return !s.pulse->drawnApart(); })) << "the dot stays apart where it was";
    EXPECT_FALSE(s.pulse->apartWindow());
    EXPECT_EQ(s.dot->opacity(), s.pulse->level()) << "the window does not show the dot at its level";
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart(); })) << "it is never apart again";
    ASSERT_TRUE(s.pulse->apartWindow());
    EXPECT_TRUE(s.pulse->apartWindow()->geometry().contains(s.dotPlace())) << "apart where it was before";

    // Covered by a panel, it comes back to the window; apart again it needs no window, since none of
    // it shows, and the window still draws nothing for it.
    s.cover->setVisible(true);
    ASSERT_TRUE(waitFor([&] { return !s.pulse->drawnApart(); })) << "a panel laid over it leaves it apart";
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart(); }));
    EXPECT_FALSE(s.pulse->apartWindow()) << "a window for a covered dot would show over the panel";
    QTest::qWait(300);
    ASSERT_TRUE(s.pulse->drawnApart());
    const int framesBefore = s.frames;
    QTest::qWait(300);
    EXPECT_EQ(s.frames, framesBefore);

    // Uncovered, it shows apart again.
    s.cover->setVisible(false);
    ASSERT_TRUE(waitFor([&] { return !s.pulse->drawnApart(); }));
    ASSERT_TRUE(waitFor([&] { return s.pulse->apartWindow() != nullptr; }));
}

// A caret blinking or a clock ticking elsewhere makes a frame now and then: the dot stays apart, and
// also goes apart while they go on.
TEST(DotPulse, AFrameOnItsOwnElsewhereLeavesTheDotApart) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    int tick = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { s.clock->setProperty("text", QStringLiteral("09:%1").arg(++tick)); });
    ticks.start(500);
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart() && s.pulse->apartWindow(); }))
        << "a clock ticking elsewhere keeps the dot in the window";
    QSignalSpy turns(s.pulse, &DotPulse::drawnApartChanged);
    const int framesBefore = s.frames;
    QTest::qWait(1600);
    EXPECT_GE(s.frames - framesBefore, 3) << "the clock does not tick";
    EXPECT_TRUE(turns.isEmpty()) << "a tick of the clock puts the dot back";
    EXPECT_TRUE(s.pulse->apartWindow());

    // A tick that covers the dot puts it back, though: its place is looked at again. (The panel lies
    // below the dot until it is moved over it.)
    ticks.stop();
    s.cover->setY(s.dotPlace().top() - 10);
    ASSERT_TRUE(s.cover->mapRectToScene(QRectF(0, 0, s.cover->width(), s.cover->height()))
                    .contains(QRectF(s.dotPlace())));
    s.cover->setVisible(true);
    EXPECT_TRUE(waitFor([&] { return !s.pulse->drawnApart(); }));
}

// Given another mark while it runs, the pulse leaves the first at rest and goes apart with the new one.
TEST(DotPulse, ANewMarkPulsesApartAndTheOldOneRests) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart(); }));
    QQmlComponent component(&s.qml.engine());
    component.setData(R"(import QtQuick
Rectangle { x: 60.5; y: 80; width: 6; height: 6; radius: 3; color: "#d03030" })",
                      QUrl());
    auto* other = qobject_cast<QQuickItem*>(component.create());
    ASSERT_TRUE(other) << component.errorString().toStdString();
    other->setParentItem(s.card);
    s.pulse->setTarget(other);
    EXPECT_EQ(s.dot->opacity(), 1.0) << "the old mark is left part way through its fade";
    ASSERT_TRUE(waitFor([&] { return s.pulse->drawnApart() && s.pulse->apartWindow(); }))
        << "the new mark never goes apart";
    const QRect place = other->mapRectToScene(QRectF(0, 0, other->width(), other->height())).toAlignedRect();
    EXPECT_TRUE(s.pulse->apartWindow()->geometry().contains(place));
    EXPECT_EQ(other->opacity(), 0.0);
    EXPECT_EQ(s.dot->opacity(), 1.0);
    s.pulse->setProperty("running", false);
    EXPECT_EQ(other->opacity(), 1.0);
    delete other;
}

TEST(DotPulse, TheDotOfAPictureTakerIsAlwaysDrawnInTheWindow) {
    tarvik::kit::PulseLayer::setDrawingApart(false);
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    QSignalSpy levels(s.pulse, &DotPulse::levelChanged);
    QTest::qWait(1500);
    tarvik::kit::PulseLayer::setDrawingApart(true);
    EXPECT_FALSE(s.pulse->drawnApart());
    EXPECT_GE(levels.count(), 10);
    EXPECT_EQ(s.dot->opacity(), s.pulse->level());
}

// A caret's blink: shown and hidden in turn by halves of the flash time, apart from a still window
// like a dot (the window draws no frame for a blink), and shown afresh when restarted.
TEST(DotPulse, ABlinkingCaretTurnsOnAndOffApartFromAStillWindowAndRestartsShown) {
    PulseScene s;
    ASSERT_TRUE(s.root) << s.qml.errors().toStdString();
    s.pulse->setProperty("running", false);
    QQmlComponent component(&s.qml.engine());
    component.setData(R"(import QtQuick
Rectangle { x: 60; y: 40; width: 1; height: 18; color: "#202020" })",
                      QUrl());
    auto* caret = qobject_cast<QQuickItem*>(component.create());
    ASSERT_TRUE(caret) << component.errorString().toStdString();
    caret->setParentItem(s.card);
    DotPulse blink;
    blink.setBlinking(true);
    blink.setTarget(caret);
    QSignalSpy levels(&blink, &DotPulse::levelChanged);
    blink.setRunning(true);
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GE(flash, 2);
    ASSERT_TRUE(waitFor([&] { return levels.count() >= 2; }, 4 * flash));
    EXPECT_TRUE(blink.level() == 0.0 || blink.level() == 1.0) << "a caret fades";

    ASSERT_TRUE(waitFor([&] { return blink.drawnApart() && blink.apartWindow(); }))
        << "the still window's caret is never drawn apart";
    EXPECT_EQ(caret->opacity(), 0.0) << "the window still draws the caret";
    QTest::qWait(300);
    ASSERT_TRUE(blink.drawnApart());
    const int framesBefore = s.frames;
    levels.clear();
    QTest::qWait(2 * flash);
    EXPECT_GE(levels.count(), 3) << "the caret stops blinking apart";
    EXPECT_EQ(s.frames, framesBefore) << "the window draws frames for the blink";

    // Restarted (a key typed), it shows at once; stopped, it is back in the window, shown.
    ASSERT_TRUE(waitFor([&] { return blink.level() == 0.0; }, 2 * flash));
    blink.restart();
    EXPECT_EQ(blink.level(), 1.0);
    blink.setRunning(false);
    EXPECT_FALSE(blink.drawnApart());
    EXPECT_EQ(caret->opacity(), 1.0);
    delete caret;
}
