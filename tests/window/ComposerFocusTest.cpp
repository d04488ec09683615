// Where the scene composer's focus goes in the program's real window: a click on a scene in the
// sidebar, or Escape, takes it from the field, and what was typed stays. While the field has it,
// its caret is the composer's own blinking mark, one and the same however often it is focused.

#include "WindowSteps.h"
#include "kit/timing/DotPulse.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

// The field, focused by a click and holding `text` (what it held is typed over; typing that came
// before the field took the focus is typed again).
QQuickItem* focusedWith(AppWindowDriver& app, const QString& text) {
    QQuickItem* input = tarvik::testing::textViewOf(tarvik::testing::sceneBar(app));
    if (!input)
        return nullptr;
    for (int attempt = 0;
         attempt < 3 && !(input->hasActiveFocus() && input->property("text").toString() == text); ++attempt) {
        app.settle(200ms);
        app.click(input);
        if (input->property("text").toString() == text)
            continue;
        app.key(Qt::Key_A, Qt::ControlModifier);
        app.key(Qt::Key_Backspace);
        app.type(text);
    }
    return input->hasActiveFocus() && input->property("text").toString() == text ? input : nullptr;
}

int caretsOf(QQuickItem* input) {
    int count = 0;
    AppWindowDriver::findUnder(input, [&](QQuickItem* i) {
        count += i->objectName() == u"composer.input.caret"_s ? 1 : 0;
        return false;
    });
    return count;
}

QQuickItem* caretOf(QQuickItem* input) {
    return AppWindowDriver::findUnder(
        input, [](QQuickItem* i) { return i->objectName() == u"composer.input.caret"_s; });
}

} // namespace

TEST(AppWindowComposerFocus, AClickOnASceneInTheSidebarOrEscapeTakesTheFocusFromTheComposer) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* input = focusedWith(app, u"Half a thought"_s);
    ASSERT_TRUE(input) << "the composer never took the focus";
    QQuickItem* caret = caretOf(input);
    ASSERT_TRUE(caret) << "the field shows no caret of the composer's own";
    EXPECT_TRUE(caret->isVisible());
    EXPECT_FALSE(input->property("cursorVisible").toBool()) << "the field draws a caret of its own too";

    // A scene in the sidebar: it opens, and the field lets the focus go, caret and all.
    ASSERT_TRUE(app.openScene(u"Research"_s));
    EXPECT_TRUE(app.waitUntil([&] { return !input->hasActiveFocus(); })) << "the composer kept the focus";
    QQuickItem* list = app.waitForItem(u"sidebarSceneList"_s);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hasActiveFocus()) << "the focus is not where the person clicked";

    // Back in the first scene, focused again: Escape lets the focus go and keeps the text.
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    input = focusedWith(app, u"Half a thought"_s);
    ASSERT_TRUE(input);
    caret = caretOf(input);
    ASSERT_TRUE(caret);
    EXPECT_TRUE(caret->isVisible());
    EXPECT_EQ(caretsOf(input), 1) << "a caret is made with every focus";
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !input->hasActiveFocus(); }))
        << "Escape kept the focus in the composer";
    EXPECT_FALSE(caret->isVisible()) << "the caret shows in a field without the focus";
    EXPECT_EQ(input->property("text").toString(), u"Half a thought"_s);
    EXPECT_TRUE(app.isOnScreen(input)) << "Escape did more than take the focus";

    // A click puts it back, the caret with it.
    app.click(input);
    EXPECT_TRUE(app.waitUntil([&] { return input->hasActiveFocus(); }));
    EXPECT_TRUE(caret->isVisible());
    EXPECT_FALSE(input->property("cursorVisible").toBool());
}

// Focused and left alone, the composer's caret blinks in a little window of its own over its place:
// the window draws no frame for a blink. A key typed brings it back to the window, shown.
TEST(AppWindowComposerFocus, AStillWindowDrawsNoFrameForTheCaretsBlink) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* input = focusedWith(app, u"Quiet"_s);
    ASSERT_TRUE(input);
    QQuickItem* caret = caretOf(input);
    ASSERT_TRUE(caret);
    auto* blink = caret->findChild<tarvik::kit::DotPulse*>();
    ASSERT_TRUE(blink);
    ASSERT_TRUE(tarvik::testing::waitForPicturesDrawnAhead(app)) << "the grid never drew its pictures ahead";
    int frames = 0;
    QObject::connect(app.window(), &QQuickWindow::afterAnimating, blink, [&frames] { ++frames; });
    ASSERT_TRUE(app.waitUntil([&] { return blink->drawnApart() && blink->apartWindow(); }, 10s))
        << "the caret of a still window blinks in it";
    EXPECT_TRUE(blink->apartWindow()->geometry().contains(
        caret->mapRectToScene(QRectF(0, 0, caret->width(), caret->height())).toAlignedRect()));
    QTest::qWait(300); // the window's own frame, with the caret left out
    ASSERT_TRUE(blink->drawnApart());
    const int before = frames;
    QSignalSpy levels(blink, &tarvik::kit::DotPulse::levelChanged);
    QTest::qWait(1600); // no frame for a blink in all that time
    EXPECT_TRUE(app.waitUntil([&] { return levels.count() >= 2; })) << "the caret does not blink apart";
    EXPECT_EQ(frames, before) << "the window draws frames for the blink";

    app.type(u"!"_s);
    EXPECT_TRUE(app.waitUntil([&] { return !blink->drawnApart(); })) << "typing leaves the caret apart";
    EXPECT_EQ(blink->level(), 1.0) << "the caret is not shown as a key is typed";
    EXPECT_EQ(input->property("text").toString(), u"Quiet!"_s);
}
