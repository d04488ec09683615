// A kanban cell's sheet in a narrow window: the board dragged to its end shows its last column
// whole, the count in its header included, with the board's margin after it.

#include "AppWindowDriver.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

TEST(AppWindowKanbanSheet, TheLastColumnsCountShowsWholeInANarrowWindow) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.setWindowWidth(600));
    ASSERT_TRUE(app.openCell(u"a-research-board"_s));
    QQuickItem* sheet = app.waitForShown(u"widgetDetailSheet"_s);
    ASSERT_TRUE(sheet);
    const auto countsInSheet = [&] {
        return app.findItems([sheet](QQuickItem* i) {
            return i->objectName() == u"kanbanColumnCount"_s && AppWindowDriver::isWithin(i, sheet);
        });
    };
    ASSERT_TRUE(app.waitUntil([&] { return countsInSheet().size() == 2; }))
        << "the sheet shows no board of two columns";
    QList<QQuickItem*> counts = countsInSheet();
    std::sort(counts.begin(), counts.end(),
              [](QQuickItem* a, QQuickItem* b) { return sceneRect(a).left() < sceneRect(b).left(); });
    const QPointer<QQuickItem> first = counts.front();
    const QPointer<QQuickItem> last = counts.back();
    QQuickItem* board = last->parentItem();
    while (board && !board->inherits("QQuickFlickable"))
        board = board->parentItem();
    ASSERT_TRUE(board);
    ASSERT_TRUE(app.waitUntilStill(first));
    ASSERT_GT(sceneRect(last).right(), sceneRect(board).right()) << "the board fits without scrolling";

    // Dragged by the first column's header as far to the left as it goes.
    app.drag(first, app.centerOf(first) - QPointF(400, 0));
    ASSERT_TRUE(app.waitUntil([&] { return !board->property("moving").toBool(); }));
    ASSERT_TRUE(last);
    const double end = board->property("contentWidth").toDouble() - board->width();
    EXPECT_NEAR(board->property("contentX").toDouble(), end, 0.5) << "the board did not scroll to its end";

    const QRectF shown = sceneRect(board);
    const QRectF count = sceneRect(last);
    EXPECT_LE(count.right(), shown.right())
        << "the count ends at " << count.right() << ", the board shows to " << shown.right();
    EXPECT_GE(count.left(), shown.left());
    // The column's header ends the board's margin before the board's edge.
    QQuickItem* header = last->parentItem()->parentItem();
    EXPECT_NEAR(shown.right() - sceneRect(header).right(), 16, 0.5);
    EXPECT_LE(shown.right(), app.window()->width());
    app.key(Qt::Key_Escape);
}
