// Bringing the sidebar up to date by hand in the real window: the scene list pulled down past its
// top loads the world again.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowSidebar, PullingTheSceneListDownLoadsTheWorldAgain) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* row = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Research"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(row);
    app.settle(std::chrono::milliseconds(300));
    const qsizetype before = app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size();

    // A short pull is not enough.
    app.drag(row, app.centerOf(row) + QPointF(0, 30));
    app.settle(std::chrono::milliseconds(600)); // the list springs back
    EXPECT_EQ(app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size(), before);

    app.drag(row, app.centerOf(row) + QPointF(0, 220));
    EXPECT_TRUE(app.waitUntil([&] {
        return app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s).size() > before;
    })) << "the pull loaded nothing";
    const auto loads = app.server().server().requestsTo("GET", u"/api/orgs/:id/full"_s);
    EXPECT_EQ(loads.last().path, u"/api/orgs/w-studio/full"_s);
}
