// What is on top keeps the pointer, in the real window: a right click on a world row in the
// switcher opens only that row's menu, nothing under a modal sheet answers a right click, a
// disabled menu entry does nothing, a docked sheet leaves the page answering, the tray panel's
// pages take their own taps, and the arrival banner stays usable beside the docked job's rail.
// And entries that close their sheet and then act still act: the note editor's Delete deletes the
// note once confirmed, and the all-jobs sheet's "Schedule this" opens the schedule picker.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "navigation/NavigationCoordinator.h"
#include "program/AppProgram.h"
#include "shell/entry/ShellApplication.h"
#include "shell/entry/ShellServices.h"
#include "shell/tray/TrayPanel.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

// The texts of the entries of `menu` that show.
QStringList entriesOf(AppWindowDriver& app, QObject* menu) {
    QStringList texts;
    for (QQuickItem* entry : app.findItems([menu](QQuickItem* i) {
             return i->inherits("QQuickMenuItem") && i->property("menu").value<QObject*>() == menu;
         }))
        texts << entry->property("text").toString();
    return texts;
}

std::string describe(AppWindowDriver& app) {
    std::string out;
    for (QObject* menu : app.shownMenus())
        out += "[" + entriesOf(app, menu).join(u", "_s).toStdString() + "] ";
    return out;
}

// Opens Launch plan's add-to-scene sheet on the Markets page, its rows listed and still.
QQuickItem* openMarkets(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    // The tiles are laid out under the sheet: they would answer a right click beneath it.
    if (!app.waitForTile(u"a-launch-notes"_s))
        return nullptr;
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    if (!plus)
        return nullptr;
    app.click(plus);
    QQuickItem* tile = app.waitForItem(u"tile_markets"_s);
    if (!tile || !app.waitUntilStill(tile))
        return nullptr;
    app.click(tile);
    QQuickItem* row = app.waitForItem(u"itemRow_mkt-beta"_s);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    if (!row || !stack || !app.waitUntil([stack] { return !stack->property("busy").toBool(); }) ||
        !app.waitUntilStill(row))
        return nullptr;
    return row;
}

bool isSceneArchive(const tarvik::testing::Request& r) {
    return r.path.startsWith(u"/api/scenes/"_s) &&
           (r.path.endsWith(u"/archive"_s) || r.body.contains("isArchived"));
}

// The arrival banner's Dismiss button, once it has come to rest; null without a banner.
QQuickItem* bannerDismissAtRest(AppWindowDriver& app) {
    QQuickItem* dismiss = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString() == u"Dismiss"_s;
    });
    return dismiss && app.waitUntilStill(dismiss) ? dismiss : nullptr;
}

} // namespace

// The switcher lies over the sidebar's scene rows: a right click on each world row opens that
// row's menu alone, and closing it archives nothing.
TEST(AppWindowPointerLayers, ARightClickOnAWorldRowOpensOnlyItsMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* button = app.waitForItem(u"worldSwitcherButton"_s);
    ASSERT_TRUE(button);
    app.click(button);
    for (const QString& world : {u"Studio"_s, u"Home"_s}) {
        SCOPED_TRACE(world.toStdString());
        QQuickItem* row = app.waitForItem([world](QQuickItem* i) {
            return i->property("name").toString() == world && i->property("archived").isValid() &&
                   !i->property("archived").toBool() && i->isVisible();
        });
        ASSERT_TRUE(row) << "no row of the world";
        ASSERT_TRUE(app.rightClick(row));
        QQuickItem* entry = app.waitForMenuEntry(u"World Settings"_s);
        ASSERT_TRUE(entry) << "the world row's menu did not open";
        ASSERT_TRUE(app.waitUntilAtRest(entry));
        EXPECT_EQ(app.shownMenus().size(), 1) << describe(app);
        app.key(Qt::Key_Escape);
        ASSERT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); })) << describe(app);
    }
    app.settle(200ms);
    for (const auto& r : app.server().server().requests())
        EXPECT_FALSE(isSceneArchive(r)) << r.method.toStdString() << " " << r.path.toStdString();
}

// Under the modal add-to-scene sheet lie the scene's tiles. A right click on a provider row opens
// the row's menu alone; one on the sheet where no row is, and one outside the sheet, open none.
TEST(AppWindowPointerLayers, NothingUnderAModalSheetAnswersARightClick) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* row = openMarkets(app);
    ASSERT_TRUE(row) << "the provider page did not list its items";
    ASSERT_TRUE(app.rightClick(row));
    QQuickItem* remove = app.waitForMenuEntry(u"Delete"_s);
    ASSERT_TRUE(remove) << "the row's menu did not open";
    ASSERT_TRUE(app.waitUntilAtRest(remove));
    ASSERT_EQ(app.shownMenus().size(), 1) << describe(app);
    EXPECT_EQ(entriesOf(app, app.shownMenus().first()), (QStringList{u"Delete"_s}));
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return app.shownMenus().isEmpty(); })) << describe(app);

    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack);
    const QRectF sheet = stack->mapRectToScene(QRectF(0, 0, stack->width(), stack->height()));
    const QRectF rowRect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    struct Case {
        const char* name;
        QPointF at;
    };
    const Case cases[] = {
        {"on the sheet below its rows", QPointF(sheet.center().x(), sheet.bottom() - 12)},
        {"beside the sheet", QPointF(sheet.left() / 2, sheet.center().y())},
    };
    ASSERT_GT(sheet.bottom() - 12, rowRect.bottom()) << "no room below the rows";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.pointAt(c.at);
        app.click(c.at, Qt::RightButton);
        app.settle(400ms);
        EXPECT_TRUE(app.shownMenus().isEmpty()) << describe(app);
        EXPECT_TRUE(app.findItem(u"browserStack"_s)) << "the sheet went";
    }
}

// A tile's menu heads its layer rows with "Move to", an entry that does nothing: a click on it
// leaves that one menu open, asks the server nothing and opens nothing beneath it.
TEST(AppWindowPointerLayers, ADisabledEntryTakesItsClickAndDoesNothing) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(app.rightClick(tile));
    QQuickItem* heading = app.waitForMenuEntry(u"Move to"_s);
    ASSERT_TRUE(heading) << "the tile's menu did not open";
    ASSERT_TRUE(app.waitUntilAtRest(heading));
    ASSERT_FALSE(heading->isEnabled());
    auto& navigation = app.services().navigation();
    const auto focused = navigation.focusedAssetId();
    const auto before = app.server().server().requests().size();
    app.click(heading);
    app.settle(500ms);
    EXPECT_TRUE(AppWindowDriver::menuIsOpen(heading)) << "the menu closed";
    EXPECT_EQ(app.shownMenus().size(), 1) << describe(app);
    EXPECT_EQ(navigation.focusedAssetId(), focused) << "a cell beneath the menu opened";
    const auto requests = app.server().server().requests();
    for (auto i = before; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].method, QByteArray("GET")) << requests[i].path.toStdString();
}

// A docked detail sheet leaves the rest of the page answering: a click on another tile's title
// opens that cell in the sheet.
TEST(AppWindowPointerLayers, ThePageAnswersAClickWithASheetDocked) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-metric"_s));
    QQuickItem* dock = app.waitForShown(u"detailDockButton"_s);
    ASSERT_TRUE(dock);
    ASSERT_TRUE(app.waitUntilStill(dock));
    app.click(dock);
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        sheet = app.findItem(u"widgetDetailSheet"_s);
        return sheet && sheet->property("environment").value<QObject*>() &&
               sheet->property("environment").value<QObject*>()->property("isDocked").toBool();
    })) << "the sheet did not dock";
    ASSERT_TRUE(app.waitUntilStill(sheet));
    const QRectF docked = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
    auto& navigation = app.services().navigation();
    // The title of a tile the column does not cover.
    QString other;
    QPointF title;
    for (const QString& id :
         {u"a-launch-facts"_s, u"a-launch-notes"_s, u"a-launch-status"_s, u"a-launch-tasks"_s}) {
        QQuickItem* tile = app.waitForTile(id);
        if (!tile || !app.isOnScreen(tile))
            continue;
        const QPointF at = tile->mapToScene(QPointF(tile->width() / 2, 14));
        if (!docked.contains(at) && QRectF(QPointF(0, 0), app.window()->size()).contains(at)) {
            other = id;
            title = at;
            break;
        }
    }
    ASSERT_FALSE(other.isEmpty()) << "every tile lies under the docked column";
    app.click(title);
    EXPECT_TRUE(app.waitUntil([&] { return navigation.focusedAssetId() == other; }))
        << "the page ignored the click: " << navigation.focusedAssetId().value_or(u"none"_s).toStdString();
}

// Delete in the note editor's menu closes the editor, asks, and once confirmed the server is told
// to delete the note.
TEST(AppWindowPointerLayers, TheNoteEditorsDeleteDeletesTheNoteOnceConfirmed) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    ASSERT_TRUE(app.waitForItem(u"noteEditorText"_s)) << "no note editor";
    ASSERT_TRUE(app.pickFromButtonMenu(u"editableAssetMenuButton"_s, u"Delete"_s)) << "no Delete";
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"noteEditorText"_s); })) << "the editor stayed";
    QQuickItem* question = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && i->property("text").toString().startsWith(u"Delete "_s) &&
               i->property("text").toString().endsWith(u'?');
    });
    ASSERT_TRUE(question) << "nothing asked";
    auto& server = app.server().server();
    EXPECT_TRUE(server.requestsTo("DELETE", u"/api/orgs/:id/assets/:asset"_s).isEmpty()) << "deleted unasked";
    QQuickItem* confirm = app.waitForItem([question](QQuickItem* i) {
        QQuickItem* box = question->parentItem();
        return i->inherits("QQuickAbstractButton") && AppWindowDriver::hasText(i, u"Delete"_s) && box &&
               AppWindowDriver::isWithin(i, box);
    });
    ASSERT_TRUE(confirm) << "no Delete in the question";
    ASSERT_TRUE(app.waitUntilStill(confirm));
    app.click(confirm);
    const auto sent = server.waitForRequest("DELETE", u"/api/orgs/:id/assets/:asset"_s);
    ASSERT_TRUE(sent) << "the server was not told";
    EXPECT_EQ(sent->param(u"asset"_s), u"a-launch-notes"_s);
}

// "Schedule this" on a finished job in the all-jobs sheet closes the sheet and opens the schedule
// picker for a job like it.
TEST(AppWindowPointerLayers, ScheduleThisOpensTheSchedulePicker) {
    AppWindowDriver::Options options = tarvik::testing::jobsStripsOn();
    // The finished job as its page reads it: the picker starts from its first prompt.
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().route("GET", u"/api/jobs/:id"_s, [](const tarvik::testing::Request& r) {
            if (r.param(u"id"_s) != u"j-launch-metrics"_s)
                return tarvik::testing::Response::error(404, u"Job not found"_s);
            return tarvik::testing::Response::json(boost::json::object{
                {"job",
                 {{"id", "j-launch-metrics"},
                  {"title", "Collect sign-up numbers"},
                  {"sceneId", "s-launch"},
                  {"userId", "u-ada"},
                  {"status", "done"},
                  {"createdAt", "2026-12-16T08:00:00.000Z"}}},
                {"messages", boost::json::array{{{"id", "m-1"},
                                                 {"role", "user"},
                                                 {"content", "Count the sign-ups"},
                                                 {"createdAt", "2026-12-16T08:00:00.000Z"}}}}});
        });
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // The jobs strip's header opens the all-jobs sheet.
    ASSERT_TRUE(tarvik::testing::openAllJobs(app)) << "no jobs strip";
    const auto inSheet = [](QQuickItem* i) {
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (QByteArray(p->metaObject()->className()).startsWith("AllJobsSheet"))
                return true;
        return false;
    };
    // The finished job is under the Done filter (not the sheet's Done, which closes it).
    QQuickItem* done = app.waitForItem([&](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString().startsWith(u"Done"_s) &&
               i->property("current").isValid() && inSheet(i);
    });
    ASSERT_TRUE(done) << "no Done filter";
    ASSERT_TRUE(app.waitUntilStill(done));
    app.click(done);
    QPointer<QQuickItem> card = app.waitForItem([&](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, u"Collect sign-up numbers"_s) &&
               inSheet(i);
    });
    ASSERT_TRUE(card) << "the all-jobs sheet does not list the finished job";
    ASSERT_TRUE(app.pickFromMenu([&] { return card && app.rightClick(card); }, u"Schedule this"_s))
        << "no Schedule this";
    ASSERT_TRUE(app.server().server().waitForRequest("GET", u"/api/jobs/:id"_s)) << "nothing was scheduled";
    EXPECT_TRUE(app.waitUntil([&] {
        QObject* picker = app.window()->findChild<QObject*>(u"composer.schedulePicker"_s);
        return picker && picker->property("opened").toBool();
    })) << "no schedule picker";
    EXPECT_FALSE(app.findItem(inSheet)) << "the all-jobs sheet stayed";
}

// The tray panel's scene page lies over the panel's list and header: a tap on its body selects no
// scene beneath it, and its Back goes back without pressing "Open Tarvik" under it, which would
// close the panel.
TEST(AppWindowPointerLayers, TheTrayPanelsPagesTakeTheirOwnTaps) {
    AppWindowDriver::Options options;
    options.assumeTray = true;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto* tray = app.program().shell().tray();
    ASSERT_TRUE(tray);
    ASSERT_TRUE(app.waitUntil([&] { return tray->isInstalled(); }));
    tray->show();
    ASSERT_TRUE(app.waitUntil([&] { return tray->window() && tray->window()->isExposed(); }));
    QQuickWindow* panel = tray->window();
    const auto find = [panel](const AppWindowDriver::Match& match) {
        return AppWindowDriver::findUnder(panel->contentItem(), [&](QQuickItem* i) {
            for (QQuickItem* p = i; p; p = p->parentItem())
                if (!p->isVisible())
                    return false;
            return match(i);
        });
    };
    const auto tap = [&](QPointF at) {
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        app.settle(100ms);
    };
    QObject* view = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        QQuickItem* root =
            find([](QQuickItem* i) { return i->property("view").value<QObject*>() != nullptr; });
        view = root ? root->property("view").value<QObject*>() : nullptr;
        return view != nullptr;
    }));
    const auto selected = [&] { return view->property("selectedSceneId").toString(); };
    QQuickItem* row = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        row = find([](QQuickItem* i) {
            return i->property("name").toString() == u"Launch plan"_s && i->property("sceneId").isValid();
        });
        return row != nullptr;
    })) << "no scene row in the panel";
    tap(row->mapToScene(QPointF(row->width() / 2, row->height() / 2)));
    ASSERT_TRUE(app.waitUntil([&] { return selected() == u"s-launch"_s; })) << "the scene did not open";
    app.settle(400ms); // the page's entrance

    // The page's body, over the list of scenes.
    QQuickItem* other = find([](QQuickItem* i) {
        return i->property("sceneId").isValid() && i->property("name").toString() == u"Research"_s;
    });
    if (other)
        tap(other->mapToScene(QPointF(other->width() / 2, other->height() / 2)));
    EXPECT_EQ(selected(), u"s-launch"_s) << "a tap on the page chose a scene under it";

    QQuickItem* back = find([](QQuickItem* i) { return i->property("help").toString() == u"Back"_s; });
    ASSERT_TRUE(back);
    tap(back->mapToScene(QPointF(back->width() / 2, back->height() / 2)));
    EXPECT_TRUE(app.waitUntil([&] { return selected().isEmpty(); })) << "Back did not go back";
    app.settle(200ms);
    EXPECT_TRUE(panel->isVisible()) << "the tap reached Open Tarvik under the page";
}

// The arrival banner lies over the content at the top; the docked job's rail at the trailing edge
// starts below it: it covers neither the banner's dismiss button nor is its title covered.
TEST(AppWindowPointerLayers, TheArrivalBannerStaysUsableWithTheRailDocked) {
    AppWindowDriver::Options options;
    options.size = QSize(1300, 900);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* frame = app.dockNewJob();
    ASSERT_TRUE(frame) << "no job docked";
    ASSERT_NEAR(frame->width(), 460, 1) << "the docked job is not on the rail";
    QQuickItem* dismiss = bannerDismissAtRest(app);
    ASSERT_TRUE(dismiss) << "no banner";
    const QRectF rail = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    ASSERT_GT(rail.right(), app.centerOf(dismiss).x()) << "the rail does not reach the banner's column";
    EXPECT_GE(rail.top(), dismiss->mapToScene(QPointF(0, dismiss->height())).y())
        << "the rail starts under the banner";
    app.click(dismiss);
    const auto seen = app.server().server().waitForRequest("POST", u"/api/me/arrivals/:id/seen"_s);
    ASSERT_TRUE(seen) << "the dismissal did not reach the server";
}

// In a window too narrow for the rail, the docked job is a card over a dimmed backdrop: it covers
// the arrival banner as a sheet does. The banner is dimmed with the page, and a click where its
// Dismiss button lies reaches the dock instead of dismissing the notice. Narrowed past 640 px, where
// the page stack takes the window, the banner is usable again.
TEST(AppWindowPointerLayers, TheDockedJobsCardCoversTheArrivalBanner) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 900);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* dismiss = bannerDismissAtRest(app);
    ASSERT_TRUE(dismiss) << "no banner";
    // A spot on the banner's card near its top edge, left of its text's middle, drawn before the dock.
    QQuickItem* banner = app.findItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ArrivalBanner"_s);
    });
    ASSERT_TRUE(banner);
    const QPoint spot = banner->mapToScene(QPointF(banner->width() / 2 - 100, 8 + 6)).toPoint();
    const QColor bannerColour = app.window()->grabWindow().pixelColor(spot);

    QQuickItem* frame = app.dockNewJob();
    ASSERT_TRUE(frame) << "no job docked";
    ASSERT_NEAR(frame->width(), 1200 * 0.9, 1) << "the docked job is not a card";
    app.settle(500ms); // the backdrop's fade
    ASSERT_TRUE(dismiss->isVisible()) << "the banner went away by itself";

    const QColor covered = app.window()->grabWindow().pixelColor(spot);
    EXPECT_LT(covered.lightness(), bannerColour.lightness() - 40)
        << "the banner is drawn over the backdrop (" << covered.name().toStdString() << " against "
        << bannerColour.name().toStdString() << " before)";

    app.server().server().clearRequests();
    app.click(dismiss);
    app.settle(300ms);
    EXPECT_FALSE(app.server().server().waitForRequest("POST", u"/api/me/arrivals/:id/seen"_s, 500ms))
        << "the click went through the card to the banner's Dismiss";
    EXPECT_TRUE(dismiss->isVisible()) << "the banner was dismissed under the card";
    // A right click there opens nothing of the page or the banner beneath.
    ASSERT_TRUE(app.rightClick(dismiss));
    app.settle(300ms);
    EXPECT_TRUE(app.shownMenus().isEmpty()) << describe(app);
    EXPECT_TRUE(app.server().server().requestsTo("POST", u"/api/me/arrivals/:id/seen"_s).isEmpty());

    // Narrowed past the split layout, the dock gives way to the page stack, and the banner over the
    // page takes its Dismiss again.
    app.window()->resize(600, 900);
    ASSERT_TRUE(app.waitUntil([&] { return !frame->isVisible(); })) << "the dock stayed in a narrow window";
    ASSERT_TRUE(dismiss->isVisible()) << "the banner went away in a narrow window";
    ASSERT_TRUE(app.waitUntilStill(dismiss));
    app.click(dismiss);
    EXPECT_TRUE(app.server().server().waitForRequest("POST", u"/api/me/arrivals/:id/seen"_s))
        << "the banner's Dismiss did not reach the server in a narrow window";
}
