// A browser cell in the scene grid of the real window: its page from the development server, an
// address typed into its field, and back again, all inside the tile.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"
#include "support/SanitizerBuild.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/QuickFilePanels.h"
#include "widgets/web/bridge/WebFileTransfer.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "window/GridOrder.h"
#include "window/WindowSteps.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::checklistAsToDoList;
using tarvik::testing::engineReady;
using tarvik::testing::pageTitle;
using tarvik::widgets::web::BrowserCellRegistry;

TEST(AppWindowBrowserCell, BrowsesInsideItsTile) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* field = app.waitForItem(u"browserAddress"_s, std::chrono::seconds(20));
    ASSERT_TRUE(field);
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    const QString start = app.server().server().url(u"/_dev/web/start"_s).toString();
    EXPECT_TRUE(app.waitUntil([&] { return field->property("text").toString() == start; }));

    app.click(field);
    ASSERT_TRUE(field->hasActiveFocus()) << "a click on the field went to the tile";
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(app.server().server().url(u"/_dev/web/weather"_s).toString());
    app.key(Qt::Key_Return);
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Weather on site"_s; }, std::chrono::seconds(30)));
    EXPECT_FALSE(app.findItem([](QQuickItem* i) { return i->objectName() == u"sheet"_s; }));

    QQuickItem* back = app.findItem([field](QQuickItem* i) {
        return i->objectName() == u"browserBack"_s && i->parentItem() == field->parentItem();
    });
    ASSERT_TRUE(back);
    ASSERT_TRUE(app.waitUntil([&] { return back->isEnabled(); }));
    app.click(back);
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    EXPECT_TRUE(app.waitUntil([&] { return field->property("text").toString() == start; }));

    // A link to an attachment asks where to save it, with a panel in the window.
    tarvik::widgets::web::PageBridge::evaluate(
        BrowserCellRegistry::shared().webViewOf(asset),
        u"document.querySelector('a[href$=\"report.csv\"]').click()"_s);
    QSignalSpy placed(&tarvik::widgets::web::WebFileTransfer::shared(),
                      &tarvik::widgets::web::WebFileTransfer::finished);
    QSignalSpy failed(&tarvik::widgets::web::WebFileTransfer::shared(),
                      &tarvik::widgets::web::WebFileTransfer::failed);
    QPointer<QObject> files;
    ASSERT_TRUE(app.waitUntil([&] {
        QObject* panel = tarvik::widgets::web::QuickFilePanels::lastPanel();
        files = panel ? panel->findChild<QObject*>(u"webFileDialog"_s) : nullptr;
        return files && files->property("visible").toBool();
    })) << "no save panel";
    // The panel offers the server's file name; cancelling it cancels the download and writes nothing.
    QQuickItem* name = app.waitForItem(u"fileNameTextField"_s);
    ASSERT_TRUE(name);
    EXPECT_TRUE(app.isOnScreen(name));
    EXPECT_EQ(name->property("text").toString(), u"report.csv"_s);
    ASSERT_TRUE(app.clickText(u"Cancel"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !files; })) << "the panel stays";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(placed.count() + failed.count(), 0);
}

// The program's end takes each browser cell's page with the window that made it, and its profile
// only after it: a page left to the application object's end outlived its engine, and went after
// its profile.
TEST(AppWindowBrowserCell, ThePageGoesWithTheProgramBeforeItsProfile) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    const QString asset = u"a-research-browser"_s;
    QPointer<QObject> view;
    QPointer<QObject> profile;
    QStringList gone;
    {
        AppWindowDriver app;
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Research"_s));
        ASSERT_TRUE(
            app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
        view = BrowserCellRegistry::shared().webViewOf(asset);
        ASSERT_TRUE(view);
        profile = view->property("profile").value<QObject*>();
        ASSERT_TRUE(profile);
        QObject::connect(view, &QObject::destroyed, [&gone] { gone << u"page"_s; });
        QObject::connect(profile, &QObject::destroyed, [&gone] { gone << u"profile"_s; });
    }
    EXPECT_FALSE(view) << "the page outlived the program";
    EXPECT_FALSE(profile) << "the profile outlived the program";
    EXPECT_EQ(gone, (QStringList{u"page"_s, u"profile"_s}));
    EXPECT_FALSE(BrowserCellRegistry::shared().webViewOf(asset));
}

// A sideways two-finger swipe on a touchpad over the page: where the page can still scroll that
// way it scrolls; at its edge it goes back.
TEST(AppWindowBrowserCell, ASidewaysSwipeAtThePagesEdgeGoesBack) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    QQuickItem* view = BrowserCellRegistry::shared().webViewOf(asset);
    ASSERT_TRUE(view);
    // A load the program starts, as a typed address does (a page's own script navigation without a
    // click leaves no history to go back through).
    view->setProperty("url", app.server().server().url(u"/_dev/web/weather"_s));
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Weather on site"_s; }, std::chrono::seconds(30)));
    ASSERT_TRUE(app.waitUntil([&] { return view->property("canGoBack").toBool(); }));
    app.scrollIntoView(view);
    app.settle(std::chrono::milliseconds(200));

    // Two fingers moving right: 8 touchpad events of 40 pixels, 16 ms apart.
    quint64 time = 1'000'000;
    const auto swipeRight = [&] {
        const QPointF at = app.centerOf(view);
        for (int i = 0; i <= 8; ++i) {
            const Qt::ScrollPhase phase = i == 0   ? Qt::ScrollBegin
                                          : i == 8 ? Qt::ScrollEnd
                                                   : Qt::ScrollUpdate;
            const QPoint pixels = phase == Qt::ScrollUpdate ? QPoint(40, 0) : QPoint();
            QWheelEvent wheel(at, app.window()->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton,
                              Qt::NoModifier, phase, false);
            wheel.setTimestamp(time += 16);
            QCoreApplication::sendEvent(app.window(), &wheel);
            app.settle(std::chrono::milliseconds(16));
        }
    };
    const auto scrollX = [&] { return view->property("scrollPosition").toPointF().x(); };

    // A page wider than the cell, scrolled sideways: the swipe scrolls it towards its left edge.
    tarvik::widgets::web::PageBridge::evaluate(
        view, u"document.body.style.width = '3000px'; window.scrollTo(600, 0)"_s);
    ASSERT_TRUE(app.waitUntil([&] { return scrollX() > 500; })) << scrollX();
    swipeRight();
    EXPECT_TRUE(app.waitUntil([&] { return scrollX() < 550; })) << "the page did not scroll: " << scrollX();
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(pageTitle(asset), u"Weather on site"_s) << "a scroll went back";

    // At its left edge the same swipe goes back.
    tarvik::widgets::web::PageBridge::evaluate(view, u"window.scrollTo(0, 0)"_s);
    ASSERT_TRUE(app.waitUntil([&] { return scrollX() == 0; }));
    swipeRight();
    EXPECT_TRUE(app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)))
        << "the swipe did not go back";
}

// Edit Widget on a to-do list opens its to-do sheet, drawn by its experience page; the sheet's close
// button takes it away.
TEST(AppWindowTodoSheet, EditWidgetOnAToDoListOpensItsSheet) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options todo;
    todo.editSeed = checklistAsToDoList;
    AppWindowDriver app(todo);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForItem(u"experienceCell"_s, std::chrono::seconds(20)));
    QQuickItem* tile = app.waitForTile(u"a-launch-tasks"_s);
    ASSERT_TRUE(tile);
    // The tile's floating menu button, at its top trailing corner.
    const auto openMenu = [&] {
        app.click(tile->mapToScene(QPointF(tile->width() - 22, 22)));
        return true;
    };
    ASSERT_TRUE(app.pickFromMenu(openMenu, u"Edit Widget"_s)) << "no menu";
    QQuickItem* sheet = app.waitForItem(
        [](QQuickItem* i) { return i->objectName() == u"todoListExperienceSheet"_s && i->width() > 0; });
    ASSERT_TRUE(sheet) << "no to-do sheet";
    EXPECT_GE(sheet->width(), 600);
    app.settle(std::chrono::milliseconds(300));
    app.click(app.findItem(u"todoSheetClose"_s));
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"todoListExperienceSheet"_s); }));
}

// A double click on a to-do in its tile's page opens the to-do sheet from the tile, with its page
// drawn; its toolbar menu hides the list from the share link, and Delete closes the sheet and asks before the
// cell goes.
TEST(AppWindowTodoSheet, ADoubleClickInTheTilesPageOpensTheSheetWithItsMenu) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options todo;
    todo.editSeed = [](boost::json::object& seed) {
        auto& cell = *AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        cell["type"] = "tarvik/todolist";
        cell["fields"] =
            boost::json::object{{"todos", boost::json::array{boost::json::object{
                                              {"id", "t1"}, {"title", "Freeze features"}, {"done", false}}}}};
    };
    AppWindowDriver app(todo);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* cell = app.waitForItem(u"experienceCell"_s, std::chrono::seconds(20));
    ASSERT_TRUE(cell);
    QQuickItem* view = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            const auto children = cell->findChildren<QQuickItem*>();
            const auto found = std::find_if(children.begin(), children.end(),
                                            [](QQuickItem* i) { return i->inherits("QQuickWebEngineView"); });
            view = found == children.end() ? nullptr : *found;
            return view && !view->property("loading").toBool();
        },
        std::chrono::seconds(30)))
        << "the tile's page did not load";

    // The page's own double click on a to-do asks the program to open the list (again while the
    // page is not listening yet).
    const auto opened = [&]() -> QQuickItem* {
        const auto found = app.findItems([](QQuickItem* i) {
            return i->objectName() == u"todoListExperienceSheet"_s && i->isVisible() && i->width() > 0;
        });
        return found.isEmpty() ? nullptr : found.first();
    };
    for (int attempt = 0; attempt < 10 && !opened(); ++attempt) {
        tarvik::widgets::web::PageBridge::evaluate(
            view, u"(function () { const t = document.querySelector('li span');"
                  " if (t) t.dispatchEvent(new MouseEvent('dblclick', {bubbles: true})); })()"_s);
        app.waitUntil([&] { return opened() != nullptr; }, std::chrono::seconds(2));
    }
    QQuickItem* sheet = opened();
    ASSERT_TRUE(sheet) << "the page's open command did not open the sheet";
    // The sheet draws the list's page, not an empty frame.
    EXPECT_TRUE(app.waitUntil(
        [&] {
            QQuickItem* loader = AppWindowDriver::findUnder(
                sheet, [](QQuickItem* i) { return i->objectName() == u"experienceWebView"_s; });
            auto* page = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
            return page && page->property("url").toUrl().scheme() == u"tarvik-experience"_s &&
                   !page->property("loading").toBool() && page->opacity() == 1.0;
        },
        std::chrono::seconds(30)))
        << "the sheet's page was not drawn";
    app.settle(std::chrono::milliseconds(300));

    const auto openMenu = [&] {
        QQuickItem* button = app.waitForItem([sheet](QQuickItem* i) {
            return i->objectName() == u"editableAssetMenuButton"_s && i->isVisible() &&
                   sheet->isAncestorOf(i);
        });
        if (!button)
            return false;
        app.click(button);
        return true;
    };
    const auto entry = [&](const QString& text) {
        return app.waitForItem([text](QQuickItem* i) {
            return i->inherits("QQuickMenuItem") && i->isVisible() && AppWindowDriver::hasText(i, text);
        });
    };
    ASSERT_TRUE(openMenu()) << "the sheet has no toolbar menu";
    QQuickItem* hide = entry(u"Hide from Share Link"_s);
    ASSERT_TRUE(hide);
    EXPECT_TRUE(entry(u"Delete"_s));
    app.click(hide);
    auto& server = app.server().server();
    const QString layerRoute = u"/api/scenes/:id/assets/:asset/layer"_s;
    ASSERT_TRUE(app.waitUntil([&] { return !server.requestsTo("POST", layerRoute).isEmpty(); }))
        << "the list stayed on the share link";
    EXPECT_EQ(server.requestsTo("POST", layerRoute).last().body, QByteArray(R"({"layer":"private"})"));

    ASSERT_TRUE(openMenu());
    QQuickItem* remove = entry(u"Delete"_s);
    ASSERT_TRUE(remove);
    app.click(remove);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"todoListExperienceSheet"_s); }))
        << "the sheet stayed open";
    // The scene asks before the cell goes.
    EXPECT_TRUE(server.requestsTo("DELETE", u"/api/orgs/:org/assets/:asset"_s).isEmpty());
    QQuickItem* confirm = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->isVisible() &&
               AppWindowDriver::hasText(i, u"Delete"_s);
    });
    ASSERT_TRUE(confirm) << "no confirmation";
    app.click(confirm);
    EXPECT_TRUE(app.waitUntil([&] {
        return !server.requestsTo("DELETE", u"/api/orgs/:org/assets/:asset"_s).isEmpty();
    })) << "the cell was not deleted";
}

// A download of a browser cell shows in the window with how far it has come; the person's Cancel
// ends it, and the file it was going to is never written.
TEST(AppWindowBrowserCell, ADownloadShowsItsProgressAndCancelEndsIt) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(app.waitUntil([&] { return !pageTitle(asset).isEmpty(); }, std::chrono::seconds(30)));
    auto& server = app.server().server();
    const auto stream = server.eventStream(u"/_dev/web/slow-unused"_s);
    server.route("GET", u"/_dev/web/slow.bin"_s, [stream](const tarvik::testing::Request&) {
        return tarvik::testing::Response::eventStream(stream).withHeader("Content-Disposition",
                                                                         "attachment; filename=\"slow.bin\"");
    });
    QTemporaryDir folder;
    const QString destination = folder.filePath(u"slow.bin"_s);
    auto& transfer = tarvik::widgets::web::WebFileTransfer::shared();
    BrowserCellRegistry::shared().webViewOf(asset)->setProperty("url", server.url(u"/_dev/web/slow.bin"_s));

    // The save panel of the window: the file name typed, saved.
    QPointer<QObject> files;
    ASSERT_TRUE(app.waitUntil([&] {
        QObject* panel = tarvik::widgets::web::QuickFilePanels::lastPanel();
        files = panel ? panel->findChild<QObject*>(u"webFileDialog"_s) : nullptr;
        return files && files->property("visible").toBool();
    })) << "no save panel";
    QQuickItem* strip = app.waitForShown(u"downloadsStrip"_s);
    ASSERT_TRUE(strip) << "the download is not shown while the panel is open";
    files->setProperty("selectedFile", QUrl::fromLocalFile(destination));
    QMetaObject::invokeMethod(files, "accept");
    ASSERT_TRUE(app.waitUntil([&] {
        const auto running = transfer.progress();
        return running.size() == 1 && running.front().placed;
    }));
    // Nothing was taken before the place was chosen: the page's offer then is the download.
    EXPECT_EQ(transfer.progress().front().received, 0);
    ASSERT_TRUE(stream->waitForConnections(2));
    stream->sendRaw(QByteArray(4096, 'x'));
    ASSERT_TRUE(app.waitUntil([&] { return transfer.progress().front().received == 4096; }));
    QQuickItem* name = app.waitForShown(u"downloadName"_s);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), u"slow.bin"_s);

    app.click(app.waitForShown(u"downloadCancel"_s));
    ASSERT_TRUE(app.waitUntil([&] { return transfer.progress().empty(); }));
    EXPECT_TRUE(app.waitUntil([&] { return !strip->isVisible(); }));
    EXPECT_FALSE(QFile::exists(destination));
}

// A tile dragged over a browser cell's page and dropped there lands beside the cell, as over any
// other tile: the page does not take the drag for its own. The server is sent that order, no other
// cell moved, and the page of the scene holds still.
TEST(AppWindowBrowserCell, ATileDroppedOnItsPageMovesBesideIt) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString browser = u"a-research-browser"_s;
    const QString board = u"a-research-board"_s;
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(browser) == u"Field notes"_s; }, std::chrono::seconds(30)));
    QQuickItem* page = app.waitForShown(u"browserPageArea"_s);
    ASSERT_TRUE(page);
    QQuickItem* tile = app.waitForTile(browser);
    ASSERT_TRUE(tile && app.waitForTile(board));
    app.settle(std::chrono::milliseconds(200));
    QQuickItem* scroller = tarvik::testing::pageScroller(tile);
    ASSERT_TRUE(scroller);
    const double pageWasAt = tarvik::testing::contentY(scroller);
    const QStringList shown = tarvik::testing::shownOrder(tile);
    ASSERT_TRUE(shown.contains(board) && shown.contains(browser)) << tarvik::testing::listed({shown});

    // Dropped on the half of the page that puts the board on the browser's other side.
    const bool after = shown.indexOf(board) < shown.indexOf(browser);
    const QPointF onPage(tile->mapToScene(QPointF(tile->width() * (after ? 0.8 : 0.2), 0)).x(),
                         page->mapToScene(QPointF(0, page->height() * 0.5)).y());
    app.drag(app.waitForTile(board), onPage);

    const QStringList expected = tarvik::testing::movedBeside(shown, board, browser, after);
    auto& server = app.server().server();
    EXPECT_TRUE(server.waitForRequest("PUT", u"/api/scenes/:id/assets/reorder"_s))
        << "the drop on the page was ignored";
    EXPECT_EQ(tarvik::testing::listed(tarvik::testing::sentOrders(server)),
              tarvik::testing::listed({expected}));
    EXPECT_TRUE(app.waitUntil([&] { return tarvik::testing::shownOrder(tile) == expected; }))
        << tarvik::testing::listed({tarvik::testing::shownOrder(tile)});
    EXPECT_EQ(tarvik::testing::contentY(scroller), pageWasAt) << "the page scrolled";
}

namespace {

// Research with its board in the personal layer: a section of its own below the cells, which keep
// the browser cell and the web widget, made interactive (its page takes the pointer).
AppWindowDriver::Options boardInPersonalLayer() {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 1100); // both sections in view
    o.editSeed = [](boost::json::object& seed) {
        auto& research = *AppWindowDriver::seedScene(seed, u"s-research"_s);
        research["layers"] = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["layers"];
        auto& board = *AppWindowDriver::sceneAsset(seed, u"a-research-board"_s);
        board["layerId"] = "l-personal";
        board["layerSlug"] = "personal";
        auto& dashboard = *AppWindowDriver::sceneAsset(seed, u"a-research-dashboard"_s);
        dashboard["viewConfig"].as_object()["interactive"] = true;
    };
    return o;
}

// The page drawn in `tile` (a browser cell's or a web widget's), once it has loaded.
QQuickItem* loadedPageIn(AppWindowDriver& app, QQuickItem* tile) {
    const std::function<QQuickItem*(QQuickItem*)> find = [&find](QQuickItem* item) -> QQuickItem* {
        if (item->inherits("QQuickWebEngineView"))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    };
    QQuickItem* view = nullptr;
    app.waitUntil(
        [&] {
            view = find(tile);
            return view && view->isVisible() && view->height() > 0 && !view->property("loading").toBool() &&
                   view->property("loadProgress").toInt() == 100;
        },
        std::chrono::seconds(30));
    return view;
}

// A tile dragged from another section and dropped over the page of a browser cell or a web widget
// moves to that section's layer, as a drop anywhere else in the section does: the page does not
// take the drag. The server is sent that one layer move and no order, the tile shows among the
// cells, and the page of the scene holds still. Run for the page of `target`, with the board dragged
// there from the personal layer.
void dropFromAnotherSectionOnThePageOf(const QString& target) {
    const QString board = u"a-research-board"_s;
    AppWindowDriver app(boardInPersonalLayer());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* tile = app.waitForTile(target);
    QQuickItem* moved = app.waitForTile(board);
    ASSERT_TRUE(tile && moved);
    ASSERT_FALSE(tarvik::testing::shownOrder(tile).contains(board)) << "the board is among the cells";
    QQuickItem* page = loadedPageIn(app, tile);
    ASSERT_TRUE(page) << "the tile's page did not load";
    app.settle(std::chrono::milliseconds(200));
    QQuickItem* scroller = tarvik::testing::pageScroller(tile);
    ASSERT_TRUE(scroller);
    const double pageWasAt = tarvik::testing::contentY(scroller);

    app.drag(moved, page->mapToScene(QPointF(page->width() * 0.5, page->height() * 0.5)));

    auto& server = app.server().server();
    const QString layerRoute = u"/api/scenes/:id/assets/:asset/layer"_s;
    ASSERT_TRUE(server.waitForRequest("POST", layerRoute)) << "the drop on the page was ignored";
    EXPECT_TRUE(app.waitUntil([&] {
        QQuickItem* cell = app.waitForTile(target);
        return cell && tarvik::testing::shownOrder(cell).contains(board);
    })) << "the board did not join the cells";
    const auto sent = server.requestsTo("POST", layerRoute);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front().path, u"/api/scenes/s-research/assets/a-research-board/layer"_s);
    EXPECT_EQ(sent.front().body, QByteArray(R"({"layer":null})"));
    EXPECT_TRUE(server.requestsTo("PUT", u"/api/scenes/:id/assets/reorder"_s).isEmpty())
        << tarvik::testing::listed(tarvik::testing::sentOrders(server));
    EXPECT_EQ(tarvik::testing::contentY(scroller), pageWasAt) << "the page scrolled";
}

} // namespace

// One window a case: each runs in a program of its own.
TEST(AppWindowBrowserCell, ATileFromAnotherSectionDroppedOnItsPageMovesToItsLayer) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    dropFromAnotherSectionOnThePageOf(u"a-research-browser"_s);
}

TEST(AppWindowBrowserCell, ATileFromAnotherSectionDroppedOnAWebWidgetsPageMovesToItsLayer) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    dropFromAnotherSectionOnThePageOf(u"a-research-dashboard"_s);
}
