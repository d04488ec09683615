// A schedule tile in the real window: a tap on the empty space between its texts and its "…"
// does nothing; a tap on its icon and texts starts editing the schedule in the composer.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowScheduleTile, TheSpacerTakesATapAndDoesNothing) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* spacer = app.waitForItem(u"scheduleTile.spacer"_s);
    QQuickItem* main = app.waitForItem(u"scheduleTile.main"_s);
    ASSERT_TRUE(spacer && main);
    app.scrollIntoView(spacer);
    ASSERT_TRUE(app.waitUntilStill(spacer));
    ASSERT_GT(spacer->width(), 8) << "no room between the texts and the menu button";
    QObject* composer = tarvik::testing::composerOf(tarvik::testing::sceneBar(app));
    ASSERT_TRUE(composer);
    auto& server = app.server().server();
    const auto before = server.requests().size();

    app.click(spacer);
    app.settle(500ms);
    EXPECT_FALSE(composer->property("isEditingSchedule").toBool()) << "the spacer started editing";
    EXPECT_EQ(server.requests().size(), before) << "the spacer asked the server";
    EXPECT_TRUE(app.shownMenus().isEmpty());

    app.click(main);
    EXPECT_TRUE(app.waitUntil([&] { return composer->property("isEditingSchedule").toBool(); }))
        << "the tile's main area did not start editing";
}
