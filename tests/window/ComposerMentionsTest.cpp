// The scene composer's @-mentions in the program's real window: typing "@" lists the agent and the
// scene's people, the arrow keys and Return or a click put one in.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The scene page's composer field, focused and holding `text` (typing that came before the field
// took the focus is typed again).
QQuickItem* typeIntoComposer(AppWindowDriver& app, const QString& text) {
    QQuickItem* input = app.waitForItem(u"composer.input.textView"_s);
    if (!input)
        return nullptr;
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != text; ++attempt) {
        app.settle(std::chrono::milliseconds(200));
        app.click(input);
        app.key(Qt::Key_A, Qt::ControlModifier);
        app.key(Qt::Key_Backspace);
        app.type(text);
    }
    return input->property("text").toString() == text ? input : nullptr;
}

} // namespace

TEST(AppWindowComposer, TypingAnAtListsTheAgentAndPeopleAndTheArrowKeysPickOne) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* input = typeIntoComposer(app, u"Ask @"_s);
    ASSERT_TRUE(input);
    QQuickItem* list = app.waitForItem(u"composer.mentions"_s);
    ASSERT_TRUE(list) << "typing @ showed no suggestions";
    ASSERT_TRUE(app.waitForItem(u"composer.mention.Tarvik"_s));
    // Grace is a joined member of the scene's world with a GitHub name; Ada has none.
    ASSERT_TRUE(app.waitForItem(u"composer.mention.grace"_s)) << "the scene's people are not offered";

    app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] { return input->property("text").toString() == u"Ask @grace "_s; }))
        << input->property("text").toString().toStdString();
    EXPECT_TRUE(app.waitUntil([&] { return !app.isOnScreen(list); })) << "the list stayed after the pick";
    EXPECT_TRUE(input->hasActiveFocus());

    // Narrowing the mention and clicking a row.
    app.type(u"and @tar"_s);
    QQuickItem* agent = app.waitForItem(u"composer.mention.Tarvik"_s);
    ASSERT_TRUE(agent);
    EXPECT_FALSE(app.findItem(u"composer.mention.grace"_s)) << "the list was not narrowed";
    app.click(agent);
    EXPECT_TRUE(app.waitUntil([&] {
        return input->property("text").toString() == u"Ask @grace and @Tarvik "_s;
    })) << input->property("text").toString().toStdString();
}
