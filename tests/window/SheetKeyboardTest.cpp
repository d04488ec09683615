// The keyboard in the real window's sheets and page: Tab and Shift+Tab move between a sheet's
// fields (a text area takes no tab character), Return presses the schedule picker's Done, Page Down
// and Page Up scroll the scene page, and a menu bar title is no longer marked once its menu closed.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* focused(AppWindowDriver& app) {
    return app.window()->activeFocusItem();
}

QQuickItem* sceneList(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"SceneContentList"_s) &&
               i->isVisible() && i->height() > 0;
    });
}

} // namespace

// In the scene's settings, Tab from the description goes on to the next control and Shift+Tab
// back; the description is saved without a tab character and the focus never left the sheet.
TEST(AppWindowSheetKeyboard, TabMovesBetweenTheSheetsFieldsAndTypesNoTab) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* gear =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    ASSERT_TRUE(gear && app.waitUntilStill(gear));
    app.click(gear);
    QQuickItem* name = app.waitForItem(u"sceneNameField"_s);
    QQuickItem* description = app.waitForItem(u"sceneDescription"_s);
    ASSERT_TRUE(name && description);
    app.settle(300ms);
    QQuickItem* area = description->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(area);
    app.click(area);
    ASSERT_TRUE(app.waitUntil([&] { return area->hasActiveFocus(); }));
    app.key(Qt::Key_End);
    app.type(u"Ship it"_s);
    QQuickItem* sheet = name;
    while (sheet && !sheet->inherits("QQuickPopupItem"))
        sheet = sheet->parentItem();
    ASSERT_TRUE(sheet) << "the settings are in no popup";

    app.key(Qt::Key_Tab);
    EXPECT_FALSE(area->hasActiveFocus()) << "Tab stayed in the description";
    QQuickItem* next = focused(app);
    ASSERT_TRUE(next);
    EXPECT_TRUE(AppWindowDriver::isWithin(next, sheet)) << "Tab left the sheet";
    app.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(area->hasActiveFocus()) << "Shift+Tab did not come back to the description";
    app.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(name->hasActiveFocus() || AppWindowDriver::isWithin(focused(app), sheet));
    EXPECT_FALSE(area->property("text").toString().contains(u'\t'));

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"sceneNameField"_s); })) << "the sheet stayed";
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).size() == 1; }));
    const auto put = app.server().server().requestsTo("PUT", u"/api/scenes/:id"_s).front();
    EXPECT_TRUE(put.body.contains("Ship it")) << put.body.toStdString();
    EXPECT_FALSE(put.body.contains("\\t")) << put.body.toStdString();
}

// In the composer, Tab moves the keys on rather than typing a tab.
TEST(AppWindowSheetKeyboard, TabInTheComposerMovesOn) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = tarvik::testing::sceneBar(app);
    QQuickItem* text = tarvik::testing::textViewOf(bar);
    ASSERT_TRUE(text && app.waitUntilStill(text));
    app.click(text);
    ASSERT_TRUE(app.waitUntil([&] { return focused(app) && AppWindowDriver::isWithin(focused(app), text); }));
    app.type(u"ab"_s);
    app.key(Qt::Key_Tab);
    EXPECT_FALSE(focused(app) && AppWindowDriver::isWithin(focused(app), text))
        << "Tab stayed in the composer";
    EXPECT_EQ(tarvik::testing::composerOf(bar)->property("inputText").toString(), u"ab"_s);
}

// Return in the schedule picker presses Done: the chosen schedule is taken and the picker closes.
TEST(AppWindowSheetKeyboard, ReturnPressesTheSchedulePickersDone) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = tarvik::testing::sceneBar(app);
    QObject* composer = tarvik::testing::composerOf(bar);
    ASSERT_TRUE(composer);
    // The chip shows once there is something to schedule.
    QQuickItem* text = tarvik::testing::textViewOf(bar);
    ASSERT_TRUE(text && app.waitUntilStill(text));
    app.click(text);
    app.type(u"Check the pricing page"_s);
    const QString before = composer->property("scheduleSummary").toString();
    QQuickItem* chip = app.waitForItem(u"composer.scheduleChip"_s);
    ASSERT_TRUE(chip && app.waitUntilStill(chip));
    app.click(chip);
    QQuickItem* daily = app.waitForItem(u"schedulePicker.preset.daily"_s);
    ASSERT_TRUE(daily && app.waitUntilStill(daily)) << "no picker";
    app.click(daily);
    app.settle(100ms);
    QObject* picker = app.window()->findChild<QObject*>(u"composer.schedulePicker"_s);
    ASSERT_TRUE(picker && picker->property("opened").toBool());
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] { return !picker->property("visible").toBool(); })) << "the picker stayed";
    EXPECT_NE(composer->property("scheduleSummary").toString(), before) << "Done was not pressed";
}

// Page Down and Page Up scroll the scene page by a page, after a wheel scroll too.
TEST(AppWindowSheetKeyboard, PageDownAndUpScrollTheScenePage) {
    AppWindowDriver::Options options;
    options.size = QSize(1000, 600);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));
    QQuickItem* list = sceneList(app);
    ASSERT_TRUE(list);
    ASSERT_TRUE(app.waitUntil([&] {
        return list->property("contentHeight").toDouble() > list->height() * 1.5;
    })) << "the page does not scroll";
    app.wheel(app.centerOf(list), -1);
    ASSERT_TRUE(app.waitUntil([&] { return list->property("contentY").toDouble() > 0; }))
        << "no wheel scroll";
    app.settle(300ms);
    const double afterWheel = list->property("contentY").toDouble();
    app.key(Qt::Key_PageDown);
    EXPECT_TRUE(app.waitUntil([&] {
        return list->property("contentY").toDouble() > afterWheel + list->height() / 2;
    })) << "Page Down did not scroll a page";
    app.key(Qt::Key_PageUp);
    app.key(Qt::Key_PageUp);
    EXPECT_TRUE(app.waitUntil([&] { return list->property("contentY").toDouble() == 0; }))
        << "Page Up did not scroll back";
}

// A menu bar title is marked while its menu shows, and no longer once Escape closed it.
TEST(AppWindowSheetKeyboard, AMenuBarTitleIsUnmarkedOnceItsMenuCloses) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickMenuBarItem") && i->property("text").toString() == u"View"_s;
    });
    ASSERT_TRUE(title && app.waitUntilStill(title));
    auto* background = title->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    app.click(title);
    ASSERT_TRUE(app.waitUntil([&] { return app.shownMenus().size() == 1; }));
    EXPECT_GT(background->property("color").value<QColor>().alphaF(), 0)
        << "the open menu's title is not marked";
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); }));
    EXPECT_TRUE(app.waitUntil([&] { return background->property("color").value<QColor>().alphaF() == 0; }))
        << "the title stayed marked";
}
