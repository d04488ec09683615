// The docked job beside or over the scene page, in the real window: its keys, how it follows the
// window's size, and what the cell sheets leave beside it.

#include "AppWindowDriver.h"

#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

AppWindowDriver::Options sized(int width) {
    AppWindowDriver::Options o;
    o.size = QSize(width, 900);
    return o;
}

// Opens Launch plan and docks a new job from the toolbar's New Job, its entrance over.
bool dockNewJob(AppWindowDriver& app) {
    return app.openScene(u"Launch plan"_s) && app.dockNewJob();
}

// Clicks the toolbar's New Job and waits for the job to be docked, without waiting for the dock's
// entrance.
bool startDocking(AppWindowDriver& app) {
    return app.openScene(u"Launch plan"_s) && app.startNewJob();
}

// The dock's layer around its page.
QQuickItem* dockLayer(QQuickItem* frame) {
    for (QQuickItem* p = frame; p; p = p->parentItem())
        if (QString::fromUtf8(p->metaObject()->className()).startsWith(u"JobDock"_s))
            return p;
    return nullptr;
}

// Where the docked page's leading edge is drawn, in window coordinates.
double drawnLeft(QQuickItem* frame) {
    return frame->mapToScene(QPointF(0, 0)).x();
}

// Follows the frame while `moving` holds (or until the wait's time is up) and returns the largest
// leading edge it was drawn at.
double rightmostWhile(AppWindowDriver& app, QQuickItem* frame, const std::function<bool()>& moving) {
    double rightmost = drawnLeft(frame);
    app.waitUntil(
        [&] {
            rightmost = std::max(rightmost, drawnLeft(frame));
            return !moving();
        },
        std::chrono::seconds(3));
    return rightmost;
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

// The frame springs between rail and card only while a job is docked. Without one (as at every
// start, when the window grows past the rail's width) the hidden frame takes the rail's form at once;
// with one, the expand button springs it to the card.
TEST(AppWindowJobDock, TheFormSpringsOnlyWhileAJobIsDocked) {
    AppWindowDriver app(sized(1200));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* frame = AppWindowDriver::findUnder(
        app.window()->contentItem(), [](QQuickItem* i) { return i->objectName() == u"jobDock.frame"_s; });
    ASSERT_TRUE(frame);
    ASSERT_FALSE(frame->isVisible()) << "a dock shows with no job docked";
    ASSERT_NEAR(frame->width(), 1200 * 0.9, 1) << "the hidden frame is not in the card's form";
    app.window()->resize(1500, 900);
    ASSERT_TRUE(app.waitUntil([&] { return frame->parentItem()->width() > 1400; }));
    EXPECT_NEAR(frame->width(), 460, 1) << "the hidden frame sprang to the rail's width";
    EXPECT_NEAR(frame->x(), frame->parentItem()->width() - 460, 1)
        << "the hidden frame sprang to the rail's place";

    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    ASSERT_NEAR(frame->width(), 460, 1) << "the docked job is not on the rail";
    QQuickItem* expand = app.waitForItem([&](QQuickItem* i) {
        return AppWindowDriver::isWithin(i, frame) &&
               i->property("symbol").toString() == u"arrow.up.left.and.arrow.down.right"_s;
    });
    ASSERT_TRUE(expand) << "the rail has no expand button";
    app.click(expand);
    const double cardWidth = 1500 * 0.9;
    bool between = false;
    EXPECT_TRUE(app.waitUntil(
        [&] {
            between = between || (frame->width() > 461 && frame->width() < cardWidth - 1);
            return std::abs(frame->width() - cardWidth) < 1;
        },
        std::chrono::seconds(3)))
        << "the card did not come to its width (at " << frame->width() << ")";
    EXPECT_TRUE(between) << "the rail became the card at once instead of springing";
}

// The rail enters from the trailing edge with the dock's spring, and Ctrl+W (the close of the docked
// job) slides it out again: the job is undocked at once, the rail goes once it has left the window.
TEST(AppWindowJobDock, TheRailSlidesInFromTheTrailingEdgeAndOutAgain) {
    AppWindowDriver app(sized(1500));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(startDocking(app)) << "no job was docked";
    QQuickItem* frame = app.waitForItem(u"jobDock.frame"_s);
    ASSERT_TRUE(frame);
    QQuickItem* layer = dockLayer(frame);
    ASSERT_TRUE(layer);
    const double edge = app.window()->width() - 460;
    const double start = drawnLeft(frame);
    EXPECT_GT(start, edge + 40) << "the rail appeared in place instead of sliding in";
    // The spring passes the edge by a little before it settles, so passing through it is not yet
    // rest: at rest the rail stays at the edge.
    std::optional<std::chrono::steady_clock::time_point> atEdgeSince;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (std::abs(drawnLeft(frame) - edge) >= 1)
                atEdgeSince.reset();
            else if (!atEdgeSince)
                atEdgeSince = now;
            return atEdgeSince && now - *atEdgeSince >= std::chrono::milliseconds(150);
        },
        std::chrono::seconds(3)))
        << "the rail did not come to rest at the trailing edge (at " << drawnLeft(frame) << ")";

    auto& navigation = app.services().navigation();
    app.key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(navigation.dockedJobId().has_value()) << "the close waited for the slide";
    ASSERT_TRUE(layer->isVisible()) << "the rail went at once";
    const double rightmost = rightmostWhile(app, frame, [&] { return layer->isVisible(); });
    EXPECT_FALSE(layer->isVisible()) << "the rail never went";
    EXPECT_GT(rightmost, edge + 200) << "the rail did not slide out to the trailing edge";
    EXPECT_TRUE(app.window()->isVisible()) << "Ctrl+W closed the window instead of the job";
}

// The card leaves by its exit effect where it stands, then goes at once, with no slide.
TEST(AppWindowJobDock, AClosedCardLeavesWithoutSliding) {
    AppWindowDriver app(sized(1200));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    QQuickItem* frame = app.waitForItem(u"jobDock.frame"_s);
    ASSERT_TRUE(frame);
    QQuickItem* layer = dockLayer(frame);
    ASSERT_TRUE(layer);
    const double place = drawnLeft(frame);
    EXPECT_NEAR(place, 60, 2) << "the card is not centred after its entrance";
    app.key(Qt::Key_Escape);
    const double rightmost = rightmostWhile(app, frame, [&] { return layer->isVisible(); });
    EXPECT_FALSE(layer->isVisible()) << "the card never went";
    // The exit effect shrinks the card about its centre, which moves its drawn edge inwards a little.
    EXPECT_LT(rightmost, place + 100) << "the card slid away";
}

// With the rail showing, a cell's sheet covers the window up to the rail, not the docked job.
TEST(AppWindowJobDock, ACellSheetLeavesTheRailUncovered) {
    AppWindowDriver app(sized(1500));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(dockNewJob(app)) << "no job was docked";
    auto& navigation = app.services().navigation();
    // A tap before the tile's content has loaded is repeated.
    for (int attempt = 0; attempt < 3 && !navigation.focusedAssetId(); ++attempt) {
        app.click(app.waitForTile(u"a-launch-facts"_s));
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
