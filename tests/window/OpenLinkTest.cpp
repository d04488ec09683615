// A "tarvik" link handed to the running program (a second start, the desktop opening a link) shows
// its scene in the real window.

#include "AppWindowDriver.h"

#include "program/AppProgram.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

// Both moves are read from the view model's selected scene id, so the test follows the link as far
// as the selection.
TEST(AppWindowOpenLink, ASceneLinkWhileRunningSelectsThatScene) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    tarvik::shell::MainViewModel* main = app.services().context().main();
    // Pinning the start at s-launch means the wait after the first link cannot be met by a scene
    // that was already selected.
    ASSERT_EQ(main->selectedSceneId().value_or(QString()), u"s-launch"_s);

    // The link goes straight to the running program's own handler; no second process takes part.
    app.program().shell().links()->handleIncomingURL(u"tarvik://scene/s-research?org_id=w-studio"_s);
    EXPECT_TRUE(app.waitUntil([&] { return main->selectedSceneId().value_or(QString()) == u"s-research"_s; }))
        << "still on " << main->selectedSceneId().value_or(QString()).toStdString();
    // Going back shows that a later link still acts in the same run.
    app.program().shell().links()->handleIncomingURL(u"tarvik://scene/s-launch?org_id=w-studio"_s);
    EXPECT_TRUE(app.waitUntil([&] { return main->selectedSceneId().value_or(QString()) == u"s-launch"_s; }))
        << "still on " << main->selectedSceneId().value_or(QString()).toStdString();
}
