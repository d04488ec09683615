// The program's menus, other than a cell's own, in the real window: a press outside an open menu
// over something clickable only closes the menu, and the thing under the press is not clicked as
// well (a menu alone lets the press go on to the tile beneath, whose tap handler takes it).

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QCursor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// A menu opened at the pointer opens where the offscreen platform's pointer was put, not where the
// test's clicks go: put it there first, as a window system would have it.
void pointAt(AppWindowDriver& app, QPointF windowPoint) {
    QCursor::setPos(app.window()->mapToGlobal(windowPoint.toPoint()));
}

// A right click on the first item `match` finds, once it is at rest, with the pointer on it.
bool rightClick(AppWindowDriver& app, const AppWindowDriver::Match& match) {
    const QPointer<QQuickItem> item = app.waitForItem(match);
    if (item)
        app.scrollIntoView(item);
    if (!item || !app.waitUntilStill(item))
        return false;
    pointAt(app, app.centerOf(item));
    app.click(item, Qt::RightButton);
    return true;
}

bool leftClick(AppWindowDriver& app, const AppWindowDriver::Match& match) {
    const QPointer<QQuickItem> item = app.waitForItem(match);
    if (item)
        app.scrollIntoView(item);
    if (!item || !app.waitUntilStill(item))
        return false;
    pointAt(app, app.centerOf(item));
    app.click(item);
    return true;
}

AppWindowDriver::Match textIn(const QString& text, const QString& assetId = {}) {
    return [text, assetId](QQuickItem* i) {
        if (!AppWindowDriver::hasText(i, text) || !AppWindowDriver::isTextItem(i))
            return false;
        if (assetId.isEmpty())
            return true;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (AppWindowDriver::isTileOf(p, assetId))
                return true;
        return false;
    };
}

// An entry showing `text` in a shown menu: a menu's row, or a button of a popup that serves as one.
AppWindowDriver::Match menuEntry(const QString& text) {
    return [text](QQuickItem* i) {
        return AppWindowDriver::hasText(i, text) && i->inherits("QQuickAbstractButton") &&
               !AppWindowDriver::menuRect(i).isEmpty();
    };
}

// The docked page of the job on the scene's jobs strip, and its actions menu.
bool openJobActions(AppWindowDriver& app) {
    if (!leftClick(app, textIn(u"Draft the release notes"_s)))
        return false;
    return leftClick(app, [](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Actions"_s) && i->inherits("QQuickAbstractButton");
    });
}

bool detailSheetShows(AppWindowDriver& app) {
    return app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"widgetDetailSheet"_s && i->width() > 0; });
}

// The title of the leftmost of `tiles` that lies on screen outside `menu`, where a click opens the
// cell's detail sheet (a job's page docks on the right, over the tiles there).
std::optional<QPointF> titleOutside(AppWindowDriver& app, const std::vector<QString>& tiles, QRectF menu) {
    std::optional<QPointF> found;
    for (const QString& id : tiles) {
        QQuickItem* tile = app.findItem([&id](QQuickItem* i) { return AppWindowDriver::isTileOf(i, id); });
        if (!tile || !app.isOnScreen(tile))
            continue;
        const QPointF title = tile->mapToScene(QPointF(tile->width() / 2, 14));
        if (!menu.contains(title) && QRectF(QPointF(0, 0), app.window()->size()).contains(title) &&
            (!found || title.x() < found->x()))
            found = title;
    }
    return found;
}

// The seed's release checklist as a to-do list the list module draws at the large size, so that
// each row has a menu of its toggle.
void moduleChecklist(boost::json::object& seed) {
    auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
    (*tasks)["type"] = "tarvik/todolist";
    (*tasks)["viewConfig"] = boost::json::object{{"widget_size", 4}, {"widget_rows", 4}};
    boost::json::array items;
    for (const char* id : {"t-freeze", "t-notes"}) {
        items.push_back(boost::json::object{
            {"title", std::string("Task ") + id},
            {"externalId", id},
            {"icon", "circle"},
            {"actions", boost::json::array{boost::json::object{
                            {"id", "todolist_toggle"}, {"name", "Done"}, {"icon", "checkmark"}}}}});
    }
    (*tasks)["widgetData"].as_object()["items"] = std::move(items);
}

// The release checklist as the application's own list (the world's list module off), large
// enough to draw each row.
void largeChecklist(boost::json::object& seed) {
    for (auto& world : seed["worlds"].as_array()) {
        auto& record = world.as_object()["record"].as_object();
        if (auto* flags = record.if_contains("featureFlags"); flags && flags->is_object())
            flags->as_object()["panewrightListRenderer"] = false;
    }
    (*AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s))["viewConfig"] =
        boost::json::object{{"widget_size", 4}, {"widget_rows", 4}};
}

const std::vector<QString> launchTiles = {u"a-launch-facts"_s, u"a-launch-notes"_s, u"a-launch-metric"_s,
                                          u"a-launch-status"_s, u"a-launch-tasks"_s};

} // namespace

// Each menu, opened as a user opens it, then a press on a tile's title beside it: the menu closes
// and the tile's cell does not open. With the menu closed, the same click opens the cell.
TEST(AppWindowMenuPressOutside, APressOutsideAnOpenMenuOnlyClosesIt) {
    struct Case {
        const char* name;
        std::function<void(boost::json::object&)> editSeed;
        bool jobsStrips = false;
        QString scene;
        std::vector<QString> tiles; // the tiles whose titles the press may go to
        std::function<bool(AppWindowDriver&)> open;
        QString entry; // an entry of the open menu
    };
    const std::vector<Case> cases = {
        {"a job card's menu",
         {},
         true,
         u"Launch plan"_s,
         launchTiles,
         [](AppWindowDriver& app) { return rightClick(app, textIn(u"Draft the release notes"_s)); },
         u"Open Job"_s},
        {"a scene row's menu in the sidebar",
         {},
         false,
         u"Launch plan"_s,
         launchTiles,
         [](AppWindowDriver& app) {
             return rightClick(app, [](QQuickItem* i) {
                 return i->property("name").toString() == u"Research"_s && i->property("sceneId").isValid();
             });
         },
         u"Move to World"_s},
        {"the composer's plus menu",
         {},
         false,
         u"Launch plan"_s,
         launchTiles,
         [](AppWindowDriver& app) {
             return leftClick(app, [](QQuickItem* i) { return i->objectName() == u"composer.plus"_s; });
         },
         u"Screenshot"_s},
        {"a menu of the menu bar",
         {},
         false,
         u"Launch plan"_s,
         launchTiles,
         [](AppWindowDriver& app) { return leftClick(app, textIn(u"File"_s)); },
         u"Quit"_s},
        {"a list row's menu", largeChecklist, false, u"Launch plan"_s, launchTiles,
         [](AppWindowDriver& app) { return rightClick(app, textIn(u"Ship"_s, u"a-launch-tasks"_s)); },
         u"Open in Browser"_s},
        {"a row's menu in the list module", moduleChecklist, false, u"Launch plan"_s, launchTiles,
         [](AppWindowDriver& app) {
             return rightClick(app, [](QQuickItem* i) { return i->objectName() == u"list-item-t-notes"_s; });
         },
         u"Done"_s},
        {"a fact's copy menu",
         {},
         false,
         u"Launch plan"_s,
         launchTiles,
         [](AppWindowDriver& app) { return rightClick(app, textIn(u"Version"_s, u"a-launch-facts"_s)); },
         u"Copy Version"_s},
        {"a schedule tile's menu",
         {},
         false,
         u"Research"_s,
         {u"a-research-board"_s, u"a-research-dashboard"_s, u"a-research-browser"_s},
         [](AppWindowDriver& app) {
             return leftClick(app, [](QQuickItem* i) { return i->objectName() == u"scheduleMenuButton"_s; });
         },
         u"View Runs"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppWindowDriver::Options options;
        options.size = QSize(1200, 1000);
        options.editSeed = c.editSeed;
        options.jobsStrips = c.jobsStrips;
        AppWindowDriver app(options);
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(c.scene));
        ASSERT_TRUE(app.waitForTile(c.tiles.front()));
        ASSERT_TRUE(c.open(app)) << "nothing to open the menu with";
        const QPointer<QQuickItem> entry = app.waitForItem(menuEntry(c.entry));
        ASSERT_TRUE(entry && app.waitUntilStill(entry)) << "the menu did not open";

        const std::optional<QPointF> title = titleOutside(app, c.tiles, AppWindowDriver::menuRect(entry));
        ASSERT_TRUE(title) << "no tile beside the menu";
        app.click(*title);
        EXPECT_TRUE(app.waitUntil([&] { return !entry || !entry->isVisible(); })) << "the menu stayed open";
        app.settle(std::chrono::milliseconds(300));
        EXPECT_FALSE(detailSheetShows(app)) << "the press went through the menu to the tile under it";

        app.click(*title);
        EXPECT_TRUE(app.waitUntil([&] { return detailSheetShows(app); })) << "the tile took no click";
    }
}

// A press on another title of the menu bar, a menu of it open, still goes to the bar: the menu
// closes and the other one opens.
TEST(AppWindowMenuPressOutside, AnotherTitleOfTheMenuBarOpensItsMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(leftClick(app, textIn(u"File"_s)));
    const QPointer<QQuickItem> quit = app.waitForMenuEntry(u"Quit"_s);
    ASSERT_TRUE(quit && app.waitUntilAtRest(quit));
    ASSERT_TRUE(leftClick(app, textIn(u"Help"_s)));
    const QPointer<QQuickItem> channel = app.waitForMenuEntry(u"Update Channel"_s);
    EXPECT_TRUE(channel && app.waitUntilAtRest(channel)) << "the Help menu did not open";
    EXPECT_TRUE(app.waitUntil([&] { return !quit || !AppWindowDriver::menuIsOpen(quit); }))
        << "the File menu stayed open";
}

namespace {

// The sheet the scene page presents ("allJobs" for the all-jobs sheet), empty when none.
QString presentedSheet(AppWindowDriver& app) {
    QQuickItem* pageItem = app.findItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ScenePage_"_s);
    });
    QObject* page = pageItem ? pageItem->property("page").value<QObject*>() : nullptr;
    return page ? page->property("presentedSheet").toString() : QString();
}

// The title of a job's card in the all-jobs sheet (not on the strip under it) that lies outside
// `menu`, where a click opens the job.
std::optional<QPointF> cardOutside(AppWindowDriver& app, QRectF menu) {
    for (const QString& title :
         {u"Collect sign-up numbers"_s, u"Check the pricing page"_s, u"Draft the release notes"_s}) {
        for (QQuickItem* text : app.findItems(textIn(title))) {
            const QRectF sheet = AppWindowDriver::menuRect(text);
            const QPointF at = app.centerOf(text);
            if (!sheet.isEmpty() && sheet != menu && !menu.contains(at) && app.isOnScreen(text))
                return at;
        }
    }
    return std::nullopt;
}

} // namespace

// The all-jobs sheet's menus open over its cards: a press on a card beside the open menu only
// closes the menu, and the card's job does not open (nor the sheet close for it).
TEST(AppWindowMenuPressOutside, InTheAllJobsSheetAPressOnACardBesideAMenuOnlyClosesIt) {
    struct Case {
        const char* name;
        std::function<bool(AppWindowDriver&)> open;
        QString entry;
    };
    const std::vector<Case> cases = {
        {"its grid size menu",
         [](AppWindowDriver& app) {
             return leftClick(app, [](QQuickItem* i) {
                 return AppWindowDriver::hasText(i, u"Grid Size"_s) && i->inherits("QQuickAbstractButton");
             });
         },
         u"Small"_s},
        {"a card's menu",
         [](AppWindowDriver& app) {
             return rightClick(app, [](QQuickItem* i) {
                 return textIn(u"Draft the release notes"_s)(i) && !AppWindowDriver::menuRect(i).isEmpty();
             });
         },
         u"Open Job"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppWindowDriver app(tarvik::testing::jobsStripsOn());
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s));
        ASSERT_TRUE(leftClick(app, textIn(u"JOBS"_s))); // the strip's header
        ASSERT_TRUE(app.waitUntil([&] { return presentedSheet(app) == u"allJobs"_s; }));
        ASSERT_TRUE(c.open(app)) << "nothing to open the menu with";
        const QPointer<QQuickItem> entry = app.waitForItem(menuEntry(c.entry));
        ASSERT_TRUE(entry && app.waitUntilStill(entry)) << "the menu did not open";
        // The press that opened it went no further, to the scene's job card under the sheet.
        EXPECT_EQ(app.findItems(menuEntry(c.entry)).size(), 1) << "a second menu opened under the sheet";

        const std::optional<QPointF> card = cardOutside(app, AppWindowDriver::menuRect(entry));
        ASSERT_TRUE(card) << "no card beside the menu";
        app.click(*card);
        EXPECT_TRUE(app.waitUntil([&] { return !entry || !entry->isVisible(); })) << "the menu stayed open";
        app.settle(std::chrono::milliseconds(300));
        EXPECT_EQ(presentedSheet(app), u"allJobs"_s)
            << "the press went through the menu to the card under it";

        app.click(*card);
        EXPECT_TRUE(app.waitUntil([&] { return presentedSheet(app) != u"allJobs"_s; }))
            << "the card took no click";
    }
}

namespace {

// The role pill in the member row around the member's name.
QQuickItem* rolePillOf(AppWindowDriver& app, const QString& name) {
    QQuickItem* text = app.waitForItem(textIn(name));
    for (QQuickItem* p = text; p; p = p->parentItem())
        if (QQuickItem* pill =
                AppWindowDriver::findUnder(p, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; }))
            return pill;
    return nullptr;
}

bool roleMenuOpen(QQuickItem* pill) {
    QObject* menu = pill ? pill->property("menu").value<QObject*>() : nullptr;
    return menu && menu->property("opened").toBool();
}

} // namespace

// A member's role menu in the scene's settings opens over the members page: a press on the
// invite button beside it only closes the menu, and a click there then opens the invite sheet.
TEST(AppWindowMenuPressOutside, APressOnTheInviteButtonOnlyClosesAMembersRoleMenu) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(
        leftClick(app, [](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; }));
    ASSERT_TRUE(
        leftClick(app, [](QQuickItem* i) { return i->objectName() == u"settingsSection-members"_s; }));

    QQuickItem* grace = rolePillOf(app, u"Grace Hopper"_s);
    QQuickItem* invite = app.waitForItem(u"inviteMember"_s);
    ASSERT_TRUE(grace && invite);
    ASSERT_TRUE(app.waitUntilStill(grace) && app.waitUntilStill(invite));
    app.click(grace);
    ASSERT_TRUE(app.waitUntil([&] { return roleMenuOpen(grace); })) << "the role menu did not open";
    auto* menu = grace->property("menu").value<QObject*>();
    QQuickItem* panel = menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
    ASSERT_TRUE(panel && app.waitUntilStill(panel));
    ASSERT_FALSE(AppWindowDriver::menuRect(panel).contains(app.centerOf(invite)))
        << "the invite button lies under the menu";

    app.click(invite);
    EXPECT_TRUE(app.waitUntil([&] { return !roleMenuOpen(grace); })) << "the menu stayed open";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(app.findItem(u"inviteSearch"_s)) << "the press went through the menu to the button under it";

    app.click(invite);
    EXPECT_TRUE(app.waitForItem(u"inviteSearch"_s)) << "the invite button took no click";
}

namespace {

// The job page's Close button, while the page shows.
bool closeButton(QQuickItem* i) {
    return AppWindowDriver::hasText(i, u"Close"_s) && i->inherits("QQuickAbstractButton") &&
           i->property("symbol").toString() == u"xmark"_s;
}

} // namespace

// A job's page has its actions menu and the share menu that its Share opens, both over the page's
// header: a press on the page's Close button beside an open menu only closes the menu, and the
// page stays; a click there then closes the page.
TEST(AppWindowMenuPressOutside, InAJobsPageAPressOnCloseBesideAMenuOnlyClosesTheMenu) {
    struct Case {
        const char* name;
        std::function<bool(AppWindowDriver&)> open;
        QString entry;
    };
    const std::vector<Case> cases = {
        {"its actions menu", openJobActions, u"Copy as Markdown"_s},
        {"its share menu",
         [](AppWindowDriver& app) { return openJobActions(app) && leftClick(app, menuEntry(u"Share"_s)); },
         u"Copy Link"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppWindowDriver app(tarvik::testing::jobsStripsOn());
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s));
        ASSERT_TRUE(c.open(app)) << "nothing to open the menu with";
        const QPointer<QQuickItem> entry = app.waitForItem(menuEntry(c.entry));
        ASSERT_TRUE(entry && app.waitUntilStill(entry)) << "the menu did not open";

        const QPointer<QQuickItem> close = app.waitForItem(closeButton);
        ASSERT_TRUE(close && app.waitUntilStill(close));
        const QPointF at = app.centerOf(close);
        ASSERT_FALSE(AppWindowDriver::menuRect(entry).contains(at)) << "Close lies under the menu";
        app.click(at);
        EXPECT_TRUE(app.waitUntil([&] { return !entry || !entry->isVisible(); })) << "the menu stayed open";
        app.settle(std::chrono::milliseconds(300));
        EXPECT_TRUE(close && close->isVisible()) << "the press went through the menu and closed the page";

        app.click(at);
        EXPECT_TRUE(app.waitUntil([&] { return !close || !close->isVisible(); })) << "Close took no click";
    }
}
