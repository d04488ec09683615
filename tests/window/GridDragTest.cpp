// Dragging cells on the scene page, driven in the program's real window.

#include "AppWindowDriver.h"
#include "GridOrder.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::contentY;
using tarvik::testing::listed;
using tarvik::testing::pageScroller;

// The Launch plan scene with its metric in the personal layer, and a second cell in Research.
AppWindowDriver::Options layeredSeed() {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 1100); // the personal section in view beside the cells
    o.editSeed = [](boost::json::object& seed) {
        auto* metric = AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        (*metric)["layerId"] = "l-personal";
        (*metric)["layerSlug"] = "personal";
        boost::json::object note = *AppWindowDriver::sceneAsset(seed, u"a-launch-notes"_s);
        note["id"] = "a-research-notes";
        note["sceneId"] = "s-research";
        note["name"] = "Research notes";
        auto* research = AppWindowDriver::seedScene(seed, u"s-research"_s);
        (*research)["assets"].as_array().push_back(note);
    };
    return o;
}

QPointF topLeftQuarter(AppWindowDriver& app, QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() * 0.25, item->height() * 0.5));
    (void)app;
}

double sceneY(QQuickItem* item) {
    return item->mapToScene(QPointF(0, 0)).y();
}

// Pressed at `from`, moved to `to` `step` points at a time (1: a slow hand, as the mouse reports
// a slow move), `beforeRelease` run there with the button still down, then released.
void dragInSteps(AppWindowDriver& app, QPointF from, QPointF to, double step,
                 const std::function<void()>& beforeRelease) {
    QQuickWindow* main = app.window();
    QTest::mousePress(main, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    const QPointF way = to - from;
    const int steps = std::max(1, int(std::ceil(std::max(std::abs(way.x()), std::abs(way.y())) / step)));
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(main, (from + way * (double(i) / steps)).toPoint(), step > 1 ? 16 : 8);
    beforeRelease();
    QTest::mouseRelease(main, Qt::LeftButton, Qt::NoModifier, to.toPoint(), 16);
    app.settle(std::chrono::milliseconds(30));
}

// Two tiles of one grid, one right above the other in the same columns: the lower and the upper.
std::pair<QString, QString> stackedPair(AppWindowDriver& app) {
    const auto tiles = app.findItems(
        [](QQuickItem* i) { return i->objectName() == u"gridTile"_s && i->isVisible() && i->width() > 0; });
    for (QQuickItem* lower : tiles)
        for (QQuickItem* upper : tiles)
            if (lower->parentItem()->parentItem() == upper->parentItem()->parentItem() &&
                std::abs(lower->mapToScene(QPointF()).x() - upper->mapToScene(QPointF()).x()) < 1 &&
                std::abs(lower->width() - upper->width()) < 1 &&
                std::abs(sceneY(lower) - (sceneY(upper) + upper->height() + 8)) < 1)
                return {AppWindowDriver::cellIdOf(lower->parentItem()),
                        AppWindowDriver::cellIdOf(upper->parentItem())};
    return {};
}

// The desktop's drag distance (the points a press moves before it drags), for as long as it lives.
class DragDistance {
  public:
    explicit DragDistance(int points)
        : m_was(QGuiApplication::styleHints()->startDragDistance()) {
        QGuiApplication::styleHints()->setStartDragDistance(points);
    }
    ~DragDistance() { QGuiApplication::styleHints()->setStartDragDistance(m_was); }
    DragDistance(const DragDistance&) = delete;
    DragDistance& operator=(const DragDistance&) = delete;

  private:
    int m_was;
};

// Launch plan in a window short enough for its page to scroll, opened with its tiles at rest.
AppWindowDriver::Options scrollingSeed() {
    AppWindowDriver::Options options = layeredSeed();
    options.size = QSize(1200, 700);
    return options;
}

TEST(AppWindowGrid, DraggingATileOntoAnotherReordersTheGrid) {
    AppWindowDriver app(layeredSeed());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tasks = app.waitForTile(u"a-launch-tasks"_s);
    QQuickItem* notes = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tasks && notes);
    const double notesWasAt = sceneY(notes);
    app.drag(notes, topLeftQuarter(app, tasks));
    EXPECT_TRUE(app.waitUntil([&] { return sceneY(app.waitForTile(u"a-launch-notes"_s)) < notesWasAt; }));
}

TEST(AppWindowGrid, DroppingACellOnTheLayerSectionMovesItThere) {
    AppWindowDriver app(layeredSeed());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* facts = app.waitForTile(u"a-launch-facts"_s);
    QQuickItem* metric = app.waitForTile(u"a-launch-metric"_s);
    ASSERT_TRUE(facts && metric);
    // The empty part of the personal section, beside its one tile.
    const QPointF beside = metric->mapToScene(QPointF(metric->width() * 1.5, metric->height() * 0.5));
    app.drag(facts, beside);
    EXPECT_TRUE(app.waitUntil([&] {
        QQuickItem* moved = app.waitForTile(u"a-launch-facts"_s);
        return moved && sceneY(moved) > sceneY(app.waitForTile(u"a-launch-metric"_s)) - 2 &&
               sceneY(moved) < sceneY(app.waitForTile(u"a-launch-metric"_s)) + 2;
    })) << "the cell did not reach the personal layer";
}

TEST(AppWindowGrid, AfterADragAnotherSceneStillDrags) {
    AppWindowDriver app(layeredSeed());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tasks = app.waitForTile(u"a-launch-tasks"_s);
    QQuickItem* notes = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tasks && notes);
    app.drag(notes, topLeftQuarter(app, tasks));
    // The new order is sent before the page moves on (under load it can take a while).
    ASSERT_TRUE(app.server().server().waitForRequest("PUT", u"/api/scenes/:id/assets/reorder"_s));
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* board = app.waitForTile(u"a-research-board"_s);
    QQuickItem* second = app.waitForTile(u"a-research-notes"_s);
    ASSERT_TRUE(board && second);
    app.settle(std::chrono::milliseconds(200));
    // The lower of the two goes onto the upper one.
    const bool boardBelow = sceneY(board) > sceneY(second);
    const QString lower = boardBelow ? u"a-research-board"_s : u"a-research-notes"_s;
    const QString upper = boardBelow ? u"a-research-notes"_s : u"a-research-board"_s;
    app.drag(app.waitForTile(lower), topLeftQuarter(app, app.waitForTile(upper)));
    EXPECT_TRUE(
        app.waitUntil([&] { return sceneY(app.waitForTile(lower)) < sceneY(app.waitForTile(upper)); }));
    // Back in the first scene, its own (stored) order shows.
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    EXPECT_TRUE(app.waitUntil([&] {
        return sceneY(app.waitForTile(u"a-launch-notes"_s)) <
               sceneY(app.waitForTile(u"a-launch-tasks"_s)) + 1;
    }));
}

// Up or down, straight or slanted, slow or quick, whatever distance the desktop starts drags at:
// the pressed tile is taken, the page holds still, and the tile lands beside the one it is dropped
// on, before it on its left half and after it on its right half; the server is sent that order
// with no other cell moved. Most cases run on a desktop that starts drags within 4 points: a tile
// waiting there for a longer distance of its own would lose a slow move up or down to the page.
TEST(AppWindowGrid, ADragUpOrDownTakesTheTileNotThePage) {
    struct Case {
        const char* name;
        bool up;      // the lower tile onto the upper one, else the upper onto the lower
        double fromX; // across the dragged tile, as a share of its width
        double toX;   // across the target
        double step;  // points per move
        int dragDistance;
    };
    const Case cases[] = {
        {"slowly straight up", true, 0.25, 0.25, 1, 4},
        {"slowly up and aside", true, 0.45, 0.05, 1, 4},
        {"quickly straight up", true, 0.25, 0.25, 24, 4},
        {"slowly straight down", false, 0.75, 0.75, 1, 4},
        {"slowly down and aside", false, 0.55, 0.95, 1, 4},
        {"slowly straight up, drags started late", true, 0.25, 0.25, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DragDistance distance(c.dragDistance);
        AppWindowDriver app(scrollingSeed());
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s));
        ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));
        app.settle(std::chrono::milliseconds(200));
        const auto [lowerId, upperId] = stackedPair(app);
        ASSERT_FALSE(lowerId.isEmpty()) << "no two tiles stand one above the other";
        const QString dragged = c.up ? lowerId : upperId;
        const QString target = c.up ? upperId : lowerId;
        QQuickItem* from = app.waitForTile(dragged);
        QQuickItem* onto = app.waitForTile(target);
        QQuickItem* scroller = pageScroller(from);
        ASSERT_TRUE(scroller);
        ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height() + 16)
            << "the page does not scroll";
        const double pageWasAt = contentY(scroller);
        const QStringList shown = tarvik::testing::shownOrder(from);
        ASSERT_TRUE(shown.contains(dragged) && shown.contains(target)) << listed({shown});

        double pageWhileHeld = pageWasAt;
        dragInSteps(app, from->mapToScene(QPointF(from->width() * c.fromX, from->height() * 0.5)),
                    onto->mapToScene(QPointF(onto->width() * c.toX, onto->height() * 0.5)), c.step,
                    [&] { pageWhileHeld = contentY(scroller); });

        const QStringList expected = tarvik::testing::movedBeside(shown, dragged, target, c.toX >= 0.5);
        auto& server = app.server().server();
        EXPECT_TRUE(server.waitForRequest("PUT", u"/api/scenes/:id/assets/reorder"_s))
            << "no new order was sent";
        EXPECT_EQ(listed(tarvik::testing::sentOrders(server)), listed({expected}));
        EXPECT_TRUE(app.waitUntil([&] { return tarvik::testing::shownOrder(from) == expected; }))
            << listed({tarvik::testing::shownOrder(from)});
        EXPECT_EQ(pageWhileHeld, pageWasAt) << "the page scrolled under the drag";
        EXPECT_EQ(contentY(scroller), pageWasAt) << "the page scrolled";
    }
}

// After a tile's drag the page scrolls as before, by the wheel and by a drag beside the tiles.
TEST(AppWindowGrid, AfterATileDragThePageStillScrolls) {
    const DragDistance distance(4);
    AppWindowDriver app(scrollingSeed());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitForTile(u"a-launch-notes"_s));
    app.settle(std::chrono::milliseconds(200));
    const auto [lowerId, upperId] = stackedPair(app);
    ASSERT_FALSE(lowerId.isEmpty()) << "no two tiles stand one above the other";
    QQuickItem* lower = app.waitForTile(lowerId);
    QQuickItem* scroller = pageScroller(lower);
    ASSERT_TRUE(scroller);
    app.drag(lower, topLeftQuarter(app, app.waitForTile(upperId)));
    ASSERT_TRUE(app.server().server().waitForRequest("PUT", u"/api/scenes/:id/assets/reorder"_s));
    ASSERT_EQ(contentY(scroller), 0);

    // The page's margin, left of the tiles.
    const QPointF margin = scroller->mapToScene(QPointF(6, scroller->height() * 0.4));
    app.wheel(margin, -1);
    EXPECT_TRUE(app.waitUntil([&] { return contentY(scroller) > 0; })) << "the wheel did not scroll the page";
    ASSERT_TRUE(app.waitUntil([&] { return !scroller->property("moving").toBool(); }));
    const double wheeledTo = contentY(scroller);
    dragInSteps(app, margin, margin + QPointF(0, 120), 4, [] {});
    EXPECT_TRUE(app.waitUntil([&] { return contentY(scroller) < wheeledTo; }))
        << "a drag beside the tiles did not scroll the page";
    EXPECT_EQ(tarvik::testing::sentOrders(app.server().server()).size(), 1) << "the page's drag moved a tile";
}
