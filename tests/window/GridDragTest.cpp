// Dragging cells on the scene page, driven in the program's real window.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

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
