// What the open sheets and the New Job button tell the rest of the program through the navigation
// coordinator, in the real window.

#include "AppWindowDriver.h"

#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

// While a cell's sheet floats over the page, that cell counts as focused (a job started then
// takes it as its anchor); closing the sheet (Esc) gives the focus up.
TEST(AppWindowFocus, ACellsOpenSheetHoldsTheFocusUntilItCloses) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    // A tap before the tile's content has loaded is repeated.
    for (int attempt = 0; attempt < 3 && !navigation.focusedAssetId(); ++attempt) {
        app.click(app.waitForTile(u"a-launch-facts"_s));
        app.waitUntil([&] { return navigation.focusedAssetId().has_value(); }, std::chrono::seconds(4));
    }
    EXPECT_EQ(navigation.focusedAssetId(), u"a-launch-facts"_s) << "the sheet marks no cell as focused";

    app.settle(std::chrono::milliseconds(400)); // the sheet's entrance
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !navigation.focusedAssetId().has_value(); }))
        << "the closed sheet still holds the focus";
}

// New Job while the new job's page is already docked asks for the composer's focus instead of
// docking it again.
TEST(AppWindowFocus, NewJobAgainAsksTheDockedComposerForTheFocus) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.startNewJob()) << "nothing docked";
    const int generation = navigation.dockGeneration();
    EXPECT_FALSE(navigation.composerFocusRequest());
    app.settle(std::chrono::milliseconds(300));
    app.key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(app.waitUntil([&] { return navigation.composerFocusRequest().has_value(); }));
    const auto first = *navigation.composerFocusRequest();
    app.key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return navigation.composerFocusRequest() != first; }))
        << "a second press made no new request";
    EXPECT_EQ(navigation.dockGeneration(), generation) << "the docked page was docked again";
}
