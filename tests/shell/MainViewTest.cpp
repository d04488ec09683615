/*
 * Drives the main view model, its job dock and the shortcuts overlay through one shared navigation
 * coordinator, then reads the results back from that coordinator and the models. A press is
 * published as a shortcut id on the coordinator, and the view model reacts by changing the
 * selected scene, the docked job or the overlay flag. Timed behaviour runs on the fixture's clock,
 * which moves only when a test advances it, so waits are checked to the millisecond. A test builds
 * its own fixture, and the steps inside it build on the state left by earlier ones.
 */
#include "ShellFixture.h"

#include "shell/commands/ShortcutsOverlayState.h"
#include "shell/main/MainViewModel.h"
#include "support/CapturedLog.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;
using std::chrono::milliseconds;

// Member order matters: the view model takes navigation and the clock from the base class, which
// is built first, and dock refers into main, so it has to follow it. The log sink is installed in
// the constructor body, after the members exist, and removed in the destructor before they go, so
// no later test logs into this one's capture.
struct MainFixture : testing::NavigationFixture {
    MainFixture() {
        model::setLogSink(log);
        main.setWorld(u"w1"_s, {u"a"_s, u"b"_s, u"c"_s});
    }
    ~MainFixture() { model::setLogSink(nullptr); }
    void press(const char* id) { navigation.publishShortcut(QString::fromUtf8(id)); }
    std::shared_ptr<tarvik::testing::CapturedLog> log = std::make_shared<tarvik::testing::CapturedLog>();
    MainViewModel main{navigation, clock};
    JobDockModel& dock = *main.dock();
};

TEST(MainViewTest, SceneShortcutsCountAndCycle) {
    MainFixture f;
    struct Step {
        const char* shortcut;
        const char* selected; // "" for none
    };
    // The rows run in order on one fixture, each starting from the selection the previous row
    // left. From c, next wraps to a; from a, previous wraps back to c. The goto numbers count from
    // 1, so goto.3 is c and goto.4 has no scene.
    const Step steps[] = {
        {"scene.goto.4", ""},                                                // beyond the list: nothing
        {"scene.next", "a"},                                                 // nothing selected: the first
        {"scene.next", "b"},     {"scene.goto.3", "c"}, {"scene.next", "a"}, // wraps
        {"scene.previous", "c"}, {"scene.goto.1", "a"},
    };
    for (const Step& s : steps) {
        f.press(s.shortcut);
        EXPECT_EQ(f.main.selectedSceneId().value_or(QString()), QString::fromUtf8(s.selected)) << s.shortcut;
    }
    // With nothing selected, previous starts from the end of the list, mirroring next, which
    // starts from the first scene.
    f.main.setSelectedSceneId(std::nullopt);
    f.press("scene.previous");
    EXPECT_EQ(f.main.selectedSceneId(), u"c"_s);
}

TEST(MainViewTest, NewJobAsksTheScenePageOrDocksANewJobOnTheFirstScene) {
    MainFixture f;
    // No scene is selected yet, so the press picks the first one and leaves a pending docked job
    // with the id "new" for it. The request to the scene page stays unset on this path.
    f.press("job.new");
    EXPECT_EQ(f.navigation.pendingDockedJob(),
              (navigation::NavigationCoordinator::DockedJobRequest{u"a"_s, u"new"_s}));
    EXPECT_EQ(f.main.selectedSceneId(), u"a"_s);
    EXPECT_FALSE(f.navigation.newJobRequest());
    // Scene a is selected now, so the same shortcut takes the other path and raises a request.
    // Each of these two presses must give a different value, or a second press in a row would look
    // like no change.
    f.press("job.new");
    const auto first = f.navigation.newJobRequest();
    f.press("job.new");
    ASSERT_TRUE(first && f.navigation.newJobRequest());
    EXPECT_NE(*first, *f.navigation.newJobRequest());

    MainFixture empty;
    // Replacing the world with one that has no scenes leaves nothing to dock on, so the press must
    // not produce a pending job.
    empty.main.setWorld(u"w2"_s, {});
    empty.press("job.new");
    EXPECT_FALSE(empty.navigation.pendingDockedJob());
}

TEST(MainViewTest, CloseShortcutClosesTheDockedJobElseTheWindow) {
    MainFixture f;
    QSignalSpy closeWindow(&f.main, &MainViewModel::closeWindowRequested);
    f.press("job.close");
    EXPECT_EQ(closeWindow.count(), 1);
    f.main.selectScene(u"b"_s);
    f.navigation.setDockedJobId(u"j1"_s);
    // The signal count stays at 1 because a docked job takes the shortcut before the window does.
    f.press("job.close");
    EXPECT_EQ(closeWindow.count(), 1);
    EXPECT_FALSE(f.navigation.dockedJobId()); // width 0: the rail, closed at once
}

TEST(MainViewTest, OverlayShortcutTogglesTheOverlay) {
    MainFixture f;
    f.press("app.shortcuts");
    EXPECT_TRUE(f.navigation.showingShortcutsOverlay());
    f.press("app.shortcuts");
    EXPECT_FALSE(f.navigation.showingShortcutsOverlay());
}

TEST(JobDockTest, FormsByWidthAndChoice) {
    MainFixture f;
    f.main.selectScene(u"a"_s);
    EXPECT_FALSE(f.dock.shown());
    f.navigation.setDockedJobId(u"j1"_s);
    struct Case {
        double width;
        bool expandedByUser;
        bool expanded;
        bool canToggle;
        double backdrop;
    };
    // The dock turns narrow just below 1240: at 1239 it is expanded without the user's choice and
    // cannot be toggled, while at 1240 it is a rail again. Width 0 counts as a rail too, not as a
    // narrow window. The backdrop is 0.45 whenever the dock is expanded, whether width or choice
    // caused it.
    for (const Case c : {Case{0, false, false, true, 0}, Case{1239, false, true, false, 0.45},
                         Case{1240, false, false, true, 0}, Case{1400, true, true, true, 0.45}}) {
        f.navigation.setWindowWidth(c.width);
        f.navigation.setJobDockExpandedByUser(c.expandedByUser);
        EXPECT_TRUE(f.dock.shown());
        EXPECT_EQ(f.dock.expanded(), c.expanded) << c.width;
        EXPECT_EQ(f.dock.canToggleExpanded(), c.canToggle) << c.width;
        EXPECT_EQ(f.dock.backdropOpacity(), c.backdrop) << c.width;
        // With these rows the condition holds for widths 1239 and 1400, the two expanded ones,
        // where the coordinator must agree that no rail is showing.
        if (c.expanded == !c.expandedByUser || c.expandedByUser) {
            EXPECT_EQ(f.dock.expanded(), !f.navigation.dockShowsRail());
        }
    }
    // A narrow window offers no collapse, and the shortcut does nothing there.
    f.navigation.setJobDockExpandedByUser(false);
    f.navigation.setWindowWidth(1000);
    f.press("job.expand");
    EXPECT_FALSE(f.navigation.jobDockExpandedByUser());
    f.navigation.setWindowWidth(1500);
    f.press("job.expand");
    EXPECT_TRUE(f.navigation.jobDockExpandedByUser());
}

TEST(JobDockTest, WaitsForASelectedScene) {
    MainFixture f;
    // The job is docked before any scene is selected. The dock needs both, in either order, and
    // appears as soon as the second one arrives.
    f.navigation.setDockedJobId(u"j1"_s);
    EXPECT_FALSE(f.dock.shown());
    f.main.selectScene(u"b"_s);
    EXPECT_TRUE(f.dock.shown());
}

TEST(JobDockTest, PageIdentityFollowsJobAndGeneration) {
    MainFixture f;
    f.navigation.setDockedJobId(u"new"_s);
    // Three raises on a fresh fixture give the suffix 3, so the count starts at 0. The identity
    // joins job id and generation, so raising the generation changes it even while the job stays
    // the same.
    for (int i = 0; i < 3; ++i) {
        f.navigation.raiseDockGeneration();
    }
    EXPECT_EQ(f.dock.pageIdentity(), u"job-dock-new-3"_s);
    f.navigation.raiseDockGeneration();
    EXPECT_EQ(f.dock.pageIdentity(), u"job-dock-new-4"_s);
}

TEST(JobDockTest, ClosingTheRailIsImmediate) {
    MainFixture f;
    f.main.selectScene(u"b"_s);
    // At 1400 with no choice by the user the dock is a rail, which has no exit phase, so the job
    // is gone as soon as the close call returns.
    f.navigation.setWindowWidth(1400);
    f.navigation.setDockedJobId(u"J"_s);
    f.dock.closeDockedJob();
    EXPECT_FALSE(f.navigation.dockedJobId());
    EXPECT_FALSE(f.dock.exiting());
    EXPECT_FALSE(f.navigation.jobDockExpandedByUser());
    const auto lines = f.log->matching(u"[Dock] close job"_s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, u"[Dock] close job J (rail \u2715 / backdrop / Escape)"_s);
    EXPECT_EQ(lines[0].source, u"AdaptiveSplitView"_s);
    // Closing also saves the route: world and scene are kept and the job is dropped, so a restored
    // route would not reopen the closed job.
    const auto saved = f.navigation.persistedRoute();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->organizationId, u"w1"_s);
    EXPECT_EQ(saved->sceneId, u"b"_s);
    EXPECT_EQ(saved->jobId, std::nullopt);
}

TEST(JobDockTest, ClosingTheCardExitsFirst) {
    MainFixture f;
    f.main.selectScene(u"b"_s);
    f.navigation.setWindowWidth(1400);
    f.navigation.setDockedJobId(u"J"_s);
    f.navigation.setJobDockExpandedByUser(true);
    // An expanded card leaves in two steps. The backdrop drops to 0 at once, but the job stays
    // docked for 190 ms: at 189 the card is still exiting, and one millisecond later the job and
    // the user's expanded choice are both cleared.
    f.dock.closeDockedJob();
    EXPECT_TRUE(f.dock.exiting());
    EXPECT_EQ(f.dock.backdropOpacity(), 0);
    EXPECT_EQ(f.navigation.dockedJobId(), u"J"_s);
    f.clock.advance(milliseconds(189));
    EXPECT_TRUE(f.dock.exiting());
    f.clock.advance(milliseconds(1));
    EXPECT_FALSE(f.dock.exiting());
    EXPECT_FALSE(f.navigation.dockedJobId());
    EXPECT_FALSE(f.navigation.jobDockExpandedByUser());
}

TEST(JobDockTest, ClosingWithoutASceneSavesNoRoute) {
    MainFixture f;
    f.navigation.setDockedJobId(u"J"_s);
    // A route needs a scene, so none is saved here, yet the close itself still goes through and is
    // logged.
    f.dock.closeDockedJob();
    EXPECT_FALSE(f.navigation.persistedRoute());
    EXPECT_EQ(f.log->matching(u"[Dock] close job J"_s).size(), 1u);
}

TEST(ShortcutsOverlayTest, TriedShortcutsLightTheirRowThenClose) {
    MainFixture f;
    f.navigation.setShowingShortcutsOverlay(true);
    // A lit row closes the overlay 420 ms after the latest press. Here the presses fall at 0 and
    // 200, so the check at 500 is past the first wait and still finds it open, and it closes at
    // 620.
    ShortcutsOverlayState overlay(f.navigation, f.clock);
    f.press("app.refresh");
    EXPECT_EQ(overlay.highlightedId(), u"app.refresh"_s);
    f.clock.advance(milliseconds(200));
    f.press("compose.record"); // moves the light and restarts the count
    EXPECT_EQ(overlay.highlightedId(), u"compose.record"_s);
    f.clock.advance(milliseconds(300)); // the first press's wait ends: a different row is lit
    EXPECT_TRUE(f.navigation.showingShortcutsOverlay());
    f.clock.advance(milliseconds(120));
    EXPECT_FALSE(f.navigation.showingShortcutsOverlay());
}

TEST(ShortcutsOverlayTest, HiddenRowsLightNothingAndTheToggleIsIgnored) {
    MainFixture f;
    f.navigation.setShowingShortcutsOverlay(true);
    ShortcutsOverlayState overlay(f.navigation, f.clock);
    f.press("scene.goto.2");
    EXPECT_EQ(overlay.highlightedId(), u"scene.goto.2"_s); // not a listed row: nothing lights
    EXPECT_EQ(f.main.selectedSceneId(), u"b"_s);           // and the scene still switches
    // The id is recorded and the wait runs even for a shortcut with no row, so the overlay still
    // closes after 420 ms.
    f.clock.advance(milliseconds(420));
    EXPECT_FALSE(f.navigation.showingShortcutsOverlay());

    f.navigation.setShowingShortcutsOverlay(true);
    ShortcutsOverlayState again(f.navigation, f.clock);
    f.press("app.shortcuts"); // the main view hides the overlay; the overlay itself lights nothing
    EXPECT_EQ(again.highlightedId(), QString());
    EXPECT_FALSE(f.navigation.showingShortcutsOverlay());
}

} // namespace
} // namespace tarvik::shell
