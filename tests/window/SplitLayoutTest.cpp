// The split layout's window-wide layers and its width reports, in the real window.

#include "AppWindowDriver.h"

#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowSplitLayout, AWidthOfNothingIsNoMeasurementAndTheOverlaySitsBelowTheUpdatePill) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(app.waitUntil([&] { return navigation.windowWidth() > 0; }));
    const double measured = navigation.windowWidth();

    // The layout reports 0 (not laid out, or hidden): the last measurement stays.
    QQuickItem* overlay = app.findItem(u"shortcutsOverlayLayer"_s);
    ASSERT_TRUE(overlay);
    QQuickItem* content = overlay->parentItem();
    content->setWidth(0);
    app.settle();
    EXPECT_EQ(navigation.windowWidth(), measured);
    content->setWidth(measured);
    app.settle();

    // The pill's layer comes after the overlay's, so it draws above it.
    QQuickItem* pill = app.findItem(u"updatePillLayer"_s);
    ASSERT_TRUE(pill);
    const auto layers = content->childItems();
    EXPECT_GT(layers.indexOf(pill), layers.indexOf(overlay));
    EXPECT_GE(pill->z(), overlay->z());
}
