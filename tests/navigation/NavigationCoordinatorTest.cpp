/*
 * Drives a coordinator through its setters and navigation calls, then checks both the resulting
 * state and how often each signal fired. The first tests cover how window width, docked job and
 * user choice decide the compact flag and the rail; the later ones cover navigation, pending
 * requests, values that can be taken once, and shortcut events. Each test builds its own fixture,
 * so no coordinator state carries over. Signal spies count only from the point where they are
 * created, so their place among the setup calls matters.
 */
#include "NavigationFixture.h"

#include "support/CapturedLog.h"

#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>

namespace tarvik::navigation {
namespace {

using namespace Qt::Literals::StringLiterals;
using model::AppRoute;

// Captures the log for one scope. The destructor resets the sink even when a failed ASSERT leaves
// the test early. Declare it before the fixture: it is then destroyed after it and still captures
// what the coordinator logs while going away.
struct CapturedLogScope {
    CapturedLogScope() { model::setLogSink(log); }
    ~CapturedLogScope() { model::setLogSink(nullptr); }
    std::shared_ptr<tarvik::testing::CapturedLog> log = std::make_shared<tarvik::testing::CapturedLog>();
};

TEST(NavigationCoordinatorTest, DockShowsRailByWidth) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    EXPECT_FALSE(nav.dockShowsRail()); // nothing docked
    nav.setDockedJobId(u"j1"_s);
    struct Case {
        double width;
        bool rail;
    };
    // Width 0 stands for a window not measured yet and counts as wide enough. The limit is 1240
    // inclusive, and 1239.9 is not rounded up to it.
    for (const Case c :
         {Case{0, true}, Case{1239, false}, Case{1239.9, false}, Case{1240, true}, Case{2000, true}}) {
        nav.setWindowWidth(c.width);
        EXPECT_EQ(nav.dockShowsRail(), c.rail) << c.width;
    }
    // The width is still 2000 here, so the rail would fit; the user's choice to expand overrides
    // that.
    nav.setJobDockExpandedByUser(true);
    EXPECT_FALSE(nav.dockShowsRail());
}

// An unmeasured window is not compact; the flag's signal fires only when it flips.
TEST(NavigationCoordinatorTest, CompactByWidth) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy compact(&nav, &NavigationCoordinator::compactChanged);
    struct Case {
        double width;
        bool compact;
        int signals;
    };
    // The signal counts run on from row to row. Going from 0 to 639 flips the flag once, 639.9 and
    // 400 keep it, and 640 flips it back for a total of 2. The final 0 follows a wide window, so
    // the flag is already false and nothing fires.
    for (const Case c : {Case{0, false, 0}, Case{639, true, 1}, Case{639.9, true, 1}, Case{400, true, 1},
                         Case{640, false, 2}, Case{1200, false, 2}, Case{0, false, 2}}) {
        nav.setWindowWidth(c.width);
        EXPECT_EQ(nav.compact(), c.compact) << c.width;
        EXPECT_EQ(compact.count(), c.signals) << c.width;
    }
}

TEST(NavigationCoordinatorTest, RailSignalFollowsEveryInput) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy rail(&nav, &NavigationCoordinator::dockShowsRailChanged);
    nav.setDockedJobId(u"j1"_s); // width 0 counts as fitting
    EXPECT_EQ(rail.count(), 1);
    // 900 is below the limit of 1240, so the rail turns into a card and the signal fires a second
    // time.
    nav.setWindowWidth(900);
    EXPECT_EQ(rail.count(), 2);
    nav.setWindowWidth(1000); // still a card
    EXPECT_EQ(rail.count(), 2);
    nav.undockJob();
    EXPECT_EQ(rail.count(), 2); // card → nothing is no change of the rail
}

// Docking the id that is already docked fires no signal but still has an effect: it forgets the
// created job. A setter that returned early on an equal id would keep j9 and fail here.
TEST(NavigationCoordinatorTest, DockingAgainClearsTheCreatedJob) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    nav.setDockedJobId(u"new"_s);
    nav.setDockedJobCreatedId(u"j9"_s);
    // Created after the first docking, so the count of 0 speaks only of the repeated call.
    QSignalSpy docked(&nav, &NavigationCoordinator::dockedJobIdChanged);
    nav.setDockedJobId(u"new"_s);
    EXPECT_EQ(docked.count(), 0);
    EXPECT_EQ(nav.dockedJobCreatedId(), std::nullopt);
}

TEST(NavigationCoordinatorTest, WidthChangesLogOnlyWhenTheRailFitFlipsWithAJobDocked) {
    CapturedLogScope scope;
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    nav.setWindowWidth(800);
    nav.setWindowWidth(0); // a flip without a docked job
    EXPECT_TRUE(scope.log->matching(u"[Dock]"_s).empty());
    nav.setDockedJobId(u"j1"_s);
    struct Case {
        double width;
        const char16_t* line; // nullptr: nothing logged
    };
    // The rows build on each other, starting from width 0 with j1 docked, which counts as fitting.
    // Going to 1500 therefore flips nothing, and going to 800 does. The line for 1300 names 1100
    // as the old width: it reports the width just before, not the 800 at which the fit last
    // flipped.
    const Case cases[] = {
        {1500, nullptr},
        {800, u"[Dock] window 1500\u2192800: rail fits true\u2192false (docked job expands)"},
        {1100, nullptr},
        {1300, u"[Dock] window 1100\u21921300: rail fits false\u2192true (docked job collapses to rail)"},
        {1300, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the lines found belong to this one width change.
        scope.log->clear();
        nav.setWindowWidth(c.width);
        const auto lines = scope.log->matching(u"[Dock]"_s);
        if (!c.line) {
            EXPECT_TRUE(lines.empty()) << c.width;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.width;
            EXPECT_EQ(lines[0].message, QString::fromUtf16(c.line));
            EXPECT_EQ(lines[0].source, u"NavigationCoordinator"_s);
        }
    }
}

TEST(NavigationCoordinatorTest, RepeatedNavigationAnnouncesOnceAndSavesEachTime) {
    CapturedLogScope scope;
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy routes(&nav, &NavigationCoordinator::pendingRoutesChanged);
    QSignalSpy asset(&nav, &NavigationCoordinator::pendingAssetIdChanged);
    nav.navigateToAsset(u"c1"_s, u"s1"_s, u"w1"_s);
    // Moves the clock so that the two saves would carry different times; without it the timestamp
    // check could not tell them apart.
    f.clock.advance(std::chrono::seconds(5));
    nav.navigateToAsset(u"c1"_s, u"s1"_s, u"w1"_s);
    EXPECT_EQ(routes.count(), 1);
    EXPECT_EQ(asset.count(), 1);
    const auto saved = nav.persistedRoute();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->timestamp, f.clock.now()); // the second call saved again
    EXPECT_EQ(scope.log->matching(u"Navigate to asset: c1 in scene: s1, org: w1"_s).size(), 2u);

    // Navigating to a world leaves no asset pending from the earlier call and replaces the
    // three-level route list with a single entry.
    nav.navigateToOrg(u"w1"_s);
    EXPECT_EQ(nav.pendingAssetId(), std::nullopt);
    EXPECT_EQ(nav.pendingRoutes(), (std::vector<AppRoute>{AppRoute::sceneList(u"w1"_s)}));
}

// The two kinds of request differ on repetition: an equal docked job request is silent, while an
// equal asset browser request is announced again, giving counts of 1 and 2 for two calls each.
TEST(NavigationCoordinatorTest, RequestsAnnounceByTheirOwnEquality) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy docked(&nav, &NavigationCoordinator::pendingDockedJobChanged);
    QSignalSpy browser(&nav, &NavigationCoordinator::pendingAssetBrowserChanged);
    const NavigationCoordinator::DockedJobRequest job{u"s1"_s, u"j1"_s};
    nav.setPendingDockedJob(job);
    nav.setPendingDockedJob(job);
    EXPECT_EQ(docked.count(), 1);
    const NavigationCoordinator::AssetBrowserRequest add{u"s1"_s, std::nullopt, std::nullopt, false};
    nav.setPendingAssetBrowser(add);
    nav.setPendingAssetBrowser(add);
    EXPECT_EQ(browser.count(), 2);
    QSignalSpy routes(&nav, &NavigationCoordinator::pendingRoutesChanged);
    // Nothing was pending, so clearing changes nothing and must not signal.
    nav.clearPendingRoutes();
    EXPECT_EQ(routes.count(), 0);
}

// A link's fragment waits for its own cell; any navigation drops it.
TEST(NavigationCoordinatorTest, AViewFragmentIsTakenOnlyByItsCellAndEveryNavigationDropsIt) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy fragment(&nav, &NavigationCoordinator::pendingViewFragmentChanged);
    nav.setPendingViewFragment(api::ViewFragment{u"c1"_s, u"row-4"_s});
    nav.setPendingViewFragment(api::ViewFragment{u"c1"_s, u"row-4"_s});
    EXPECT_EQ(fragment.count(), 1);
    // Asking for the wrong cell returns nothing and leaves the fragment in place for the right
    // one.
    EXPECT_EQ(nav.takePendingViewFragment(u"c2"_s), std::nullopt);
    EXPECT_TRUE(nav.pendingViewFragment());
    EXPECT_EQ(nav.takePendingViewFragment(u"c1"_s), u"row-4"_s);
    EXPECT_EQ(nav.pendingViewFragment(), std::nullopt);
    EXPECT_EQ(nav.takePendingViewFragment(u"c1"_s), std::nullopt);

    const std::function<void()> navigations[] = {
        [&] { nav.navigateToScene(u"s1"_s, u"w1"_s); },
        [&] { nav.navigateToOrg(u"w1"_s); },
        [&] { nav.navigateToAsset(u"c1"_s, u"s1"_s, u"w1"_s); },
        [&] { nav.navigateToJob(u"j1"_s, u"s1"_s, u"w1"_s); },
    };
    for (const auto& navigate : navigations) {
        // Set anew for each navigation, because the one before has already dropped it.
        nav.setPendingViewFragment(api::ViewFragment{u"c1"_s, u"row-4"_s});
        navigate();
        EXPECT_EQ(nav.pendingViewFragment(), std::nullopt);
    }
}

// A new job's first message goes to the one page opened for it: the docked page of its docking, or
// the next stacked page of its scene; every other page of a new job, and a second look, find none.
TEST(NavigationCoordinatorTest, ANewJobsFirstMessageIsTakenOnlyByThePageOpenedForIt) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    model::WebViewMessage first;
    first.id = u"m-1"_s;
    first.text = u"Plan the launch"_s;
    // The docked id is "new" for every new job, so the id alone cannot tell two dockings apart;
    // the raised generation does.
    const auto dockNew = [&] {
        nav.setDockedJobId(u"new"_s);
        nav.raiseDockGeneration();
    };
    struct Case {
        const char* what;
        bool docked;                     // the start asks for the dock
        std::function<void()> meanwhile; // before the page is made
        const char* scene;               // the page's
        bool pageDocked;
        bool takes;
    };
    // A docked start is matched by scene, by the page being docked, and by the dock still showing
    // the same docking. In the fourth row a later docking raises the generation, so the number
    // stored in the start no longer fits, although scene and docked id are the same. A start
    // without a docking goes to a stacked page of its scene.
    const std::vector<Case> cases{
        {"the docked page of its docking", true, [] {}, "s1", true, true},
        {"a stacked page beside the dock", true, [] {}, "s1", false, false},
        {"the docked page of another scene", true, [] {}, "s2", true, false},
        {"a docked page after a later docking", true, dockNew, "s1", true, false},
        {"a docked page once the dock shows another job", true, [&] { nav.setDockedJobId(u"j1"_s); }, "s1",
         true, false},
        {"the next stacked page of its scene", false, [] {}, "s1", false, true},
        {"a docked page for a stacked start", false, [] {}, "s1", true, false},
        {"a stacked page of another scene", false, [] {}, "s2", false, false},
    };
    for (const Case& c : cases) {
        // A row whose page takes nothing can leave its start pending, so it is removed before the
        // next row.
        nav.setNewJobStart(std::nullopt);
        std::optional<int> docking;
        if (c.docked) {
            dockNew();
            // Read after docking, so that the start carries the generation of this very docking;
            // left as nullopt it marks a stacked start.
            docking = nav.dockGeneration();
        }
        nav.setNewJobStart(NavigationCoordinator::NewJobStart{u"s1"_s, first, docking});
        c.meanwhile();
        const auto taken = nav.takeNewJobStart(QString::fromUtf8(c.scene), c.pageDocked);
        EXPECT_EQ(taken.has_value(), c.takes) << c.what;
        if (taken) {
            EXPECT_EQ(*taken, first) << c.what;
            EXPECT_FALSE(nav.takeNewJobStart(QString::fromUtf8(c.scene), c.pageDocked))
                << c.what << ": twice";
        }
    }
}

// The new jobs of an account that signs out go with it: the next account's new job page starts with
// no message and no text.
TEST(NavigationCoordinatorTest, ClearingTheNewJobsDropsTheirMessageAndTheirTexts) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    model::WebViewMessage first;
    first.text = u"Plan the launch"_s;
    nav.setNewJobStart(NavigationCoordinator::NewJobStart{u"s1"_s, first, std::nullopt});
    nav.setNewJobText(u"s1"_s, u"Plan the party"_s);
    nav.setNewJobText(u"s2"_s, u"Book the hall"_s);
    nav.setNewJobText(u"s2"_s, u"  "_s); // blank: forgotten
    EXPECT_EQ(nav.newJobText(u"s2"_s), QString());

    nav.clearNewJobs();
    // A stacked page of s1 would have received this start, so finding none is the effect of the
    // clearing.
    EXPECT_EQ(nav.takeNewJobStart(u"s1"_s, false), std::nullopt);
    EXPECT_EQ(nav.newJobText(u"s1"_s), QString());
}

TEST(NavigationCoordinatorTest, EveryShortcutPressIsANewEvent) {
    testing::NavigationFixture f;
    auto& nav = f.navigation;
    QSignalSpy events(&nav, &NavigationCoordinator::shortcutEventChanged);
    nav.publishShortcut(u"scene.goto.3"_s);
    // A copy, so the next publish cannot change it and the two ids can be compared.
    const auto first = nav.shortcutEvent();
    nav.publishShortcut(u"scene.goto.3"_s);
    const auto second = nav.shortcutEvent();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(events.count(), 2);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(second->shortcutId, u"scene.goto.3"_s);
    // The number at the end of the shortcut id becomes the argument of the intent: "scene.goto.3"
    // gives goToScene(3).
    EXPECT_EQ(second->intent, kit::ShortcutIntent::goToScene(3));
    nav.publishShortcut(u"compose.photos"_s); // not a row: nothing
    EXPECT_EQ(events.count(), 2);
}

} // namespace
} // namespace tarvik::navigation
