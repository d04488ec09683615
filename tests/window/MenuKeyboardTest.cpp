// The program's menus by keyboard, in the real window: Down from the first entry to the last reaches
// every entry a menu draws and only those, and Return on what it reached picks nothing the menu did
// not show (no edit form for a type without one, no schedule picker for a running job, no detail
// page for a list item without one).

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

AppWindowDriver::Match textIn(const QString& text) {
    return
        [text](QQuickItem* i) { return AppWindowDriver::hasText(i, text) && AppWindowDriver::isTextItem(i); };
}

bool clickOn(AppWindowDriver& app, const AppWindowDriver::Match& match,
             Qt::MouseButton button = Qt::LeftButton) {
    const QPointer<QQuickItem> item = app.waitForItem(match);
    if (item)
        app.scrollIntoView(item);
    if (!item || !app.waitUntilStill(item))
        return false;
    app.pointAt(app.centerOf(item));
    app.click(item, button);
    return true;
}

QQuickItem* entryAt(QObject* menu, int index) {
    QQuickItem* entry = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
    return entry;
}

// The one menu open, once it is at rest; null when none opened.
QObject* openMenu(AppWindowDriver& app) {
    if (!app.waitUntil([&] { return app.shownMenus().size() == 1; }, 5s))
        return nullptr;
    QObject* menu = app.shownMenus().first();
    if (!app.waitUntil([menu] { return menu->property("opened").toBool(); }, 5s))
        return nullptr;
    QQuickItem* first = entryAt(menu, 0);
    return first && app.waitUntilAtRest(first) ? menu : nullptr;
}

// Whether the entry is drawn in its menu: shown, of some size, inside the menu's panel and the window.
bool drawn(AppWindowDriver& app, QQuickItem* entry) {
    if (!entry || !entry->isVisible() || entry->height() < 1 || entry->width() < 1 || entry->opacity() <= 0)
        return false;
    const QRectF rect = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
    return AppWindowDriver::menuRect(entry).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect) &&
           app.isOnScreen(entry);
}

// The texts of the entries the menu draws that can be picked, in order.
QStringList pickable(AppWindowDriver& app, QObject* menu) {
    QStringList texts;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* entry = entryAt(menu, i);
        if (entry && entry->inherits("QQuickMenuItem") && entry->isEnabled() && drawn(app, entry))
            texts << entry->property("text").toString();
    }
    return texts;
}

// Walks the open menu with Down from its first entry past its last: each entry the keyboard
// reaches is one the menu draws, and the walk reaches every entry that can be picked. Leaves the
// last entry current. The texts reached, in order.
QStringList walk(AppWindowDriver& app, QObject* menu) {
    QStringList reached;
    const int steps = menu->property("count").toInt() + 2;
    for (int i = 0; i < steps; ++i) {
        app.key(Qt::Key_Down);
        app.settle(20ms);
        QQuickItem* entry = entryAt(menu, menu->property("currentIndex").toInt());
        EXPECT_TRUE(entry) << "step " << i << ": nothing current";
        if (!entry)
            break;
        const QString text = entry->property("text").toString();
        EXPECT_TRUE(drawn(app, entry))
            << "step " << i << " reached an entry not drawn: '" << text.toStdString() << "'";
        EXPECT_FALSE(text.isEmpty()) << "step " << i << " reached an entry without a text";
        if (reached.isEmpty() || reached.last() != text)
            reached << text;
    }
    EXPECT_EQ(reached, pickable(app, menu));
    return reached;
}

void closeMenus(AppWindowDriver& app) {
    for (int i = 0; i < 3 && !app.shownMenus().isEmpty(); ++i) {
        app.key(Qt::Key_Escape);
        app.waitUntil([&] { return app.shownMenus().isEmpty(); }, 2s);
    }
}

struct MenuCase {
    const char* name;
    std::function<bool(AppWindowDriver&)> open;
};

void walkEach(AppWindowDriver& app, const std::vector<MenuCase>& cases) {
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.open(app)) << "nothing to open the menu with";
        QObject* menu = openMenu(app);
        ASSERT_TRUE(menu) << "no menu opened";
        const QStringList reached = walk(app, menu);
        EXPECT_FALSE(reached.isEmpty());
        closeMenus(app);
        ASSERT_TRUE(app.shownMenus().isEmpty()) << "the menu stayed open";
    }
}

// The shopping list as a cell of Launch plan.
void shoppingListInLaunchPlan(boost::json::object& seed) {
    boost::json::object* list = AppWindowDriver::sceneAsset(seed, u"a-groceries-list"_s);
    boost::json::object* launch = AppWindowDriver::seedScene(seed, u"s-launch"_s);
    ASSERT_TRUE(list && launch);
    (*launch)["assets"].as_array().push_back(*list);
}

QQuickItem* detailSheet(AppWindowDriver& app) {
    return app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"widgetDetailSheet"_s && i->width() > 0; });
}

} // namespace

// The menus of Launch plan's page, the sidebar and the menu bar, each walked from first to last.
TEST(AppWindowMenuKeyboard, EveryMenuOfTheScenePageReachesOnlyItsDrawnEntries) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));
    const auto tile = [](const QString& id) {
        return [id](AppWindowDriver& app) {
            QQuickItem* t = app.waitForTile(id);
            return t && app.rightClick(t);
        };
    };
    const auto barMenu = [](const QString& title) {
        return [title](AppWindowDriver& app) { return clickOn(app, textIn(title)); };
    };
    walkEach(app,
             {
                 {"a running job card's menu",
                  [](AppWindowDriver& app) {
                      return clickOn(app, textIn(u"Draft the release notes"_s), Qt::RightButton);
                  }},
                 {"a scene row's menu",
                  [](AppWindowDriver& app) {
                      return clickOn(
                          app,
                          [](QQuickItem* i) {
                              return i->property("name").toString() == u"Research"_s &&
                                     i->property("sceneId").isValid();
                          },
                          Qt::RightButton);
                  }},
                 {"the composer's plus menu",
                  [](AppWindowDriver& app) {
                      return clickOn(app,
                                     [](QQuickItem* i) { return i->objectName() == u"composer.plus"_s; });
                  }},
                 {"a note tile's menu", tile(u"a-launch-notes"_s)},
                 {"a facts tile's menu", tile(u"a-launch-facts"_s)},
                 {"a status tile's menu", tile(u"a-launch-status"_s)},
                 {"a fact's copy menu",
                  [](AppWindowDriver& app) { return clickOn(app, textIn(u"Version"_s), Qt::RightButton); }},
                 {"File", barMenu(u"File"_s)},
                 {"View", barMenu(u"View"_s)},
                 {"Compose", barMenu(u"Compose"_s)},
                 {"Go", barMenu(u"Go"_s)},
                 {"Help", barMenu(u"Help"_s)},
             });
}

// A schedule tile's menu, and a world row's in the switcher.
TEST(AppWindowMenuKeyboard, TheScheduleAndWorldMenusReachOnlyTheirDrawnEntries) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    walkEach(app, {
                      {"a schedule tile's menu",
                       [](AppWindowDriver& app) {
                           return clickOn(
                               app, [](QQuickItem* i) { return i->objectName() == u"scheduleMenuButton"_s; });
                       }},
                      {"a world row's menu",
                       [](AppWindowDriver& app) {
                           QQuickItem* button = app.waitForItem(u"worldSwitcherButton"_s);
                           if (!button || !app.waitUntilStill(button))
                               return false;
                           app.click(button);
                           return clickOn(
                               app,
                               [](QQuickItem* i) {
                                   return i->property("name").toString() == u"Home"_s &&
                                          i->property("archived").isValid() && i->isVisible();
                               },
                               Qt::RightButton);
                       }},
                  });
}

// A member's role menu in the scene's settings, walked from its first entry to its last.
TEST(AppWindowMenuKeyboard, AMembersRoleMenuReachesOnlyItsDrawnEntries) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(
        clickOn(app, [](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; }));
    ASSERT_TRUE(clickOn(app, [](QQuickItem* i) { return i->objectName() == u"settingsSection-members"_s; }));
    walkEach(app, {{"a member's role menu", [](AppWindowDriver& app) {
                        QQuickItem* name = app.waitForItem(textIn(u"Grace Hopper"_s));
                        QQuickItem* pill = nullptr;
                        for (QQuickItem* p = name; p && !pill; p = p->parentItem())
                            pill = AppWindowDriver::findUnder(
                                p, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; });
                        if (!pill || !app.waitUntilStill(pill))
                            return false;
                        app.click(pill);
                        return true;
                    }}});
}

// Markets has no edit form: its row's menu holds Delete alone, and Down, Return neither opens an
// edit form nor renames the market.
TEST(AppWindowMenuKeyboard, AMarketsRowMenuOffersNoEditByKeyboard) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    ASSERT_TRUE(plus);
    app.click(plus);
    QQuickItem* tile = app.waitForItem(u"tile_markets"_s);
    ASSERT_TRUE(tile && app.waitUntilStill(tile));
    app.click(tile);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    QQuickItem* row = app.waitForItem(u"itemRow_mkt-launch"_s);
    ASSERT_TRUE(stack && row);
    ASSERT_TRUE(app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    ASSERT_TRUE(app.rightClick(row));
    QObject* menu = openMenu(app);
    ASSERT_TRUE(menu) << "no menu opened";
    EXPECT_EQ(walk(app, menu), (QStringList{u"Delete"_s}));
    closeMenus(app);

    auto& server = app.server().server();
    const auto before = server.requests().size();
    ASSERT_TRUE(app.rightClick(row));
    ASSERT_TRUE(openMenu(app));
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    app.settle(300ms);
    EXPECT_FALSE(app.findItem(textIn(u"Edit Market"_s))) << "an edit form opened";
    app.type(u" X"_s);
    app.key(Qt::Key_Return);
    app.settle(300ms);
    for (const auto& r : server.requests().mid(before))
        EXPECT_FALSE(r.method == "PATCH" || r.method == "PUT" ||
                     r.body.contains("Launch ships before March X"))
            << r.method.toStdString() << " " << r.path.toStdString();
}

// A running job's card offers Open Job alone: Down, Down, Return opens the job, not the schedule
// picker, and the composer stays empty.
TEST(AppWindowMenuKeyboard, ARunningJobsCardMenuOffersNoScheduleByKeyboard) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = tarvik::testing::sceneBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(clickOn(app, textIn(u"Draft the release notes"_s), Qt::RightButton));
    QObject* menu = openMenu(app);
    ASSERT_TRUE(menu) << "no menu opened";
    EXPECT_EQ(pickable(app, menu), (QStringList{u"Open Job"_s}));
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    app.settle(500ms);
    QObject* picker = app.window()->findChild<QObject*>(u"composer.schedulePicker"_s);
    EXPECT_FALSE(picker && picker->property("opened").toBool()) << "the schedule picker opened";
    QObject* composer = tarvik::testing::composerOf(bar);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->property("inputText").toString(), QString()) << "the composer was filled";
}

// A shopping list's item has no link, no detail and no actions: its menu holds Add as Cell alone,
// and Down three times, Return, opens no detail page.
TEST(AppWindowMenuKeyboard, AShoppingListRowMenuOffersNoDetailByKeyboard) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    options.editSeed = shoppingListInLaunchPlan;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* sheet = nullptr;
    for (int attempt = 0; attempt < 3 && !sheet; ++attempt) {
        QQuickItem* t = app.waitForTile(u"a-groceries-list"_s);
        ASSERT_TRUE(t);
        app.scrollIntoView(t);
        ASSERT_TRUE(app.waitUntilStill(t));
        app.click(t->mapToScene(QPointF(t->width() / 2, 14)));
        app.waitUntil([&] { return (sheet = detailSheet(app)) != nullptr; }, 4s);
    }
    ASSERT_TRUE(sheet) << "the list's sheet did not open";
    app.settle(500ms);
    QQuickItem* milk = app.waitForItem([sheet](QQuickItem* i) {
        return i->inherits("QQuickText") && AppWindowDriver::hasText(i, u"Oat milk"_s) &&
               sheet->isAncestorOf(i);
    });
    ASSERT_TRUE(milk);
    ASSERT_TRUE(app.rightClick(milk));
    QObject* menu = openMenu(app);
    ASSERT_TRUE(menu) << "no menu opened";
    EXPECT_EQ(walk(app, menu), (QStringList{u"Add as Cell"_s}));
    closeMenus(app);

    ASSERT_TRUE(app.rightClick(milk));
    ASSERT_TRUE(openMenu(app));
    for (int i = 0; i < 3; ++i)
        app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    app.settle(500ms);
    EXPECT_FALSE(app.findItem(u"detailBackButton"_s)) << "a detail page opened";
}

namespace {

// The entries of the open menu the keyboard can pick, by Down from where it is, until `text` is
// current; false when a walk through the whole menu never reaches it.
bool downTo(AppWindowDriver& app, QObject* menu, const QString& text) {
    for (int i = 0; i < menu->property("count").toInt() + 1; ++i) {
        QQuickItem* entry = entryAt(menu, menu->property("currentIndex").toInt());
        if (entry && entry->property("text").toString() == text)
            return true;
        app.key(Qt::Key_Down);
        app.settle(20ms);
    }
    return false;
}

QQuickItem* chatView(AppWindowDriver& app) {
    return app.findItem([&app](QQuickItem* i) {
        return i->inherits("QQuickWebEngineView") && i->isVisible() && app.isOnScreen(i);
    });
}

// The rows the open menu draws, in order: an entry's text, "-" for a rule.
QStringList drawnRows(AppWindowDriver& app, QObject* menu) {
    QStringList rows;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* row = entryAt(menu, i);
        if (row && drawn(app, row))
            rows << (row->inherits("QQuickMenuSeparator") ? u"-"_s : row->property("text").toString());
    }
    return rows;
}

bool actionsButton(QQuickItem* i) {
    return AppWindowDriver::hasText(i, u"Actions"_s) && i->inherits("QQuickAbstractButton");
}

} // namespace

// A job's docked page with its chat focused: "…" opens the actions menu, which takes the keys.
// Escape closes it and sends nothing, the focus back where it was; the walk reaches only its
// entries (no rule, no usage line). Share opens the link's menu, which walks too: Return on Copy Link copies
// it. Down to Mark Done and Return marks the job done on the server, and its page closes.
TEST(AppWindowMenuKeyboard, AJobPagesActionsMenuWalksByKeyboardFromItsChat) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(clickOn(app, textIn(u"Draft the release notes"_s)));
    ASSERT_TRUE(app.waitForItem(actionsButton));
    auto& server = app.server().server();

    QPointer<QQuickItem> chat;
    ASSERT_TRUE(app.waitUntil([&] { return (chat = chatView(app)) != nullptr; }, 10s)) << "no chat shown";
    chat->forceActiveFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(app.waitUntil([&] { return chat->hasActiveFocus(); }, 5s));
    server.clearRequests();

    ASSERT_TRUE(clickOn(app, actionsButton));
    QObject* menu = openMenu(app);
    ASSERT_TRUE(menu) << "no menu opened";
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); }, 5s)) << "Escape left it open";
    // Back on the button that took the focus with the click that opened it, out of the menu.
    EXPECT_TRUE(app.waitUntil(
        [&] {
            QQuickItem* focused = app.window()->activeFocusItem();
            return focused && actionsButton(focused);
        },
        5s))
        << "the focus did not come back";
    app.settle(200ms);
    EXPECT_TRUE(server.requestsTo("PATCH", u"/api/jobs/:id"_s).isEmpty()) << "Escape changed the job";

    ASSERT_TRUE(clickOn(app, actionsButton));
    menu = openMenu(app);
    ASSERT_TRUE(menu) << "no menu opened again";
    EXPECT_EQ(app.shownMenus().size(), 1);
    // Its two usage lines (the figures vary), then its sections between rules.
    const QStringList rows = drawnRows(app, menu);
    EXPECT_EQ(rows.mid(2),
              (QStringList{u"-"_s, u"Mark Done"_s, u"Archive"_s, u"-"_s, u"Auto-approve Actions"_s, u"-"_s,
                           u"Share"_s, u"Copy as Markdown"_s, u"Report\u2026"_s, u"-"_s, u"Move to\u2026"_s,
                           u"-"_s, u"Delete Job"_s}))
        << rows.join(u" | "_s).toStdString();
    EXPECT_EQ(rows.value(1), u"Writer"_s);
    const QStringList reached = walk(app, menu);
    EXPECT_TRUE(reached.contains(u"Mark Done"_s) && reached.contains(u"Delete Job"_s))
        << reached.join(u", "_s).toStdString();
    // Share, then the link's own menu by keyboard.
    closeMenus(app);
    ASSERT_TRUE(clickOn(app, actionsButton));
    menu = openMenu(app);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(downTo(app, menu, u"Share"_s));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitUntil(
        [&] {
            const auto shown = app.shownMenus();
            return shown.size() == 1 && shown.first() != menu && shown.first()->property("opened").toBool();
        },
        5s))
        << "the link's menu did not open";
    QObject* share = app.shownMenus().first();
    EXPECT_EQ(pickable(app, share), (QStringList{u"Copy Link"_s, u"Email Link"_s}));
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(downTo(app, share, u"Copy Link"_s));
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5s))
        << "Return copied nothing";
    EXPECT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); }, 5s));

    closeMenus(app);
    ASSERT_TRUE(clickOn(app, actionsButton));
    menu = openMenu(app);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(downTo(app, menu, u"Mark Done"_s)) << "Down never reached Mark Done";
    app.key(Qt::Key_Return);
    const auto patch = server.waitForRequest("PATCH", u"/api/jobs/:id"_s);
    ASSERT_TRUE(patch) << "nothing sent";
    EXPECT_TRUE(patch->body.contains("\"is_done\":true")) << patch->body.toStdString();
    EXPECT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); }, 5s));

    // A running job marked done leaves its page.
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(actionsButton); }, 5s)) << "the page stayed open";
}
