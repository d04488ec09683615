// Menus opened by the window's edges in the real window: a menu is moved in to keep a margin from
// every edge instead of sitting flush against one, and a menu taller than the room it has scrolls
// inside it, so that its last row can still be reached.

#include "AppWindowDriver.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// How far a menu keeps from the window's edges.
constexpr double kMargin = 8;

QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString describe(const QRectF& r) {
    return u"%1,%2 to %3,%4"_s.arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// Whether the menu of `entry` lies inside the window, the margin clear of each edge.
::testing::AssertionResult keepsClearOfTheEdges(AppWindowDriver& app, QQuickItem* entry) {
    const QRectF menu = AppWindowDriver::menuRect(entry);
    if (menu.isEmpty())
        return ::testing::AssertionFailure() << "the entry is in no menu";
    const QRectF window(QPointF(0, 0), QSizeF(app.window()->size()));
    if (window.adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(menu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the menu lies at " << describe(menu).toStdString() << " in a window of "
           << app.window()->width() << "x" << app.window()->height();
}

// The menu's rows, in order (separators and headings included).
QList<QQuickItem*> rowsOf(QQuickItem* entry) {
    QList<QQuickItem*> rows;
    QObject* menu = entry->property("menu").value<QObject*>();
    const int count = menu ? menu->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
        if (row && row->isVisible() && row->height() > 0)
            rows.append(row);
    }
    return rows;
}

// Whether the row shows whole in its menu's panel.
bool showsWhole(QQuickItem* row) {
    return AppWindowDriver::menuRect(row).contains(sceneRect(row));
}

// Opens the menu of the tile's cell with a right click `fromTop` below the top of its tile, where
// the pointer is; the menu's first entry once it is at rest, null when none opened.
QQuickItem* openTileMenu(AppWindowDriver& app, const QString& assetId, double fromTop, double fromRight) {
    const QPointer<QQuickItem> tile = app.waitForTile(assetId);
    if (!tile || !app.waitUntilStill(tile))
        return nullptr;
    const QRectF r = sceneRect(tile);
    const QPointF at(r.right() - fromRight, r.top() + fromTop);
    app.pointAt(at);
    app.click(at, Qt::RightButton);
    QQuickItem* entry = app.waitForMenuEntry(u"Remove"_s);
    if (!entry || !app.waitUntilAtRest(entry))
        return nullptr;
    const QList<QQuickItem*> rows = rowsOf(entry);
    return rows.isEmpty() ? nullptr : rows.front();
}

void closeMenus(AppWindowDriver& app) {
    for (int i = 0; i < 3 && !app.shownMenus().isEmpty(); ++i) {
        app.key(Qt::Key_Escape);
        app.waitUntil([&] { return app.shownMenus().isEmpty(); }, std::chrono::seconds(2));
    }
}

} // namespace

// The compact window's schedule tile menu, whose button is by the window's right edge, and a cell's
// menu opened at the right end of a tile by that edge.
TEST(AppWindowMenuEdges, AMenuOpenedByTheRightEdgeKeepsClearOfIt) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();

    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    {
        SCOPED_TRACE("a cell's menu");
        QQuickItem* tile = app.waitForTile(u"a-launch-status"_s);
        ASSERT_TRUE(tile && app.waitUntilStill(tile));
        ASSERT_GT(sceneRect(tile).right(), app.window()->width() - 80) << "the tile is not by the right edge";
        QQuickItem* first = openTileMenu(app, u"a-launch-status"_s, 20, 6);
        ASSERT_TRUE(first) << "no menu opened";
        EXPECT_TRUE(keepsClearOfTheEdges(app, first));
        closeMenus(app);
    }

    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.setWindowWidth(600));
    {
        SCOPED_TRACE("the schedule tile's menu in the compact window");
        const QPointer<QQuickItem> button = app.waitForItem(u"scheduleMenuButton"_s);
        ASSERT_TRUE(button);
        app.scrollIntoView(button);
        ASSERT_TRUE(app.waitUntilStill(button));
        ASSERT_GT(sceneRect(button).right(), app.window()->width() - 80)
            << "the button is not by the right edge";
        app.pointAt(app.centerOf(button));
        app.click(button);
        QQuickItem* entry = app.waitForMenuEntry(u"View Runs"_s);
        ASSERT_TRUE(entry && app.waitUntilAtRest(entry)) << "no menu opened";
        EXPECT_TRUE(keepsClearOfTheEdges(app, entry));
        for (QQuickItem* row : rowsOf(entry))
            EXPECT_TRUE(showsWhole(row)) << row->property("text").toString().toStdString();
        closeMenus(app);
    }
}

// A cell's menu in a window shorter than the menu, and in one just taller than it but with less
// room than the menu once the margins are kept: the menu stays inside the margins, starts at its
// first row, and the wheel over it brings its last row into view.
TEST(AppWindowMenuEdges, AMenuTallerThanItsRoomScrollsToItsLastRow) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* first = openTileMenu(app, u"a-launch-status"_s, 20, 40);
    ASSERT_TRUE(first) << "no menu opened";
    const double menuHeight = AppWindowDriver::menuRect(first).height();
    ASSERT_GT(menuHeight, 200) << "the menu is too short to be made taller than the window";
    closeMenus(app);

    struct Case {
        const char* name;
        int windowHeight;
    };
    const int width = app.window()->width();
    for (const Case& c : {Case{"a window shorter than the menu", int(menuHeight * 0.6)},
                          Case{"a window a little taller than the menu", int(menuHeight + kMargin)}}) {
        SCOPED_TRACE(c.name);
        app.window()->resize(width, c.windowHeight);
        ASSERT_TRUE(app.waitUntil([&] { return app.window()->height() == c.windowHeight; }));
        app.settle(std::chrono::milliseconds(200));
        QQuickItem* top = openTileMenu(app, u"a-launch-status"_s, 8, 40);
        ASSERT_TRUE(top) << "no menu opened";
        EXPECT_TRUE(keepsClearOfTheEdges(app, top));
        EXPECT_TRUE(showsWhole(top)) << "the menu does not start at its first row";
        const QList<QQuickItem*> rows = rowsOf(top);
        ASSERT_GT(rows.size(), 2);
        QQuickItem* last = rows.back();
        ASSERT_FALSE(showsWhole(last)) << "the whole menu shows";

        const QPointF over = AppWindowDriver::menuRect(top).center();
        for (int turn = 0; turn < 20 && !showsWhole(last); ++turn) {
            app.wheel(over, -1);
            app.settle(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(showsWhole(last))
            << "the last row stays out of reach, at " << describe(sceneRect(last)).toStdString()
            << " in a menu at " << describe(AppWindowDriver::menuRect(last)).toStdString();
        EXPECT_TRUE(keepsClearOfTheEdges(app, last));
        closeMenus(app);
    }
}
