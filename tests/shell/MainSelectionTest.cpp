// The main view over a real store: launch restore, selection synchronisation, route resolution and
// applying a resolved route.

#include "ShellFixture.h"

#include "shell/main/MainViewModel.h"
#include "shell/navigation/RouteResolution.h"
#include "store/DataStore.h"
#include "support/CapturedLog.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;
using Route = model::AppRoute;
using Columns = MainViewModel::Columns;
using tarvik::testing::waitUntil;

// A world is itself a TKScene, one whose parentId and rootSceneId are left unset. That is why
// tests can offer a scene's id where a world's is expected, and the other way round.
model::TKScene world(const char* id, bool archived = false) {
    model::TKScene w;
    w.id = QString::fromUtf8(id);
    w.name = u"World "_s + w.id;
    w.isArchived = archived;
    return w;
}

// Without a parent the scene hangs directly under its world. rootSceneId names the world at any
// depth: sceneIn("n1-inner", "N", "n1") has parent n1 and root N.
model::TKScene sceneIn(const char* id, const char* worldId, const char* parent = nullptr) {
    model::TKScene s;
    s.id = QString::fromUtf8(id);
    s.name = u"Scene "_s + s.id;
    s.parentId = QString::fromUtf8(parent ? parent : worldId);
    s.rootSceneId = QString::fromUtf8(worldId);
    return s;
}

// A store holding worlds A (scenes a1, a2), B (b1, b2) and an archived world Z, a coordinator over
// the application settings and the main view on both, not yet shown.
struct MainStoreFixture {
    // The two identity functions read userId and accountId when they are called, so a test may set
    // these after the fixture is built and the coordinator sees the new values.
    explicit MainStoreFixture(bool compact = false)
        : services(clock)
        , navigation(services.services.appSettings(), clock,
                     navigation::NavigationCoordinator::Identity{[this] { return userId; },
                                                                 [this] { return accountId; }})
        , main(navigation, clock, nullptr, compact) {
        // The sink holds a shared pointer to this fixture's log; the destructor clears it so that
        // nothing is logged here once the test is over.
        model::setLogSink(log);
        store.mergeScenes({world("A"), world("B"), world("Z", true)}, {}, std::nullopt, false);
        store.mergeScenes({sceneIn("a1", "A"), sceneIn("a2", "A")}, {}, u"A"_s, true);
        store.mergeScenes({sceneIn("b1", "B"), sceneIn("b2", "B")}, {}, u"B"_s, true);
        // Observers are told of merged scenes by the revision. The tests below also bump it after
        // their merges and before they look at the view, or the view could still be on the old
        // list.
        store.bumpRevision();
        main.attachStore(store);
        main.setHooks({[this] { ++streamStarts; }, [this] { ++streamStops; }});
    }
    ~MainStoreFixture() { model::setLogSink(nullptr); }

    model::Settings& app() { return services.services.appSettings(); }
    std::optional<QString> storedOrg() { return app().text(QString(MainViewModel::selectedOrgIdKey)); }
    QString worldId() { return main.selectedWorldId(); }
    QString sceneId() { return main.selectedSceneId().value_or(QString()); }
    // The store keeps its own current world and scene besides the view's selection. The two can
    // differ, so the tests check both: after a plain launch the view has scene a1 while the store
    // has none.
    std::optional<QString> storeWorld() {
        return store.currentOrganization() ? std::optional<QString>(store.currentOrganization()->id)
                                           : std::nullopt;
    }
    std::optional<QString> storeScene() {
        return store.currentScene() ? std::optional<QString>(store.currentScene()->id) : std::nullopt;
    }
    std::optional<navigation::PersistedRouteState> saved() { return navigation.persistedRoute(); }
    void select(const char* scene) { main.setSelectedSceneId(QString::fromUtf8(scene)); }
    // Runs one resolution to its end, as the routes-requested handler does.
    std::optional<ResolvedRoute> resolve(std::vector<Route> routes) {
        std::optional<ResolvedRoute> out;
        bool done = false;
        // The lambda is kept in a named object because a coroutine reaches its captures through
        // the lambda, which therefore has to outlive it. The wait below keeps the lambda and both
        // results alive until the coroutine is done.
        auto body = [&]() -> QCoro::Task<void> {
            auto task = resolveRoutes(navigation, std::move(routes), store);
            out = co_await task;
            done = true;
        };
        auto running = body();
        // The resolution may suspend, so events are processed until the body has set done; reading
        // the result right after the call could find it still empty.
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return out;
    }

    // The order of the members matters: the store comes from services, navigation takes the
    // settings and the clock, and main refers to navigation. In reverse, main is destroyed before
    // what it refers to. The log comes after them, yet the constructor's body can use it, since
    // all members exist by then.
    model::ManualClock clock;
    testing::ServicesFixture services;
    store::DataStore& store = services.store.store();
    std::optional<QString> userId;
    std::optional<QString> accountId;
    navigation::NavigationCoordinator navigation;
    MainViewModel main;
    std::shared_ptr<tarvik::testing::CapturedLog> log = std::make_shared<tarvik::testing::CapturedLog>();
    int streamStarts = 0;
    int streamStops = 0;
};

// --- launch ------------------------------------------------------------------------------------------

TEST(MainSelectionTest, LaunchWithoutARouteSelectsTheStoredOrFirstWorld) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        const char* world;
        const char* scene;
    };
    // A stored id is used when it names a world that is not archived. Z is archived, b2 is a scene
    // inside B and "gone" is unknown, so these three end at A and its first scene a1.
    const Case cases[] = {
        {"nothing stored: the first world", std::nullopt, "A", "a1"},
        {"a stored world", u"B"_s, "B", "b1"},
        {"an archived world: the first other", u"Z"_s, "A", "a1"},
        {"a scene, not a world", u"b2"_s, "A", "a1"},
        {"an unknown id", u"gone"_s, "A", "a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainStoreFixture f;
        if (c.stored) {
            // Written before viewShown(), which is where the stored choice is read.
            f.app().setText(QString(MainViewModel::selectedOrgIdKey), *c.stored);
        }
        f.main.viewShown();
        EXPECT_EQ(f.worldId(), QString::fromUtf8(c.world));
        EXPECT_EQ(f.sceneId(), QString::fromUtf8(c.scene));
        EXPECT_EQ(f.storeWorld(), QString::fromUtf8(c.world));
        EXPECT_EQ(f.storeScene(), std::nullopt); // this path leaves the store's scene alone
        // The stored key is written only when nothing was stored; a stale one stays until the
        // selection changes.
        EXPECT_EQ(f.storedOrg(), c.stored ? c.stored : std::optional<QString>(u"A"_s));
        EXPECT_EQ(f.streamStarts, 1);
        EXPECT_FALSE(f.navigation.pendingDockedJob());
    }
}

TEST(MainSelectionTest, LaunchRestoresThePersistedRoute) {
    MainStoreFixture f;
    // Unlike the bare stored world id, a full record brings back the scene as well, tells the
    // store about it, and turns the job into a dock request instead of a page over the scene.
    f.navigation.saveRouteRecord(u"B"_s, u"b2"_s, u"j1"_s);
    f.main.viewShown();
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b2"_s);
    EXPECT_EQ(f.storeScene(), u"b2"_s);
    EXPECT_TRUE(f.main.splitDetailPath().empty());
    EXPECT_EQ(f.navigation.pendingDockedJob(),
              (navigation::NavigationCoordinator::DockedJobRequest{u"b2"_s, u"j1"_s}));
    EXPECT_EQ(f.log->matching(u"[Dock] restore launch route → dock job j1"_s).size(), 1u);

    // Shown again in the same run: the job is not docked a second time.
    f.navigation.setPendingDockedJob(std::nullopt);
    f.main.viewHidden();
    f.main.viewShown();
    EXPECT_FALSE(f.navigation.pendingDockedJob());
    EXPECT_EQ(f.log->matching(u"[Dock] restore launch route"_s).size(), 1u);
}

TEST(MainSelectionTest, LaunchRouteWithMissingPartsFallsBack) {
    {
        SCOPED_TRACE("the world is gone: first world, no scene, no job");
        MainStoreFixture f;
        // Scene b2 does exist in the store, but it belonged to the lost world's record, so the
        // record is dropped as a whole and not applied in part.
        f.navigation.saveRouteRecord(u"gone"_s, u"b2"_s, u"j1"_s);
        f.main.viewShown();
        EXPECT_EQ(f.worldId(), u"A"_s);
        EXPECT_EQ(f.sceneId(), u"a1"_s);
        EXPECT_FALSE(f.navigation.pendingDockedJob());
    }
    {
        SCOPED_TRACE("the scene is not held: the world's first scene, the store's scene none");
        MainStoreFixture f;
        // Here the world of the record is still good and is kept. The view falls back to b1 for
        // itself, but the store is not given a scene that the record did not name.
        f.navigation.saveRouteRecord(u"B"_s, u"gone"_s, std::nullopt);
        f.main.viewShown();
        EXPECT_EQ(f.worldId(), u"B"_s);
        EXPECT_EQ(f.sceneId(), u"b1"_s);
        EXPECT_EQ(f.storeScene(), std::nullopt);
    }
}

// The stream runs while the view is shown and the application is active. The hooks count up in
// step: shown 1 start, account change 2, background 1 stop, active again 3 starts, hidden 2 stops.
TEST(MainSelectionTest, StreamFollowsTheViewTheApplicationAndTheAccount) {
    MainStoreFixture f;
    f.main.activeAccountChanged(); // not shown yet: nothing
    f.main.viewShown();
    EXPECT_EQ(f.streamStarts, 1);
    // The change of account calls the start hook with no stop before it, as the stop count of 1
    // after the next step shows. The hook therefore has to take a start while a stream is running.
    f.main.activeAccountChanged();
    EXPECT_EQ(f.streamStarts, 2);
    f.main.applicationEnteredBackground();
    EXPECT_EQ(f.streamStops, 1);
    f.main.applicationBecameActive();
    EXPECT_EQ(f.streamStarts, 3);
    f.main.viewHidden(); // signed out: the content view goes
    EXPECT_EQ(f.streamStops, 2);
    // Becoming active is not enough by itself: with the view hidden the count stays at 3, or a
    // signed-out user would get a stream.
    f.main.applicationBecameActive();
    EXPECT_EQ(f.streamStarts, 3);
}

// --- selection synchronisation ---------------------------------------------------------------------

TEST(MainSelectionTest, PickingAWorldAndASceneInformsTheStoreAndSavesTheRoute) {
    MainStoreFixture f;
    f.main.viewShown();
    // A page is put over the scene first, so that the world change has something to clear: it
    // belongs to a1 and would make no sense over a scene of B.
    f.main.setSplitDetailPath({Route::scheduledJobDetail(u"a1"_s, u"k"_s)});

    // One call has several effects: the first scene of B is selected, the page over the old scene
    // goes, the store gets both ids, and the stored world key and the route record are written.
    f.main.selectWorld(u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b1"_s);
    EXPECT_TRUE(f.main.splitDetailPath().empty());
    EXPECT_EQ(f.storeWorld(), u"B"_s);
    EXPECT_EQ(f.storeScene(), u"b1"_s);
    EXPECT_EQ(f.storedOrg(), u"B"_s);
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(f.saved()->organizationId, u"B"_s);
    EXPECT_EQ(f.saved()->sceneId, u"b1"_s);

    f.select("b2");
    EXPECT_EQ(f.storeScene(), u"b2"_s);
    EXPECT_EQ(f.saved()->sceneId, u"b2"_s);
    // Picking a scene saves a record without a job. Later tests lean on this: a job still in the
    // record shows that no selection handler saved after it.
    EXPECT_FALSE(f.saved()->jobId);

    // Selecting the world the scene already belongs to keeps the scene.
    f.main.selectWorld(u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b2"_s);
}

TEST(MainSelectionTest, WorldListChangesKeepASelectedWorldOrMoveToTheFirst) {
    MainStoreFixture f;
    f.main.viewShown();
    f.main.selectWorld(u"B"_s);
    f.select("b2");
    const auto savedAt = f.saved()->timestamp;

    // Only a name changed: same ids, nothing is reset or saved.
    f.clock.advance(std::chrono::seconds(5));
    model::TKScene renamed = world("B");
    renamed.name = u"Renamed"_s;
    // A merge without a world id adds or replaces the worlds given and leaves the others, so A is
    // still there to fall back to when B is archived further down.
    f.store.mergeScenes({renamed}, {}, std::nullopt, false);
    f.store.bumpRevision();
    EXPECT_EQ(f.sceneId(), u"b2"_s);
    EXPECT_EQ(f.main.selectedWorldName(), u"Renamed"_s);
    EXPECT_EQ(f.saved()->timestamp, savedAt);

    // A world added: the selected one is swapped for its fresh copy, scene and route untouched.
    f.store.mergeScenes({world("C")}, {}, std::nullopt, false);
    f.store.bumpRevision();
    // The selected world is found again by its id in the new list. Taking the first world at every
    // change of the list would throw the user out of B here.
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b2"_s);
    EXPECT_EQ(f.saved()->timestamp, savedAt);

    // The selected world is archived: the first remaining world and its first scene.
    model::TKScene archived = world("B", true);
    f.store.mergeScenes({archived}, {}, std::nullopt, false);
    f.store.bumpRevision();
    EXPECT_EQ(f.worldId(), u"A"_s);
    EXPECT_EQ(f.sceneId(), u"a1"_s);
    EXPECT_EQ(f.storedOrg(), u"A"_s);

    // Every world gone: nothing selected and the stored key removed.
    f.store.clearData();
    // With no world to move to, the stored key is removed too, not left naming B or A. The next
    // launch then starts as if nothing had been stored.
    EXPECT_FALSE(f.main.hasWorld());
    EXPECT_FALSE(f.main.selectedSceneId());
    EXPECT_EQ(f.storedOrg(), std::nullopt);
}

TEST(MainSelectionTest, AnotherProgramsWorldChoiceIsFollowedWhenItNamesAWorld) {
    MainStoreFixture f;
    f.main.viewShown();
    for (const char* id : {"Z", "b1", "gone"}) {
        // Writing the setting directly is how a change from outside looks to the view, which
        // follows the key while it is shown. Z is archived, b1 is a scene and "gone" is unknown,
        // so the selection stays at A.
        f.app().setText(QString(MainViewModel::selectedOrgIdKey), QString::fromUtf8(id));
        EXPECT_EQ(f.worldId(), u"A"_s) << id;
    }
    f.app().setText(QString(MainViewModel::selectedOrgIdKey), u"B"_s);
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b1"_s);
}

TEST(MainSelectionTest, AWorldWhoseScenesArriveLaterGetsItsFirstScene) {
    MainStoreFixture f;
    f.store.mergeScenes({world("E")}, {}, std::nullopt, false);
    f.store.bumpRevision();
    f.main.viewShown();
    f.main.selectWorld(u"E"_s);
    // A world may be selected before its scenes are known. The view then has a world and no scene,
    // and the next change of the store fills the gap with the first one.
    EXPECT_FALSE(f.main.selectedSceneId());
    f.store.mergeScenes({sceneIn("e1", "E")}, {}, u"E"_s, true);
    f.store.bumpRevision();
    EXPECT_EQ(f.sceneId(), u"e1"_s);
}

TEST(MainSelectionTest, NoWorldFlagWaitsForTheLoad) {
    MainStoreFixture f;
    f.store.clearData();
    f.main.viewShown(); // the world list is loaded (no account here: nothing comes)
    EXPECT_FALSE(f.main.hasWorld());
    // No world is held yet, but the load is still running, so the account cannot be called empty.
    // The flag needs both: loading finished and no world that is not archived.
    EXPECT_TRUE(f.store.isLoading());
    EXPECT_FALSE(f.main.accountHasNoWorld()); // "Select a World" while the first load runs
    // The clock is moved inside the condition, so it goes on with each check. Moved once
    // beforehand, it would let one retry pass and leave the next one waiting for good.
    ASSERT_TRUE(waitUntil([&] {
        f.clock.advance(std::chrono::seconds(5)); // its retries wait on the clock
        return !f.store.isLoading();
    }));
    EXPECT_TRUE(f.main.accountHasNoWorld());
    // Only archived worlds count as none.
    f.store.mergeScenes({world("Z", true)}, {}, std::nullopt, false);
    f.store.bumpRevision();
    EXPECT_TRUE(f.main.accountHasNoWorld());
    // A created world is selected, with the first scene once its list arrives.
    f.store.mergeScenes({world("N")}, {}, std::nullopt, false);
    f.store.bumpRevision();
    // Scene list or not, the new world is selected at once by its id, and the flag goes back to
    // false since N is not archived.
    f.main.selectCreatedWorld(u"N"_s);
    EXPECT_EQ(f.worldId(), u"N"_s);
    EXPECT_FALSE(f.main.accountHasNoWorld());
}

TEST(MainSelectionTest, FocusModeAndDeselectingBringTheSidebarBack) {
    MainStoreFixture f;
    f.main.viewShown();
    // Hides the sidebar and remembers what was shown before, so that the second toggle can restore
    // it.
    f.main.toggleFocusMode();
    EXPECT_EQ(f.main.columnVisibility(), Columns::detailOnly);
    EXPECT_EQ(f.main.previousNonDetailVisibility(), Columns::all);
    f.main.toggleFocusMode();
    EXPECT_EQ(f.main.columnVisibility(), Columns::all);

    f.main.setColumnVisibility(Columns::automatic);
    f.main.toggleFocusMode();
    // The remembered value reads as all here, not automatic, so leaving focus mode has a definite
    // set of columns to show.
    EXPECT_EQ(f.main.previousNonDetailVisibility(), Columns::all);
    f.main.setColumnVisibility(Columns::doubleColumn);
    f.main.setColumnVisibility(Columns::detailOnly); // hiding never overwrites the previous value
    EXPECT_EQ(f.main.previousNonDetailVisibility(), Columns::doubleColumn);
    // With the scene gone, a detail-only window would have neither a page nor a list to pick from,
    // so the remembered doubleColumn comes back.
    f.main.setSelectedSceneId(std::nullopt);
    EXPECT_EQ(f.main.columnVisibility(), Columns::doubleColumn);
}

// The scene shortcuts count the rows the sidebar shows: a scene nested in another is folded into
// its parent's row, whatever the store's sort puts between them.
TEST(MainSelectionTest, SceneShortcutsCountTheSidebarRows) {
    MainStoreFixture f;
    model::TKScene top = sceneIn("n1", "N");
    model::TKScene nested = sceneIn("n1-inner", "N", "n1");
    // The sort order puts the nested scene between the two top ones: n1, n1-inner, n2. Counted by
    // the store's list, the second shortcut would open n1-inner; counted by rows, it opens n2.
    nested.sortOrder = 1;
    model::TKScene second = sceneIn("n2", "N");
    second.sortOrder = 2;
    f.store.mergeScenes({world("N")}, {}, std::nullopt, false);
    f.store.mergeScenes({top, nested, second}, {}, u"N"_s, true);
    f.store.bumpRevision();
    f.main.viewShown();
    f.main.selectWorld(u"N"_s);
    EXPECT_EQ(f.main.shortcutScenes(), (QStringList{u"n1"_s, u"n2"_s}));

    using Intent = kit::ShortcutIntent;
    f.main.handleShortcutIntent(Intent::goToScene(2));
    EXPECT_EQ(f.sceneId(), u"n2"_s);
    // The shortcuts count from 1 and there are two rows, so 3 is out of range and leaves the
    // selection as it is.
    f.main.handleShortcutIntent(Intent::goToScene(3));
    EXPECT_EQ(f.sceneId(), u"n2"_s);
    f.main.handleShortcutIntent(Intent::goToScene(1));
    EXPECT_EQ(f.sceneId(), u"n1"_s);

    // A nested scene open: the cycle goes on from its parent's row.
    f.select("n1-inner");
    f.main.handleShortcutIntent(Intent::plain(Intent::Kind::nextScene));
    EXPECT_EQ(f.sceneId(), u"n2"_s);
    f.select("n1-inner");
    // The cycle wraps around: n1-inner counts as row 1, and one step back from the first row is
    // the last one, n2. With two rows, next and previous therefore meet at the same scene.
    f.main.handleShortcutIntent(Intent::plain(Intent::Kind::previousScene));
    EXPECT_EQ(f.sceneId(), u"n2"_s);
}

// --- resolution and application ------------------------------------------------------------------

TEST(MainSelectionTest, RouteSummaryTakesTheLastOfEachKind) {
    // Two worlds are given and the later w2 wins. The job is kept as its whole route, so a
    // scheduled job can still be told from a plain one.
    const auto summary = navigation::NavigationCoordinator::routeSummary(
        {Route::sceneList(u"w1"_s), Route::sceneList(u"w2"_s), Route::sceneDetail(u"s"_s),
         Route::scheduledJobDetail(u"s"_s, u"j"_s)});
    EXPECT_EQ(summary, (navigation::NavigationCoordinator::RouteSummary{
                           u"w2"_s, u"s"_s, Route::scheduledJobDetail(u"s"_s, u"j"_s)}));
    // A job's route carries a scene id of its own, but the summary takes sceneId from scene routes
    // alone. Whoever needs the job's scene has to read it from the job route.
    EXPECT_EQ(navigation::NavigationCoordinator::routeSummary({Route::jobDetail(u"s"_s, u"j"_s)}).sceneId,
              std::nullopt);
}

TEST(MainSelectionTest, ResolvingRoutesAgainstTheStore) {
    struct Case {
        const char* name;
        std::vector<Route> routes;
        std::optional<QString> world; // nothing: not resolved
        std::optional<QString> scene;
        std::optional<QString> savedScene;
        std::optional<QString> savedJob;
        bool warns = false;
    };
    // The world decides whether a list resolves at all. A list that names none is passed over
    // quietly; one whose world is a scene or unknown logs a warning. A bad scene id does not spoil
    // the rest: the world still resolves, without a scene, and a job id is saved even when its
    // scene was not found.
    const Case cases[] = {
        {"no world in the list", {Route::sceneDetail(u"a1"_s)}, {}, {}, {}, {}},
        {"empty list", {}, {}, {}, {}, {}},
        {"world and scene held",
         {Route::sceneList(u"B"_s), Route::sceneDetail(u"b2"_s)},
         u"B"_s,
         u"b2"_s,
         u"b2"_s,
         {}},
        {"the world is a scene", {Route::sceneList(u"a1"_s)}, {}, {}, {}, {}, true},
        {"an unknown world", {Route::sceneList(u"gone"_s)}, {}, {}, {}, {}, true},
        {"the scene id names a world",
         {Route::sceneList(u"A"_s), Route::sceneDetail(u"B"_s)},
         u"A"_s,
         {},
         {},
         {}},
        {"a job of a scene not found",
         {Route::sceneList(u"A"_s), Route::jobDetail(u"gone"_s, u"j"_s)},
         u"A"_s,
         {},
         {},
         u"j"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainStoreFixture f;
        // Both are set beforehand to see what resolving does to them: the pending routes are used
        // up in every case, even a failed one, so the same list is not tried again.
        f.navigation.setPendingRoutes(c.routes);
        f.navigation.setPendingAssetId(u"cell"_s);
        const auto resolved = f.resolve(c.routes);
        EXPECT_EQ(f.navigation.pendingRoutes(), std::nullopt);
        EXPECT_EQ(f.log->matching(u" not found, skipping restore"_s).size(), c.warns ? 1u : 0u);
        if (!c.world) {
            EXPECT_FALSE(resolved);
            // The view was never shown in this test, so the store starts without a world. A failed
            // resolution has to leave it that way and write no record over an earlier one.
            EXPECT_EQ(f.storeWorld(), std::nullopt);
            EXPECT_FALSE(f.saved());
            continue;
        }
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->worldId, *c.world);
        EXPECT_EQ(resolved->sceneId, c.scene);
        EXPECT_EQ(resolved->allRoutes, c.routes);
        EXPECT_EQ(f.storeWorld(), c.world);
        EXPECT_EQ(f.storeScene(), c.scene);
        // The pending asset is kept just when a scene was found to look for it in; otherwise it
        // would wait and turn up in some scene opened later.
        EXPECT_EQ(f.navigation.pendingAssetId(), c.scene ? std::optional<QString>(u"cell"_s) : std::nullopt);
        ASSERT_TRUE(f.saved());
        EXPECT_EQ(f.saved()->organizationId, *c.world);
        EXPECT_EQ(f.saved()->sceneId, c.savedScene);
        EXPECT_EQ(f.saved()->jobId, c.savedJob);
    }
}

TEST(MainSelectionTest, ApplyingAResolvedRouteInTheSplitLayout) {
    MainStoreFixture f;
    f.main.viewShown();
    const auto savedBefore = f.saved();

    // The braces give the world, the scene, the job's route and the full list of routes. In this
    // layout a plain job is asked for in the dock, so the path over the scene page stays empty,
    // unlike the scheduled job further down.
    f.main.applyResolvedRoute({u"B"_s, u"b2"_s, Route::jobDetail(u"b2"_s, u"J"_s), {}});
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_EQ(f.sceneId(), u"b2"_s);
    EXPECT_TRUE(f.main.splitDetailPath().empty());
    EXPECT_EQ(f.main.splitDetailPathSceneId(), std::nullopt);
    EXPECT_EQ(f.navigation.pendingDockedJob(),
              (navigation::NavigationCoordinator::DockedJobRequest{u"b2"_s, u"J"_s}));
    EXPECT_EQ(f.log->matching(u"[Dock] deep link → dock job J"_s).size(), 1u);

    // World only: its first scene; a dock request still pending is dropped.
    f.main.applyResolvedRoute({u"A"_s, std::nullopt, std::nullopt, {}});
    EXPECT_EQ(f.sceneId(), u"a1"_s);
    EXPECT_FALSE(f.navigation.pendingDockedJob());

    // A scheduled job is pushed over the scene page and marked as that scene's; a pending dock
    // request stays.
    f.navigation.setPendingDockedJob(navigation::NavigationCoordinator::DockedJobRequest{u"a1"_s, u"new"_s});
    f.main.applyResolvedRoute({u"B"_s, u"b2"_s, Route::scheduledJobDetail(u"b2"_s, u"K"_s), {}});
    EXPECT_EQ(f.main.splitDetailPath(), std::vector<Route>{Route::scheduledJobDetail(u"b2"_s, u"K"_s)});
    EXPECT_EQ(f.main.splitDetailPathSceneId(), u"b2"_s);
    EXPECT_TRUE(f.navigation.pendingDockedJob());
}

TEST(MainSelectionTest, PendingRoutesAreResolvedAndAppliedWithoutAnExtraSave) {
    MainStoreFixture f;
    f.main.viewShown();
    // The arguments are job, scene, world, the reverse of the order in the routes. The call leaves
    // pending routes that are resolved and applied later, hence the wait for the scene.
    f.navigation.navigateToJob(u"J"_s, u"b2"_s, u"B"_s);
    EXPECT_TRUE(waitUntil([&] { return f.main.selectedSceneId() == u"b2"_s; }));
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_EQ(f.navigation.pendingRoutes(), std::nullopt);
    EXPECT_EQ(f.navigation.pendingDockedJob(),
              (navigation::NavigationCoordinator::DockedJobRequest{u"b2"_s, u"J"_s}));
    // The resolution's save (with the job) is the last one: the selection handlers did not save.
    ASSERT_TRUE(f.saved());
    // Applying the route changes the world and the scene, and a save from either change would have
    // written a record without the job, as picking a scene does.
    EXPECT_EQ(f.saved()->jobId, u"J"_s);
}

TEST(MainSelectionTest, CompactLayoutRebuildsTheStackAndPoppingDeselects) {
    MainStoreFixture f(true);
    // c2 inside c1 inside A's list; c1's parent p is not listed.
    f.store.mergeScenes(
        {sceneIn("a1", "A"), sceneIn("a2", "A"), sceneIn("c1", "A", "p"), sceneIn("c2", "A", "c1")}, {},
        u"A"_s, true);
    f.store.bumpRevision();
    f.main.viewShown();
    EXPECT_EQ(f.worldId(), u"A"_s);

    // A stack from earlier browsing is in place first, to show that a resolved route replaces it
    // and does not push on top of it.
    f.main.setCompactPath({Route::sceneDetail(u"a1"_s), Route::sceneDetail(u"a2"_s)});
    f.main.applyResolvedRoute({u"A"_s, u"c2"_s, Route::jobDetail(u"c2"_s, u"J"_s), {}});
    EXPECT_EQ(f.sceneId(), u"c2"_s);
    EXPECT_EQ(f.main.compactPath(),
              (std::vector<Route>{Route::sceneDetail(u"c1"_s), Route::sceneDetail(u"c2"_s),
                                  Route::jobDetail(u"c2"_s, u"J"_s)}));
    // This layout shows the job as the top page. A dock request left as well would open the same
    // job again once the window is wide.
    EXPECT_FALSE(f.navigation.pendingDockedJob());

    // A job whose scene was not found: nothing selected, only the job on the stack.
    f.main.applyResolvedRoute({u"A"_s, std::nullopt, Route::jobDetail(u"x"_s, u"J"_s), {}});
    EXPECT_FALSE(f.main.selectedSceneId());
    EXPECT_EQ(f.main.compactPath(), std::vector<Route>{Route::jobDetail(u"x"_s, u"J"_s)});

    // A pushed scene page adopts its scene; popping to the root deselects but keeps the world.
    f.main.adoptPushedScene(u"a2"_s);
    EXPECT_EQ(f.sceneId(), u"a2"_s);
    f.main.setCompactPath({});
    EXPECT_FALSE(f.main.selectedSceneId());
    EXPECT_EQ(f.worldId(), u"A"_s);

    // Selecting another world clears the scene in this layout.
    f.select("a1");
    // The split layout would pick b1 here. In the compact one a selected scene means an open page,
    // and a new world starts at its list.
    f.main.selectWorld(u"B"_s);
    EXPECT_FALSE(f.main.selectedSceneId());
    // Shortcuts are not handled here.
    f.navigation.publishShortcut(u"scene.goto.1"_s);
    EXPECT_FALSE(f.main.selectedSceneId());
}

// A scene picked in the list is the compact stack's only page; back pops one page at a time.
TEST(MainSelectionTest, CompactStackPushesPickedScenesAndGoesBack) {
    MainStoreFixture f(true);
    f.main.viewShown();
    EXPECT_EQ(f.main.compactDepth(), 0); // the stack starts at the world's list
    f.main.selectScene(u"a2"_s);
    EXPECT_EQ(f.sceneId(), u"a2"_s);
    EXPECT_EQ(f.storeScene(), u"a2"_s);
    // Picking replaces the stack: after a2 and then a1 there is one page, not two.
    f.main.selectScene(u"a1"_s);
    EXPECT_EQ(f.main.compactPath(), std::vector<Route>{Route::sceneDetail(u"a1"_s)});
    EXPECT_EQ(f.sceneId(), u"a1"_s);

    f.main.setCompactPath({Route::sceneDetail(u"a1"_s), Route::jobDetail(u"a1"_s, u"J"_s),
                           Route::scheduledJobDetail(u"a1"_s, u"S"_s), Route::sceneList(u"A"_s)});
    // The keys name the kind and the ids, with the scene before the job, so two jobs with the same
    // id in different scenes would still have different keys.
    EXPECT_EQ(f.main.compactPageKeys(),
              (QStringList{u"scene:a1"_s, u"job:a1/J"_s, u"scheduled:a1/S"_s, u"list:A"_s}));
    const QVariantMap scene = f.main.compactPage(0);
    EXPECT_EQ(scene.value(u"kind"_s).toString(), u"scene"_s);
    EXPECT_EQ(scene.value(u"sceneName"_s).toString(), u"Scene a1"_s);
    EXPECT_EQ(f.main.compactPage(2).value(u"kind"_s).toString(), u"scheduled"_s);
    EXPECT_EQ(f.main.compactPage(2).value(u"jobId"_s).toString(), u"S"_s);
    // Four pages have the indexes 0 to 3. Both 4 and -1 give an empty map, so a binding that runs
    // while the stack shrinks gets no values instead of reading past the end.
    EXPECT_TRUE(f.main.compactPage(4).isEmpty());
    EXPECT_TRUE(f.main.compactPage(-1).isEmpty());

    // Starting from four pages, the pops leave 3, 2 and 1. The page left at the bottom is the
    // scene a1, and popping that one is what clears the selection.
    for (int depth = 3; depth >= 1; --depth) {
        f.main.popCompact();
        EXPECT_EQ(f.main.compactDepth(), depth);
        EXPECT_EQ(f.sceneId(), u"a1"_s); // job pages above the scene page do not change it
    }
    f.main.popCompact();
    EXPECT_EQ(f.main.compactDepth(), 0);
    EXPECT_FALSE(f.main.selectedSceneId());
    EXPECT_EQ(f.worldId(), u"A"_s);
    f.main.popCompact(); // nothing left to pop
    EXPECT_EQ(f.worldId(), u"A"_s);

    // A scene the store does not hold is still pushed; the selection stays as it was.
    f.main.selectScene(u"gone"_s);
    // The page is wanted even though its scene is not known yet. Nothing was selected before this
    // call, so the selection remains empty and does not name a scene the store lacks.
    EXPECT_EQ(f.main.compactPageKeys(), QStringList{u"scene:gone"_s});
    EXPECT_FALSE(f.main.selectedSceneId());
}

// The window narrows and widens again: what is open carries over between the two layouts.
TEST(MainSelectionTest, LayoutFollowsTheWindowWidthAndKeepsWhatIsOpen) {
    MainStoreFixture f;
    // Scene c1 is put inside a2, so that the narrow layout has a parent page to build under it.
    f.store.mergeScenes({sceneIn("a1", "A"), sceneIn("a2", "A"), sceneIn("c1", "A", "a2")}, {}, u"A"_s, true);
    f.store.bumpRevision();
    f.navigation.setWindowWidth(1200);
    f.main.viewShown();
    f.main.applyResolvedRoute({u"A"_s, u"c1"_s, Route::scheduledJobDetail(u"c1"_s, u"S"_s), {}});
    f.navigation.setDockedJobId(u"J"_s);
    QSignalSpy compactSignal(&f.main, &MainViewModel::compactChanged);

    // Everything open in the wide layout becomes one stack, lowest first: the parent a2, the scene
    // c1, its scheduled page S and the docked job J on top.
    f.navigation.setWindowWidth(500);
    EXPECT_TRUE(f.main.compact());
    EXPECT_EQ(compactSignal.count(), 1);
    EXPECT_EQ(
        f.main.compactPath(),
        (std::vector<Route>{Route::sceneDetail(u"a2"_s), Route::sceneDetail(u"c1"_s),
                            Route::scheduledJobDetail(u"c1"_s, u"S"_s), Route::jobDetail(u"c1"_s, u"J"_s)}));
    EXPECT_TRUE(f.main.splitDetailPath().empty());
    EXPECT_FALSE(f.navigation.dockedJobId()); // the stack has no dock: the job is its top page
    EXPECT_EQ(f.sceneId(), u"c1"_s);
    // 500 and 600 are both compact and 900 is split. The layout changes when the width crosses the
    // limit between them, not at each resize, or the stack would be rebuilt under the user.
    f.navigation.setWindowWidth(600); // still narrow: nothing moves
    EXPECT_EQ(compactSignal.count(), 1);
    EXPECT_EQ(f.main.compactDepth(), 4);

    // The way back takes the stack apart again: J returns to the dock, S to the path over the
    // scene page, and the compact stack is emptied so that it cannot be applied twice.
    f.navigation.setWindowWidth(900);
    EXPECT_FALSE(f.main.compact());
    EXPECT_TRUE(f.main.compactPath().empty());
    EXPECT_EQ(f.sceneId(), u"c1"_s);
    EXPECT_EQ(f.navigation.dockedJobId(), u"J"_s);
    EXPECT_EQ(f.main.splitDetailPath(), std::vector<Route>{Route::scheduledJobDetail(u"c1"_s, u"S"_s)});
    EXPECT_EQ(f.main.splitDetailPathSceneId(), u"c1"_s);

    // Back at the compact list with nothing open, the split layout shows the world's first scene.
    f.navigation.setWindowWidth(500);
    f.main.setCompactPath({});
    EXPECT_FALSE(f.main.selectedSceneId());
    f.navigation.setWindowWidth(900);
    EXPECT_EQ(f.sceneId(), u"a1"_s);
    EXPECT_FALSE(f.navigation.dockedJobId());
    EXPECT_TRUE(f.main.splitDetailPath().empty());
}

// What the page opened itself carries over too: the split layout's page over the scene page (a
// schedule's runs), and a new job's page that has made its job, both ways.
TEST(MainSelectionTest, PagesOpenedSinceCarryOverBetweenTheLayouts) {
    MainStoreFixture f;
    f.navigation.setWindowWidth(1200);
    f.main.viewShown();
    f.main.selectScene(u"a1"_s);
    // Set directly and not through a resolved route, the path is still marked with the selected
    // scene a1, which is how it is known whose page it is when the layout changes.
    f.main.setSplitDetailPath({Route::scheduledJobDetail(u"a1"_s, u"S"_s)});
    EXPECT_EQ(f.main.splitDetailPathSceneId(), u"a1"_s);
    f.navigation.setDockedJobId(u"new"_s);
    // The dock keeps the id "new" while the created id is reported beside it. On the stack the job
    // has to appear as J, since "new" would open another empty job page.
    f.navigation.setDockedJobCreatedId(u"J"_s); // the docked page made its job

    f.navigation.setWindowWidth(500);
    EXPECT_EQ(f.main.compactPath(),
              (std::vector<Route>{Route::sceneDetail(u"a1"_s), Route::scheduledJobDetail(u"a1"_s, u"S"_s),
                                  Route::jobDetail(u"a1"_s, u"J"_s)}));

    // On the stack, a new job's page makes its job: its route names it, and no other "new" changes.
    f.main.setCompactPath({Route::sceneDetail(u"a1"_s), Route::jobDetail(u"a1"_s, u"new"_s)});
    // The scene has to match as well: the page on the stack is a new job of a1, so a job made in
    // a2 leaves it alone.
    f.navigation.reportStackedJobCreated(u"a2"_s, u"K"_s);
    EXPECT_EQ(f.main.compactPageKeys(), (QStringList{u"scene:a1"_s, u"job:a1/new"_s}));
    f.navigation.reportStackedJobCreated(u"a1"_s, u"K"_s);
    EXPECT_EQ(f.main.compactPageKeys(), (QStringList{u"scene:a1"_s, u"job:a1/K"_s}));
    // The dock gets K and not "new", because the report above has already put the real id into the
    // route on the stack.
    f.navigation.setWindowWidth(900);
    EXPECT_EQ(f.navigation.dockedJobId(), u"K"_s);

    // An empty path belongs to no scene, so its mark is cleared with it.
    f.main.setSplitDetailPath({});
    EXPECT_EQ(f.main.splitDetailPathSceneId(), std::nullopt);
}

TEST(MainSelectionTest, TheArrivalBannerOpensWhatItAnnounces) {
    MainStoreFixture f;
    f.main.viewShown();
    api::Arrival arrival;
    arrival.sceneId = u"b2"_s;
    arrival.sceneName = u"Scene b2"_s;
    arrival.worldId = u"B"_s;
    arrival.worldName = u"World B"_s;
    f.store.setArrivals({arrival});
    ASSERT_TRUE(f.main.arrivals()->shown());
    // Opening works through pending routes and the coordinator, so neither the selection nor the
    // banner is checked at once. The banner closes on its own after the arrival is marked seen,
    // which has a wait of its own.
    f.main.arrivals()->open();
    EXPECT_TRUE(waitUntil([&] { return f.main.selectedSceneId() == u"b2"_s; }));
    EXPECT_EQ(f.worldId(), u"B"_s);
    EXPECT_TRUE(waitUntil([&] { return !f.main.arrivals()->shown(); })); // marked seen
}

// --- launch restore of the record ------------------------------------------------------------------

TEST(MainSelectionTest, RestoredLaunchRoutesCheckTheUserAndSwitchAccounts) {
    struct Case {
        const char* name;
        std::optional<QString> savedUser;
        std::optional<QString> savedAccount;
        std::optional<QString> savedServer;
        std::optional<QString> currentUser;
        std::optional<QString> active;
        bool restored;
        std::optional<QString> switchedTo;
    };
    const QString defaultServer = u"https://default.example"_s;
    const Case cases[] = {
        {"nobody signed in", u"u1"_s, {}, {}, {}, {}, true, {}},
        {"same user", u"u1"_s, {}, {}, u"u1"_s, {}, true, {}},
        {"another user, not signed in anywhere", u"u9"_s, {}, {}, u"u1"_s, {}, false, {}},
        {"another user signed in on a second account, no account saved",
         u"u2"_s,
         {},
         {},
         u"u1"_s,
         {},
         true,
         {}},
        {"saved account is active", u"u1"_s, u"|u1"_s, {}, u"u1"_s, u"|u1"_s, true, {}},
        {"saved account is another signed-in one",
         u"u2"_s,
         u"https://b.example|u2"_s,
         {},
         u"u1"_s,
         u"|u1"_s,
         true,
         u"https://b.example|u2"_s},
        {"saved account no longer signed in", u"u1"_s, u"https://gone|u1"_s, {}, u"u1"_s, u"|u1"_s, true, {}},
        {"no account, the default server's address",
         u"u1"_s,
         {},
         u"https://default.example"_s,
         u"u1"_s,
         u"https://b.example|u2"_s,
         true,
         u"|u1"_s},
        {"no account, a server's address",
         u"u1"_s,
         {},
         u"https://b.example"_s,
         u"u1"_s,
         u"|u1"_s,
         true,
         u"https://b.example|u2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainStoreFixture f;
        // Takes the id passed to the switching function. No account is really changed, so an empty
        // value means that no switch was asked for.
        std::optional<QString> switched;
        f.navigation.setAccounts(navigation::NavigationCoordinator::Accounts{
            [] {
                return std::vector<navigation::NavigationCoordinator::Account>{
                    {QString(), u"u1"_s}, {u"https://b.example"_s, u"u2"_s}};
            },
            [&](const QString& id) { switched = id; }, defaultServer});
        // The record is written by hand because the user, account and server differ from case to
        // case, and saveRouteRecord takes none of them as arguments.
        navigation::PersistedRouteState record;
        record.userId = c.savedUser;
        record.organizationId = u"B"_s;
        record.sceneId = u"b1"_s;
        record.jobId = u"j"_s;
        record.accountId = c.savedAccount;
        record.serverURL = c.savedServer;
        f.app().setData(QString(navigation::NavigationCoordinator::persistedRouteKey),
                        model::plainJSONEncoder().encode(record));
        // Set last, yet in time: the coordinator asks for them when restoredLaunchRoutes() runs.
        f.userId = c.currentUser;
        f.accountId = c.active;
        const auto routes = f.navigation.restoredLaunchRoutes();
        EXPECT_EQ(routes.has_value(), c.restored);
        if (routes) {
            // The routes are rebuilt from the outside in, world, scene, job, which is the form
            // that resolving expects.
            EXPECT_EQ(*routes, (std::vector<Route>{Route::sceneList(u"B"_s), Route::sceneDetail(u"b1"_s),
                                                   Route::jobDetail(u"b1"_s, u"j"_s)}));
        }
        EXPECT_EQ(switched, c.switchedTo);
    }
    // Nobody is signed in here, which restored the route in the first case above, so it is the
    // test-run switch alone that keeps the record from being used.
    MainStoreFixture f;
    f.navigation.saveRouteRecord(u"B"_s, std::nullopt, std::nullopt);
    f.navigation.setUITesting(true);
    EXPECT_FALSE(f.navigation.restoredLaunchRoutes());
}

} // namespace
} // namespace tarvik::shell
