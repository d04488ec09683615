// The world sheets in the program's real window: a sidebar row's "Move to World" (refused for a
// person who would lose access, then moved with them added), "Copy to World" through the picker,
// and the world settings opened from the world switcher, renamed with Return, or from a world row's
// menu for that world, reading the server's values again after the world list reloads.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::openWorldSettings;

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

QQuickItem* sidebarRow(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([name](QQuickItem* i) {
        return i->property("name").toString() == name && i->property("sceneId").isValid() && i->isVisible();
    });
}

// Right-clicks the sidebar row of `scene` and picks `entry` of its menu.
bool pickFromRow(AppWindowDriver& app, const QString& scene, const QString& entry) {
    QQuickItem* row = sidebarRow(app, scene);
    if (!row)
        return false;
    app.click(row, Qt::RightButton);
    QQuickItem* item = app.waitForMenuEntry(entry);
    if (!item)
        return false;
    app.settle(150ms);
    app.click(item);
    return true;
}

boost::json::value bodyOf(const Request& r) {
    return boost::json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())));
}

} // namespace

TEST(AppWindowWorldSheets, AMoveRefusedForAPersonIsMadeWithThemAdded) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The server refuses unless the people are added.
    app.server().server().route("POST", u"/api/scenes/:id/move"_s, [](const Request& r) {
        if (!bodyOf(r).at("grant_access").as_bool())
            return Response::json(
                409, boost::json::parse(R"({"would_lose_access":[{"id":"u-kim","name":"Kim Park",)"
                                        R"("email":"kim@tarvik.test"}]})"));
        return Response::json(boost::json::object{{"id", "s-research"},
                                                  {"name", "Research"},
                                                  {"slug", "research"},
                                                  {"description", ""},
                                                  {"parentId", "w-home"},
                                                  {"rootSceneId", "w-home"},
                                                  {"isArchived", false},
                                                  {"createdAt", "2026-01-01T00:00:00.000Z"},
                                                  {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    });
    ASSERT_TRUE(pickFromRow(app, u"Research"_s, u"Move to World"_s)) << "no Move to World";
    QQuickItem* move = app.waitForItem(u"moveSceneButton"_s);
    ASSERT_TRUE(move) << "the move sheet did not open";
    ASSERT_TRUE(app.waitUntil([move] { return move->isEnabled(); }));
    app.click(move);
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Kim Park"_s) && i->isVisible();
    })) << "the people who would lose access are not listed";
    QQuickItem* addThem = app.waitForItem(u"moveAndAddButton"_s);
    ASSERT_TRUE(addThem);
    app.click(addThem);
    EXPECT_TRUE(app.waitUntil([move] { return !move->isVisible(); })) << "the sheet stayed open";
    const auto moves = app.server().server().requestsTo("POST", u"/api/scenes/:id/move"_s);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(bodyOf(moves[1]),
              boost::json::parse(R"({"target_parent_id":"w-home","account_asset_policy":"copy",)"
                                 R"("grant_access":true})"));
    // Both worlds are loaded again, the new one first.
    EXPECT_TRUE(app.waitUntil(
        [&] { return app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size() >= 2; }));
}

// Copy to World picks the target in its picker, and the copy is listed in that world.
TEST(AppWindowWorldSheets, CopyToWorldPicksAWorldInThePicker) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(pickFromRow(app, u"Research"_s, u"Copy to World"_s)) << "no Copy to World";
    QQuickItem* search = app.waitForItem(u"worldSearchField"_s);
    ASSERT_TRUE(search) << "the picker did not open";
    app.click(search);
    app.type(u"HOM"_s);
    QQuickItem* home = app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"worldPickRow"_s && i->property("label").toString() == u"Home"_s &&
               i->isVisible();
    });
    ASSERT_TRUE(home) << "the search does not find Home";
    app.click(home);
    const auto copy = app.server().server().waitForRequest("POST", u"/api/scenes/:id/copy"_s);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->body.contains("w-home")) << copy->body.toStdString();
    EXPECT_TRUE(app.waitUntil([search] { return !search->isVisible(); })) << "the picker stayed open";

    // The copy is a scene of Home: switching to Home lists it in the sidebar.
    app.click(app.waitForItem(u"worldSwitcherButton"_s));
    QQuickItem* homeRow = app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Home"_s && i->property("archived").isValid() &&
               !i->property("archived").toBool() && i->isVisible();
    });
    ASSERT_TRUE(homeRow) << "the switcher lists no Home";
    app.click(homeRow);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Research"_s && i->property("sceneId").isValid() &&
               i->property("sceneId").toString() != u"s-research"_s && i->isVisible();
    })) << "Home does not list the copy";
}

// Escape closes the world switcher and leaves the world shown as it was.
TEST(AppWindowWorldSheets, EscapeClosesTheWorldSwitcher) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const auto homeRowShows = [&app] {
        return app.findItem([](QQuickItem* i) {
            return i->property("name").toString() == u"Home"_s && i->property("archived").isValid() &&
                   i->isVisible();
        }) != nullptr;
    };
    app.click(app.waitForItem(u"worldSwitcherButton"_s));
    ASSERT_TRUE(app.waitUntil(homeRowShows)) << "the switcher did not open";
    app.settle(300ms);
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !homeRowShows(); })) << "Escape did not close the switcher";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->property("sceneId").toString() == u"s-research"_s && i->isVisible();
    })) << "the world shown changed";
}

// The menu key opens the menu of the scene row the keyboard is on (the menu is made as it first
// opens), and its entry acts on that scene.
TEST(AppWindowWorldSheets, TheMenuKeyOpensTheMenuOfTheSceneRowInFocus) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* row = sidebarRow(app, u"Research"_s);
    ASSERT_TRUE(row);
    app.click(row); // the list's current row
    QQuickItem* list = app.waitForItem(u"sidebarSceneList"_s);
    ASSERT_TRUE(list);
    for (int i = 0; i < 40 && !list->hasActiveFocus(); ++i)
        app.key(Qt::Key_Tab);
    ASSERT_TRUE(list->hasActiveFocus()) << "Tab never reaches the scene list";
    app.key(Qt::Key_Menu);
    QQuickItem* entry = app.waitForMenuEntry(u"Copy to World"_s);
    ASSERT_TRUE(entry) << "the menu key opened no menu";
    app.settle(150ms);
    app.click(entry);
    QQuickItem* search = app.waitForItem(u"worldSearchField"_s);
    ASSERT_TRUE(search) << "the picker did not open";
    app.click(search);
    app.type(u"HOM"_s);
    QQuickItem* home = app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"worldPickRow"_s && i->property("label").toString() == u"Home"_s &&
               i->isVisible();
    });
    ASSERT_TRUE(home);
    app.click(home);
    const auto copy = app.server().server().waitForRequest("POST", u"/api/scenes/:id/copy"_s);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->path.contains(u"s-research"_s)) << copy->path.toStdString();
}

TEST(AppWindowWorldSheets, WorldSettingsRenameTheWorldWithReturn) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    QQuickItem* name = app.waitForItem(u"worldNameSetting"_s);
    ASSERT_TRUE(name);
    app.settle(300ms);
    app.click(name);
    app.key(Qt::Key_End);
    app.type(u" Lab"_s);
    EXPECT_EQ(name->property("text").toString(), u"Studio Lab"_s);
    app.key(Qt::Key_Return);
    const auto put = app.server().server().waitForRequest("PUT", u"/api/orgs/:id"_s);
    ASSERT_TRUE(put);
    EXPECT_EQ(bodyOf(*put).at("name"), "Studio Lab");
    EXPECT_EQ(bodyOf(*put).at("slug"), "studio-lab");

    // The Advanced block lists the flags, the built-in ones first.
    QQuickItem* advanced = app.waitForItem(u"worldAdvancedToggle"_s);
    ASSERT_TRUE(advanced);
    app.scrollIntoView(advanced);
    app.click(advanced);
    EXPECT_TRUE(app.waitForItem(u"flag-panewrightListRenderer"_s));

    QQuickItem* close = app.waitForItem(u"closeWorldSettings"_s);
    ASSERT_TRUE(close);
    app.click(close);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"worldNameSetting"_s); }))
        << "the settings stayed open";
}

// The first visit's coach mark lies over the page's top edge, above the page's title, not on it;
// dismissed, it goes and the page moves up into its room.
TEST(AppWindowWorldSheets, TheCoachMarkCoversNoneOfThePage) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    QQuickItem* mark = app.waitForShown(u"worldCoachMark"_s);
    ASSERT_TRUE(mark) << "no coach mark on the first visit";
    QQuickItem* area = app.waitForShown(u"settingsPageArea"_s);
    ASSERT_TRUE(area);
    const auto heading = [&] {
        return AppWindowDriver::findUnder(area, [](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"General"_s) && i->inherits("QQuickText");
        });
    };
    ASSERT_TRUE(heading());
    const auto rectOf = [](QQuickItem* i) {
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    };
    ASSERT_TRUE(app.waitUntilStill(mark));
    ASSERT_TRUE(app.waitUntilStill(heading()));
    const QRectF markRect = rectOf(mark);
    const QRectF headingRect = rectOf(heading());
    EXPECT_FALSE(markRect.intersects(headingRect))
        << "the mark ends at " << markRect.bottom() << ", the title starts at " << headingRect.top();
    EXPECT_TRUE(rectOf(area).contains(markRect)) << "the mark is not over the page";

    QQuickItem* dismiss = app.waitForItem(u"dismissCoachMark"_s);
    ASSERT_TRUE(dismiss);
    app.click(dismiss);
    EXPECT_TRUE(app.waitUntilGone(u"worldCoachMark"_s));
    EXPECT_TRUE(app.waitUntil([&] { return rectOf(heading()).top() < headingRect.top() - 20; }))
        << "the page kept the mark's room";
}

// A world row's menu in the switcher opens the settings of that world; the world shown stays.
TEST(AppWindowWorldSheets, AWorldRowsMenuOpensThatWorldsSettings) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* switcher = app.waitForItem(u"worldSwitcherButton"_s);
    ASSERT_TRUE(switcher);
    app.click(switcher);
    QQuickItem* home = app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Home"_s && i->property("archived").isValid() &&
               !i->property("archived").toBool() && i->isVisible();
    });
    ASSERT_TRUE(home) << "no row of the Home world";
    app.settle(300ms); // the switcher's entrance
    app.click(home, Qt::RightButton);
    QQuickItem* entry = app.waitForMenuEntry(u"World Settings"_s);
    ASSERT_TRUE(entry) << "the world row has no World Settings";
    app.settle(150ms);
    app.click(entry);
    QQuickItem* name = app.waitForItem(u"worldNameSetting"_s);
    ASSERT_TRUE(name) << "the world settings did not open";
    EXPECT_TRUE(app.waitUntil([name] { return name->property("text").toString() == u"Home"_s; }))
        << name->property("text").toString().toStdString();
    EXPECT_EQ(app.services().context().main()->selectedWorldId(), u"w-studio"_s);
}

// A double click on a scene row opens its Edit Scene sheet; Save sends the new name and closes it.
TEST(AppWindowWorldSheets, ADoubleClickedSceneRowIsEditedAndSaved) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* row = sidebarRow(app, u"Launch plan"_s);
    ASSERT_TRUE(row);
    app.doubleClick(row);
    QQuickItem* name = app.waitForItem(u"editSceneNameField"_s);
    ASSERT_TRUE(name) << "the Edit Scene sheet did not open";
    EXPECT_TRUE(app.waitUntil([name] { return name->property("text").toString() == u"Launch plan"_s; }));
    app.settle(300ms); // the sheet's entrance
    app.click(name);
    app.key(Qt::Key_End);
    app.type(u" 2"_s);
    QQuickItem* save = app.waitForItem(u"saveSceneButton"_s);
    ASSERT_TRUE(save);
    app.click(save);
    const auto put = app.server().server().waitForRequest("PUT", u"/api/scenes/:id"_s);
    ASSERT_TRUE(put) << "no save was sent";
    EXPECT_EQ(put->param(u"id"_s), u"s-launch"_s);
    EXPECT_EQ(bodyOf(*put).at("name"), "Launch plan 2");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"editSceneNameField"_s); }))
        << "the sheet stayed open";
}

// The world settings show what the server holds: a description and the alerts switch, changed and
// saved, read back as they were saved after the settings close and the world list loads again.
TEST(AppWindowWorldSheets, WorldSettingsReadTheServersValuesAfterTheListReloads) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& server = app.server().server();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    QQuickItem* description = app.waitForItem(u"worldDescription"_s);
    ASSERT_TRUE(description);
    app.settle(300ms);
    app.scrollIntoView(description);
    app.click(description);
    app.type(u"Design studio"_s);
    const auto alertsSwitch = [&]() -> QQuickItem* {
        QQuickItem* row = app.waitForItem(u"worldNotifyToggle"_s);
        return row ? AppWindowDriver::findUnder(row,
                                                [](QQuickItem* i) { return i->inherits("QQuickSwitch"); })
                   : nullptr;
    };
    QQuickItem* alerts = alertsSwitch();
    ASSERT_TRUE(alerts);
    ASSERT_TRUE(alerts->property("checked").toBool());
    app.scrollIntoView(alerts);
    app.click(alerts);
    ASSERT_TRUE(app.waitUntil([&] {
        for (const auto& put : server.requestsTo("PUT", u"/api/scenes/:id"_s))
            if (bodyOf(put).as_object().contains("notifyOnComplete"))
                return true;
        return false;
    })) << "the alerts switch was not saved";
    app.click(app.waitForItem(u"closeWorldSettings"_s));
    ASSERT_TRUE(app.waitUntil([&] {
        for (const auto* route : {u"/api/orgs/:id", u"/api/scenes/:id"})
            for (const auto& put : server.requestsTo("PUT", QString::fromUtf16(route))) {
                const boost::json::value body = bodyOf(put);
                if (const auto* text = body.as_object().if_contains("description");
                    text && *text == "Design studio")
                    return true;
            }
        return false;
    })) << "the description was not saved";
    ASSERT_TRUE(app.waitUntilGone(u"worldNameSetting"_s));

    // The switcher loads the world list again each time it opens; the settings opened after it read
    // the server's values.
    const auto lists = server.requestsTo("GET", u"/api/orgs/summary"_s).size();
    QQuickItem* switcher = app.waitForItem(u"worldSwitcherButton"_s);
    ASSERT_TRUE(switcher);
    app.click(switcher);
    ASSERT_TRUE(
        app.waitUntil([&] { return server.requestsTo("GET", u"/api/orgs/summary"_s).size() > lists; }));
    app.settle(300ms);
    app.key(Qt::Key_Escape);
    app.settle(300ms);
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open again";
    description = app.waitForItem(u"worldDescription"_s);
    ASSERT_TRUE(description);
    EXPECT_TRUE(app.waitUntil([&] { return description->property("text").toString() == u"Design studio"_s; }))
        << description->property("text").toString().toStdString();
    alerts = alertsSwitch();
    ASSERT_TRUE(alerts);
    EXPECT_FALSE(alerts->property("checked").toBool()) << "the alerts read On";
}
