// The menu bar is part of the window the pointer rule covers, in the real window: a press on it
// while a sheet or a menu is open only closes what a click beside it closes, and opens no menu of
// the bar.

#include "AppWindowDriver.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

// Moves the pointer onto the title, as a hand does before it clicks, and clicks it.
void clickTitle(AppWindowDriver& app, QQuickItem* title) {
    const QPoint at = app.centerOf(title).toPoint();
    app.pointAt(at);
    QTest::mouseMove(app.window(), at - QPoint(6, 0));
    QTest::mouseMove(app.window(), at);
    app.settle(std::chrono::milliseconds(100));
    app.click(title);
}

QQuickItem* barTitle(AppWindowDriver& app, const QString& text) {
    QQuickItem* title = app.waitForItem([text](QQuickItem* i) {
        return i->inherits("QQuickMenuBarItem") && i->property("text").toString() == text;
    });
    return title && app.waitUntilStill(title) ? title : nullptr;
}

bool openCatalogue(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s) || !app.waitForTile(u"a-launch-notes"_s))
        return false;
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    if (!plus)
        return false;
    app.click(plus);
    QQuickItem* tile = app.waitForItem(u"tile_markets"_s);
    return tile && app.waitUntilStill(tile);
}

} // namespace

// The New Scene sheet closes by Escape and its own buttons only: a press on "Help" leaves it open
// and opens no menu.
TEST(AppWindowMenuBarUnderSheets, APressOnTheMenuBarLeavesASheetOpenAndOpensNoMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* plus = app.waitForItem(u"newSceneButton"_s);
    ASSERT_TRUE(plus && app.waitUntilStill(plus));
    app.click(plus);
    ASSERT_TRUE(app.waitForShown(u"sceneNameField"_s)) << "the New Scene sheet did not open";
    app.settle(300ms);
    for (const QString& title : {u"Help"_s, u"Compose"_s, u"File"_s}) {
        SCOPED_TRACE(title.toStdString());
        QQuickItem* item = barTitle(app, title);
        ASSERT_TRUE(item);
        clickTitle(app, item);
        app.settle(300ms);
        EXPECT_TRUE(app.shownMenus().isEmpty()) << "the bar opened its menu through the sheet";
        EXPECT_TRUE(app.findItem(u"sceneNameField"_s)) << "the sheet closed";
    }
}

// The scene's settings close by a click beside them: a press on "Compose" closes them and opens
// nothing.
TEST(AppWindowMenuBarUnderSheets, APressOnTheMenuBarBesideTheSettingsOnlyClosesThem) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* gear =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    ASSERT_TRUE(gear && app.waitUntilStill(gear));
    app.click(gear);
    ASSERT_TRUE(app.waitForShown(u"sceneNameField"_s));
    app.settle(300ms);
    QQuickItem* compose = barTitle(app, u"Compose"_s);
    ASSERT_TRUE(compose);
    clickTitle(app, compose);
    app.settle(300ms);
    EXPECT_TRUE(app.shownMenus().isEmpty()) << "the bar opened its menu through the sheet";
}

// A tile's menu over the add-to-scene sheet: a press on "File" closes the menu, opens no other and
// leaves the sheet open.
TEST(AppWindowMenuBarUnderSheets, APressOnTheMenuBarOnlyClosesAMenuOverASheet) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    QQuickItem* tile = app.waitForItem(u"tile_markets"_s);
    ASSERT_TRUE(app.rightClick(tile));
    if (!app.waitUntil([&] { return !app.shownMenus().isEmpty(); }, 3s)) {
        // A catalogue tile without a menu of its own: a provider row's menu stands in.
        app.click(tile);
        QQuickItem* row = app.waitForItem(u"itemRow_mkt-beta"_s);
        QQuickItem* stack = app.waitForItem(u"browserStack"_s);
        ASSERT_TRUE(row && stack);
        ASSERT_TRUE(app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
        ASSERT_TRUE(app.rightClick(row));
        ASSERT_TRUE(app.waitUntil([&] { return !app.shownMenus().isEmpty(); })) << "no menu opened";
    }
    QObject* menu = app.shownMenus().first();
    app.settle(200ms);
    QQuickItem* file = barTitle(app, u"File"_s);
    ASSERT_TRUE(file);
    clickTitle(app, file);
    app.settle(300ms);
    EXPECT_FALSE(menu->property("visible").toBool()) << "the menu stayed open";
    EXPECT_TRUE(app.shownMenus().isEmpty()) << "the bar opened File through the menu";
    EXPECT_TRUE(app.findItem(u"browserStack"_s)) << "the sheet closed";
}
