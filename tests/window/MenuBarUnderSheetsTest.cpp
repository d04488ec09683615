// The menu bar is part of the window the pointer rule covers, in the real window: a press on it
// while a sheet or a menu is open only closes what a click beside it closes, and opens no menu of
// the bar. And the sheet on top takes the wheel: the item form opened over the add-to-scene sheet
// scrolls under it.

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

// The world settings, opened from the world switcher, close by a click beside them: a press on
// "Compose" or "Help" closes them and opens no menu of the bar.
TEST(AppWindowMenuBarUnderSheets, APressOnTheMenuBarBesideTheWorldSettingsOnlyClosesThem) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    for (const QString& title : {u"Compose"_s, u"Help"_s}) {
        SCOPED_TRACE(title.toStdString());
        QQuickItem* button = app.waitForItem(u"worldSwitcherButton"_s);
        ASSERT_TRUE(button && app.waitUntilStill(button));
        app.click(button);
        ASSERT_TRUE(app.clickText(u"Settings"_s)) << "no Settings button in the switcher";
        QObject* popup = app.window()->findChild<QObject*>(u"worldSettingsPopup"_s);
        ASSERT_TRUE(popup);
        ASSERT_TRUE(app.waitUntil([&] { return popup->property("opened").toBool(); }))
            << "the world settings did not open";
        QQuickItem* item = barTitle(app, title);
        ASSERT_TRUE(item);
        clickTitle(app, item);
        app.settle(300ms);
        EXPECT_TRUE(app.shownMenus().isEmpty()) << "the bar opened its menu through the sheet";
        EXPECT_TRUE(app.waitUntil([&] { return !popup->property("visible").toBool(); }))
            << "the world settings stayed open";
        for (QObject* menu : app.shownMenus())
            QMetaObject::invokeMethod(menu, "close");
        app.settle(300ms);
    }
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

// Add Cells → Tracker → the create entry: the ticket's form lies over the add-to-scene sheet and
// scrolls with the wheel, over a field and over its margins.
TEST(AppWindowMenuBarUnderSheets, TheFormOverTheAddToSceneSheetTakesTheWheel) {
    AppWindowDriver::Options options;
    options.size = QSize(1100, 620);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    QQuickItem* tracker = app.waitForItem(u"tile_tracker"_s);
    ASSERT_TRUE(tracker && app.waitUntilStill(tracker));
    app.click(tracker);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack && app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    QQuickItem* create = app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"createEntry"_s && i->isEnabled() && i->width() > 0;
    });
    ASSERT_TRUE(create && app.waitUntilStill(create)) << "no create entry";
    app.click(create);
    QQuickItem* scroller = app.waitForShown(u"formScroller"_s);
    ASSERT_TRUE(scroller) << "the form did not open";
    ASSERT_TRUE(app.waitUntilStill(scroller));
    ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height()) << "the form fits";
    QQuickItem* field = app.waitForItem(u"input-title"_s);
    ASSERT_TRUE(field);
    const QRectF area = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    struct Case {
        const char* name;
        QPointF at;
    };
    const Case cases[] = {{"over a field", app.centerOf(field)},
                          {"over the form's margin", QPointF(area.left() + 6, area.center().y())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroller->setProperty("contentY", 0);
        app.settle(100ms);
        for (int turn = 0; turn < 5; ++turn)
            app.wheel(c.at, -1);
        EXPECT_TRUE(app.waitUntil([&] { return scroller->property("contentY").toDouble() > 0; }, 3s))
            << "the wheel did not scroll the form";
    }
}
