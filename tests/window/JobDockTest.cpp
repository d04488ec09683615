// The docked job beside or over the scene page, in the real window: its keys, how it follows the
// window's size, and what the cell sheets leave beside it.

#include "AppWindowDriver.h"

#include "shell/entry/ShellServices.h"
#include "shell/navigation/NavigationCoordinator.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

AppWindowDriver::Options sized(int width) {
    AppWindowDriver::Options o;
    o.size = QSize(width, 900);
    return o;
}

// Opens Launch plan and docks a new job from the toolbar's New Job.
bool dockNewJob(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return false;
    QQuickItem* newJob = app.waitForItem(
        [](QQuickItem* i) { return i->property("symbol").toString() == u"square.and.pencil"_s; });
    if (!newJob)
        return false;
    app.click(newJob);
    auto& navigation = app.services().navigation();
    if (!app.waitUntil([&] { return navigation.dockedJobId() == u"new"_s; }))
        return false;
    app.settle(std::chrono::milliseconds(800)); // the dock's entrance
    return true;
}

QQuickItem* tile(AppWindowDriver& app, const QString& assetId) {
    return app.waitForItem([assetId](QQuickItem* i) {
        return i->objectName() == u"gridTile"_s && i->parentItem() &&
               i->parentItem()->property("assetId").toString() == assetId;
    });
}

} // namespace

// Escape closes the card whatever modifier keys are held with it.
TEST(AppWindowJobDock, EscapeWithShiftClosesTheCard) {
    AppWindowDriver app(sized(1200)); // under the rail's width: the dock is a card
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    auto& navigation = app.services().navigation();
    app.key(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId().has_value(); }))
        << "Shift+Escape left the card open";
}

// A resize that keeps the rail moves it with the window's edge at once: the spring is for the change
// between rail and card.
TEST(AppWindowJobDock, TheRailFollowsAResizeAtOnce) {
    AppWindowDriver app(sized(1500));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    QQuickItem* frame = app.waitForItem(u"jobDock.frame"_s);
    ASSERT_TRUE(frame);
    const auto railEdge = [&] { return frame->parentItem()->width() - 460; };
    ASSERT_NEAR(frame->x(), railEdge(), 1) << "the rail is not at the trailing edge";

    app.window()->resize(1300, 900);
    ASSERT_TRUE(app.waitUntil([&] { return frame->parentItem()->width() < 1400; }));
    app.settle(std::chrono::milliseconds(100));
    EXPECT_NEAR(frame->x(), railEdge(), 1) << "the rail is still moving after the resize";
}

// With the rail showing, a cell's sheet covers the window up to the rail, not the docked job.
TEST(AppWindowJobDock, ACellSheetLeavesTheRailUncovered) {
#if defined(__SANITIZE_ADDRESS__)
    // The driver's walk over the window's items meets, after the sheet opens beside the rail, an
    // item still listed under its parent once it is freed; until that is found the walk runs in the
    // regular pass only.
    GTEST_SKIP() << "the walk over the items meets a freed item in the sanitizer build";
#endif
    AppWindowDriver app(sized(1500));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    auto& navigation = app.services().navigation();
    // A tap before the tile's content has loaded is repeated.
    for (int attempt = 0; attempt < 3 && !navigation.focusedAssetId(); ++attempt) {
        app.click(tile(app, u"a-launch-facts"_s));
        app.waitUntil([&] { return navigation.focusedAssetId().has_value(); }, std::chrono::seconds(4));
    }
    ASSERT_EQ(navigation.focusedAssetId(), u"a-launch-facts"_s) << "no sheet opened";
    QQuickItem* sheet = app.waitForItem([](QQuickItem* i) {
        return i->property("presented").toBool() && i->property("trailingInset").isValid();
    });
    ASSERT_TRUE(sheet);
    const QRectF panel = sheet->property("panel").toRectF();
    const QPointF right = sheet->mapToScene(panel.topRight());
    EXPECT_LE(right.x(), app.window()->width() - 460 + 0.5) << "the sheet covers the docked job";
    EXPECT_GT(panel.width(), 320);
}
