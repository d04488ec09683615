// A tile's menu in the program's real window: each entry the scene page offers there, and what the
// page does with it (the delete confirmation, a removal the server refuses).

#include "AppWindowDriver.h"

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::Response;

namespace {

bool sceneHolds(AppWindowDriver& app, const QString& sceneId, const QString& assetId) {
    const auto assets = app.server().cells().assets(sceneId);
    if (!assets)
        return false;
    for (const auto& a : *assets)
        if (a.is_object() && a.as_object().if_contains("id") &&
            a.as_object().at("id").as_string() == assetId.toStdString())
            return true;
    return false;
}

QQuickItem* toastText(AppWindowDriver& app, const QString& text) {
    return app.waitForItem(
        [text](QQuickItem* i) { return AppWindowDriver::hasText(i, text) && i->inherits("QQuickText"); });
}

// The sheet the scene page presents ("widgetEdit" for the cell's editor), empty when none.
QString presentedSheet(AppWindowDriver& app) {
    QQuickItem* pageItem = app.findItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ScenePage_"_s);
    });
    QObject* page = pageItem ? pageItem->property("page").value<QObject*>() : nullptr;
    return page ? page->property("presentedSheet").toString() : QString();
}

bool detailSheetShows(AppWindowDriver& app) {
    return app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"widgetDetailSheet"_s && i->width() > 0; });
}

// A tile's menu opens at the pointer. The offscreen platform's pointer stays where it is put, not
// where the test's clicks go: put it there first, as a window system would have it.
void pointAt(AppWindowDriver& app, QPointF windowPoint) {
    QCursor::setPos(app.window()->mapToGlobal(windowPoint.toPoint()));
}

} // namespace

TEST(AppWindowTileMenu, DeletingANoteAsksFirstThenDeletesItFromTheWorld) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // A cell that lives elsewhere is only removed from the scene; a note is deleted for good.
    ASSERT_TRUE(app.waitForTile(u"a-launch-status"_s));
    app.click(app.waitForTile(u"a-launch-status"_s), Qt::RightButton);
    ASSERT_TRUE(app.waitForMenuEntry(u"Remove"_s));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) { return i->objectName() == u"menu:deleteAsset:Delete"_s; }));
    app.key(Qt::Key_Escape);
    app.settle(std::chrono::milliseconds(200));

    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Delete"_s));
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Delete Launch notes?"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(title) << "no confirmation";
    EXPECT_TRUE(app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"This will permanently delete the cell. This can't be undone."_s);
    }));
    app.settle(std::chrono::milliseconds(200));

    // Cancel keeps the note; Delete sends the world's delete and takes the tile away.
    QQuickItem* cancel = app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Cancel"_s) && i->inherits("QQuickAbstractButton");
    });
    ASSERT_TRUE(cancel);
    app.click(cancel);
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Delete Launch notes?"_s); });
    }));
    app.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(app.server().server().requestsTo("DELETE", u"/api/orgs/:id/assets/:asset"_s).isEmpty());
    ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));

    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Delete"_s));
    ASSERT_TRUE(app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Delete Launch notes?"_s); }));
    app.settle(std::chrono::milliseconds(200));
    QQuickItem* confirm = app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Delete"_s) && i->inherits("QQuickAbstractButton") &&
               !i->inherits("QQuickMenuItem");
    });
    ASSERT_TRUE(confirm);
    app.click(confirm);
    const auto sent = app.server().server().waitForRequest("DELETE", u"/api/orgs/:id/assets/:asset"_s);
    ASSERT_TRUE(sent) << "no delete was sent";
    EXPECT_EQ(sent->path, u"/api/orgs/w-studio/assets/a-launch-notes"_s);
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem([](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-notes"_s); });
    }));
    EXPECT_TRUE(app.waitUntil([&] { return !sceneHolds(app, u"s-launch"_s, u"a-launch-notes"_s); }));
}

TEST(AppWindowTileMenu, ARemovalTheServerRefusesKeepsTheCellAndSaysSo) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.server().server().respond("DELETE", u"/api/scenes/:id/assets/:asset"_s,
                                  Response::error(500, u"no"_s));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Remove"_s));
    EXPECT_TRUE(toastText(app, u"Failed to remove Staging"_s)) << "the failure was not shown";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(app.findItem([](QQuickItem* i) {
        return AppWindowDriver::isTileOf(i, u"a-launch-status"_s);
    })) << "the cell left the page though it is still in the scene";

    // Once the server takes it, the cell goes.
    auto& server = app.server().server();
    server.respond("DELETE", u"/api/scenes/:id/assets/:asset"_s,
                   Response::json(boost::json::object{{"ok", true}}));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Remove"_s));
    ASSERT_TRUE(app.waitUntil([&] {
        return server.requestsTo("DELETE", u"/api/scenes/:id/assets/:asset"_s).size() == 2;
    })) << "the second Remove sent nothing";
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-status"_s); });
    }));
}

TEST(AppWindowTileMenu, SelectStartsSelectModeWithTheCellMarked) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"Select"_s));
    // The marked cell's label at its corner.
    QQuickItem* badge = app.waitForItem([&](QQuickItem* i) {
        return i->metaObject()->className() == QByteArray("PopBadge_QMLTYPE_0") ||
               (QString::fromUtf8(i->metaObject()->className()).startsWith(u"PopBadge"_s) && i->width() > 0);
    });
    ASSERT_TRUE(badge) << "the cell is not marked";
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    EXPECT_TRUE(facts->parentItem()->isAncestorOf(badge));

    // In select mode the focus entry takes the focus away again.
    app.settle(std::chrono::milliseconds(200));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"Remove Focus"_s));
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem([](QQuickItem* i) {
            return QString::fromUtf8(i->metaObject()->className()).startsWith(u"PopBadge"_s);
        });
    }));
}

TEST(AppWindowTileMenu, EditWidgetOpensTheCellsEditor) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"Edit Widget"_s));
    QQuickItem* pageItem = app.findItem([](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ScenePage_"_s);
    });
    ASSERT_TRUE(pageItem);
    QObject* page = pageItem->property("page").value<QObject*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(
        app.waitUntil([&] { return page->property("presentedSheet").toString() == u"widgetEdit"_s; }));
    // A cell without configuration fields: the swap view, titled "Edit Widget".
    EXPECT_TRUE(app.waitForItem(u"widgetAssetSwapView"_s)) << "no editor for the cell";
}

// The status type of the seed's catalogue offers an uptime view.
TEST(AppWindowTileMenu, AddViewMakesACellOfTheChosenView) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-status"_s, u"Add Widget View"_s));
    QQuickItem* view = app.waitForMenuEntry(u"Uptime"_s);
    ASSERT_TRUE(view) << "the submenu shows no view";
    app.settle(std::chrono::milliseconds(150));
    app.click(view);
    const auto created = app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets"_s);
    ASSERT_TRUE(created);
    EXPECT_NE(created->body.indexOf("tarvik/widget"), -1) << created->body.toStdString();
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickText") && i->property("text").toString() == u"Staging \u2014 Uptime"_s;
    })) << "the new cell is not on the page";

    // A cell whose type offers no further views has no such submenu.
    app.settle(std::chrono::milliseconds(300));
    app.click(app.waitForTile(u"a-launch-facts"_s), Qt::RightButton);
    ASSERT_TRUE(app.waitForMenuEntry(u"Remove"_s));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Add Widget View"_s) && i->inherits("QQuickMenuItem") &&
               i->height() > 0;
    }));
}

TEST(AppWindowTileMenu, AListItemOfTheDetailSheetIsAddedAsACell) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // A tap before the tile's content has loaded is repeated.
    QQuickItem* sheet = nullptr;
    for (int attempt = 0; attempt < 3 && !sheet; ++attempt) {
        // The tile's title: a tap on a row would open the sheet on that item's page.
        QQuickItem* t = app.waitForTile(u"a-launch-tasks"_s);
        app.click(t->mapToScene(QPointF(t->width() / 2, 14)));
        sheet = app.waitForItem(
            [](QQuickItem* i) {
                return QString::fromUtf8(i->metaObject()->className()).startsWith(u"WidgetDetailSheet"_s) &&
                       i->width() > 0;
            },
            std::chrono::seconds(4));
    }
    ASSERT_TRUE(sheet);
    app.settle(std::chrono::milliseconds(500)); // the sheet's entrance
    QQuickItem* row = app.waitForItem([sheet](QQuickItem* i) {
        return i->inherits("QQuickText") && AppWindowDriver::hasText(i, u"Write release notes"_s) &&
               sheet->isAncestorOf(i);
    });
    ASSERT_TRUE(row);
    app.click(row, Qt::RightButton);
    QQuickItem* add = app.waitForMenuEntry(u"Add as Cell"_s);
    ASSERT_TRUE(add);
    app.settle(std::chrono::milliseconds(150));
    app.click(add);
    const auto created = app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets"_s);
    ASSERT_TRUE(created);
    EXPECT_NE(created->body.indexOf("Write release notes"), -1) << created->body.toStdString();
}

TEST(AppWindowTileMenu, NewLayerNamesALayerAndMovesTheCellIntoIt) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"New Layer\u2026"_s));
    QQuickItem* field = app.waitForItem(u"newLayerName"_s);
    ASSERT_TRUE(field) << "no naming alert";
    app.settle(std::chrono::milliseconds(200));
    app.click(field);
    app.type(u"  Press kit "_s);
    app.click(app.findItem(u"newLayerCreate"_s));
    const auto made = app.server().server().waitForRequest("POST", u"/api/scenes/:id/layers"_s);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->json().as_object().at("name").as_string(), "Press kit");
    const auto moved = app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets/:asset/layer"_s);
    ASSERT_TRUE(moved) << "the cell was not moved into the new layer";
    EXPECT_EQ(moved->path, u"/api/scenes/s-launch/assets/a-launch-facts/layer"_s);
    EXPECT_EQ(moved->json().as_object().at("layer").as_string(), "press-kit");
}

// A naming alert closed with Escape sends nothing, and the next New Layer opens it again.
TEST(AppWindowTileMenu, ANewLayerAlertClosedUnusedOpensAgain) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const auto shownField = [](QQuickItem* i) {
        return i->objectName() == u"newLayerName"_s && i->isVisible();
    };
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"New Layer\u2026"_s));
    ASSERT_TRUE(app.waitForItem(shownField)) << "no naming alert";
    app.settle(std::chrono::milliseconds(200));
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(shownField); })) << "the alert stayed";
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"New Layer\u2026"_s));
    QQuickItem* field = app.waitForItem(shownField);
    ASSERT_TRUE(field) << "the alert did not open a second time";
    app.settle(std::chrono::milliseconds(200));
    app.click(field);
    app.type(u"Drafts"_s);
    app.click(app.findItem(u"newLayerCreate"_s));
    const auto moved = app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets/:asset/layer"_s);
    ASSERT_TRUE(moved) << "the cell was not moved into the new layer";
    EXPECT_EQ(moved->path, u"/api/scenes/s-launch/assets/a-launch-notes/layer"_s);
    EXPECT_EQ(app.server().server().requestsTo("POST", u"/api/scenes/:id/layers"_s).size(), 1);
}

TEST(AppWindowTileMenu, AFailedNewLayerSaysWhyAndKeepsTheName) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.server().server().respond("POST", u"/api/scenes/:id/layers"_s, Response::error(409, u"Taken"_s));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"New Layer\u2026"_s));
    QQuickItem* field = app.waitForItem(u"newLayerName"_s);
    ASSERT_TRUE(field);
    app.settle(std::chrono::milliseconds(200));
    app.click(field);
    app.type(u"Ops"_s);
    app.click(app.findItem(u"newLayerCreate"_s));
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"newLayerFailureMessage"_s &&
               i->property("text").toString() == u"Server error: Taken"_s && i->isVisible();
    })) << "the failure was not shown";
    EXPECT_EQ(field->property("text").toString(), u"Ops"_s);
}

// The sheet opens, closes on Escape, and opens again for the next pick.
TEST(AppWindowTileMenu, AboutThisCellOpensItsSheetEachTime) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const auto shownSheet = [](QQuickItem* i) {
        return i->objectName() == u"cellSheet-facts"_s && i->isVisible() && i->width() > 0;
    };
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-facts"_s, u"About this cell"_s));
        ASSERT_TRUE(app.waitForItem(shownSheet)) << "no sheet";
        EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
            return i->objectName() == u"factsKind"_s && i->property("text").toString() == u"Typed in"_s &&
                   i->isVisible();
        })) << "the facts did not load";
        app.key(Qt::Key_Escape);
        EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(shownSheet); }));
    }
}

// Copy to Scene lists the world's other scenes, each with the copy symbol; Move to Scene the same
// with the arrow; a pick sends the transfer in its mode.
TEST(AppWindowTileMenu, TheTransferSubmenusListTheOtherScenesWithTheirSymbols) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Move to Scene"_s));
    QQuickItem* target = app.waitForMenuEntry(u"Research"_s);
    ASSERT_TRUE(target) << "the move submenu lists no scene";
    EXPECT_EQ(target->property("entry").toMap().value(u"icon"_s).toString(), u"arrow.right"_s);
    app.settle(std::chrono::milliseconds(150));
    app.click(target);
    const auto sent =
        app.server().server().waitForRequest("POST", u"/api/scenes/:id/assets/:asset/transfer"_s);
    ASSERT_TRUE(sent) << "no transfer was sent";
    EXPECT_EQ(sent->path, u"/api/scenes/s-launch/assets/a-launch-notes/transfer"_s);
    EXPECT_NE(sent->body.indexOf("move"), -1);
}

// The "…" button over the corner of a tile opens the tile's menu.
TEST(AppWindowTileMenu, TheMoreButtonOverATilesCornerOpensItsMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const auto openEntry = [](QQuickItem* i) {
        return i->inherits("QQuickMenuItem") && AppWindowDriver::menuIsOpen(i);
    };
    QQuickItem* button = app.waitForItem([](QQuickItem* i) {
        return QString::fromLatin1(i->metaObject()->className()).startsWith(u"GridMenuButton"_s) &&
               i->property("floating").toBool();
    });
    ASSERT_TRUE(button);
    app.click(button);
    ASSERT_TRUE(app.waitForItem(openEntry));
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(openEntry) == nullptr; }));
}

// A larger tile's header: its "…" button, beside the title, opens the tile's menu and not the
// cell; its title opens the cell.
TEST(AppWindowTileMenu, ALargeTilesHeaderOpensItsMenuFromItsButtonAndTheCellFromItsTitle) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* board = app.waitForTile(u"a-research-board"_s);
    ASSERT_TRUE(board);
    QQuickItem* button = app.waitForItem([board](QQuickItem* i) {
        if (!QString::fromLatin1(i->metaObject()->className()).startsWith(u"GridMenuButton"_s) ||
            i->property("floating").toBool() || !i->isVisible())
            return false;
        for (QQuickItem* p = i->parentItem(); p; p = p->parentItem())
            if (p == board)
                return true;
        return false;
    });
    ASSERT_TRUE(button) << "the header shows no menu button";
    pointAt(app, app.centerOf(button));
    app.click(button);
    const QPointer<QQuickItem> entry = app.waitForMenuEntry(u"Edit Widget"_s);
    ASSERT_TRUE(entry) << "the header's button opened no menu";
    EXPECT_FALSE(detailSheetShows(app)) << "the button's click also opened the cell";
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !entry || !AppWindowDriver::menuIsOpen(entry); }));

    // The title, left of the button and on its line.
    const QPointF title =
        button->mapToItem(board, QPointF(0, button->height() / 2)) - QPointF(board->width() / 3, 0);
    app.click(board->mapToScene(title));
    EXPECT_TRUE(app.waitUntil([&] { return detailSheetShows(app); })) << "the title did not open the cell";
}

// A press outside the open menu closes it and goes no further: the tile under the press is not
// opened (a desktop menu takes the click that dismisses it).
TEST(AppWindowTileMenu, APressOutsideTheOpenMenuOnlyClosesIt) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    pointAt(app, app.centerOf(facts));
    app.click(facts, Qt::RightButton);
    const QPointer<QQuickItem> entry = app.waitForMenuEntry(u"Edit Widget"_s);
    ASSERT_TRUE(entry && app.waitUntilAtRest(entry));

    // The title of another tile, beside the menu.
    QQuickItem* tasks = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(tasks);
    const QPointF title = tasks->mapToScene(QPointF(tasks->width() / 2, 14));
    ASSERT_FALSE(AppWindowDriver::menuRect(entry).contains(title));
    app.click(title);
    EXPECT_TRUE(app.waitUntil([&] { return !entry || !AppWindowDriver::menuIsOpen(entry); }))
        << "the menu stayed open";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(detailSheetShows(app)) << "the press went through the menu to the tile under it";

    // With the menu closed, the same click opens the cell.
    app.click(title);
    EXPECT_TRUE(app.waitUntil([&] { return detailSheetShows(app); }));
}

// A click that comes as soon as the menu is asked for, before the window has drawn it (a click
// already queued on a busy machine, or from a quick hand), lands on the entry that shows there:
// the menu lays its rows out and takes its place before the click goes on, so the click neither
// misses the entry nor reaches the tile that a menu still one row high leaves uncovered.
TEST(AppWindowTileMenu, AnEntryClickedAsSoonAsTheMenuOpensIsPicked) {
    AppWindowDriver::Options options;
    options.size = {1200, 1000}; // tall enough for the menu to open downwards from the pointer
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    app.scrollIntoView(facts);
    // The menu opens on the tile and moves with it: measured on a tile still settling after the
    // scroll, the entry's place would not be the one the second opening gives.
    ASSERT_TRUE(app.waitUntilStill(facts));
    const QPointF at = app.centerOf(facts);
    pointAt(app, at);

    // Where the entry comes to rest in the menu opened there.
    app.click(at, Qt::RightButton);
    const QPointer<QQuickItem> shown = app.waitForMenuEntry(u"Edit Widget"_s);
    ASSERT_TRUE(shown && app.waitUntilAtRest(shown));
    const QPointF offset = app.centerOf(shown) - at;
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !shown || !AppWindowDriver::menuIsOpen(shown); }));
    app.settle(std::chrono::milliseconds(100));

    // Open it again and click there at once, before the window draws again.
    QTest::mouseClick(app.window(), Qt::RightButton, Qt::NoModifier, at.toPoint());
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::NoModifier, (at + offset).toPoint());
    EXPECT_TRUE(app.waitUntil([&] { return presentedSheet(app) == u"widgetEdit"_s; }))
        << "the click did not pick Edit Widget";
    EXPECT_FALSE(detailSheetShows(app)) << "the click went through the menu to a tile";
}

// A refresh of the cell while its menu is open (a new name, so a new time of change in the menu's
// first row) updates the rows where they are: the row under the pointer is not made again under a
// click.
TEST(AppWindowTileMenu, ARefreshOfTheCellKeepsTheRowsOfItsOpenMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    ASSERT_TRUE(facts);
    app.click(facts, Qt::RightButton);
    const QPointer<QQuickItem> entry = app.waitForMenuEntry(u"Edit Widget"_s);
    ASSERT_TRUE(entry && app.waitUntilAtRest(entry));

    ASSERT_TRUE(app.server().cells().update(u"s-launch"_s, u"a-launch-facts"_s,
                                            boost::json::object{{"name", "Release dates"}}));
    app.server().pulseScene(u"s-launch"_s);
    ASSERT_TRUE(app.waitForMenuEntry(u"Updated now"_s)) << "the refresh did not reach the open menu";
    ASSERT_TRUE(entry) << "the open menu's rows were made again";
    EXPECT_TRUE(AppWindowDriver::menuIsOpen(entry));
    app.click(entry);
    EXPECT_TRUE(app.waitUntil([&] { return presentedSheet(app) == u"widgetEdit"_s; }));
}

// The "…" button draws its focus ring only while the keyboard has brought focus to it, and the
// focused button opens the menu from the keyboard.
TEST(AppWindowTileMenu, TheMenuButtonShowsItsRingOnlyWhileFocusedFromTheKeyboard) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-status"_s);
    ASSERT_TRUE(tile);
    QQuickItem* button = AppWindowDriver::findUnder(tile, [](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"GridMenuButton"_s) &&
               i->isVisible();
    });
    ASSERT_TRUE(button) << "no menu button on the tile";
    auto* ring = button->property("background").value<QQuickItem*>();
    ASSERT_TRUE(ring);
    const auto ringColour = [ring] {
        QObject* border = ring->property("border").value<QObject*>();
        return border ? border->property("color").value<QColor>() : QColor();
    };
    EXPECT_FALSE(ring->isVisible()) << "a ring before the button had focus";

    button->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(app.waitUntil([&] { return button->property("visualFocus").toBool(); }));
    EXPECT_TRUE(app.waitUntil([&] { return ring->isVisible(); })) << "no ring on the focused button";
    EXPECT_GT(ringColour().alpha(), 0) << "the ring is drawn clear";

    app.key(Qt::Key_Space);
    EXPECT_TRUE(app.waitForMenuEntry(u"Remove"_s)) << "the focused button opened no menu";
    app.key(Qt::Key_Escape);
    // A click moves focus off the button the way a pointer does: the ring goes.
    app.click(tile);
    EXPECT_TRUE(app.waitUntil([&] { return !ring->isVisible(); }))
        << "the ring stayed after a click elsewhere";
}
