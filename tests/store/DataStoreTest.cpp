/*
 * Drives a DataStore built over real services through start-up, world loads, sign-out, its list
 * models and its search snapshot. A test puts cache files, server routes and tokens in place and
 * then calls start(), which reads the cache folder at once, so what is written to disk later
 * reaches the store only through a call that reads the disk again. Changes then go through calls
 * such as mergeScenes, insertAsset and applySceneState, loads are run to their end with runLoop,
 * and waitUntil covers commit lines that reach the log after the call that caused them. The model
 * tests follow mergeScenes with bumpRevision before they count row signals. The search tests
 * compare the snapshot a StoreReader keeps with one read afresh from the same store.
 */
#include "DataStoreFixture.h"

#include "store/hooks/StoreHooks.h"
#include "store/hooks/StoreReader.h"
#include "store/models/SceneCellsModel.h"
#include "store/models/SceneListModel.h"

#include "model/workspace/SearchSnapshot.h"
#include "services/auth/ShareCaches.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

namespace tarvik::store::testing {
namespace {

using tarvik::testing::waitUntil;

// The world list and the content files are separate sources that start-up joins. The world in w1's
// content file carries no account, so the account that s1 ends up with can only come from the w1
// of the list. w9 is missing from the list, so s9 takes the account its own content file names.
TEST_F(DataStoreTest, StartUpHoldsTheCachedWorldsBeforeAnyRequest) {
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", accountOf("u1")), worldRecord("w2", {})});
    auto member = testing::member("m1");
    member.sceneId = q("s1");
    folder.saveOrganizationFull(worldRecord("w1", {}), {sceneIn("s1", "w1"), sceneIn("s2", "w1")}, {member});
    // A content file of a world that the list lacks: its scenes come, the world does not.
    folder.saveOrganizationFull(worldRecord("w9", q("other|u")), {sceneIn("s9", "w9")}, {});

    DataStore& s = start();
    // start() also waits for the authentication to start, so this covers that step as well as the
    // reading of the cache.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(s.worlds(false).size(), 2u);
    ASSERT_EQ(s.scenesInWorld(q("w1"), false).size(), 2u);
    EXPECT_EQ(s.scene(q("s1"))->accountId, accountOf("u1")); // the held world's account
    EXPECT_EQ(s.members(q("s1")).size(), 1u);
    EXPECT_FALSE(s.scene(q("w9")));
    EXPECT_EQ(s.scene(q("s9"))->accountId, q("other|u"));
    // The fixture's default is to refresh the share lists during start(), so they are already
    // written here. The two are w1 and w2; w9 is not held and does not count.
    EXPECT_EQ(services::sharecache::storedWorlds(shared).size(), 2u);
    // The count takes worlds and scenes together: w1 and w2 from the list, then s1, s2 and s9 from
    // the content files. The line is waited for because a commit is not logged within the call
    // itself.
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(loadFromCacheSync: 5 scenes)")); }));
}

TEST_F(DataStoreTest, AStartThatLeavesTheShareListsToItsCallerWritesThemWhenAsked) {
    // The program's start: the cached lists fill the store at once, the share program's lists
    // (a write that waits for the disk) are written once the window is on screen.
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", accountOf("u1")), worldRecord("w2", {})});
    // This has to be set before start(), which passes it on to loadFromCacheSync.
    shareCache = DataStore::ShareCacheRefresh::byCaller;
    DataStore& s = start();
    EXPECT_EQ(s.worlds(false).size(), 2u);
    EXPECT_TRUE(services::sharecache::storedWorlds(shared).empty());
    s.refreshShareCache();
    EXPECT_EQ(services::sharecache::storedWorlds(shared).size(), 2u);
}

TEST_F(DataStoreTest, WorldLoadReplacesRecordsAndMembersAndKeepsLoadedContent) {
    signIn("u1", "tok");
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", accountOf("u1"))});
    // "old" is in the cached copy but not in the server's answer, so it stands for a scene that
    // has left the world since the last load.
    folder.saveOrganizationFull(worldRecord("w1", {}), {sceneIn("s1", "w1"), sceneIn("old", "w1")}, {});
    server.route("GET", q("/api/orgs/:id/full"), [](const Request&) {
        auto w = worldJSON("w1", "Renamed world");
        w["scenes"] =
            boost::json::array{sceneJSON("s1", "Renamed scene", "w1"), sceneJSON("s3", "New", "w1")};
        w["members"] = boost::json::array{memberJSON("m7", "w1")};
        return Response::json(w);
    });
    DataStore& s = start();
    // The cell is put in before the load, so that the reply has loaded content to preserve when it
    // replaces the record of s1.
    s.insertAsset(q("s1"), asset("c1"));
    QSignalSpy refreshed(&s, &DataStore::lastOrganizationRefreshChanged);

    // A QCoro task starts running when it is called, not when it is awaited, so the first load is
    // already under way when the second is asked for. The single request counted below shows that
    // the second call sent none. The first task must still be run to its end before its results
    // are checked.
    auto first = s.loadOrganization(q("w1"));
    runLoop(s.loadOrganization(q("w1"))); // a second load while one runs returns at once
    runLoop(std::move(first));

    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 1);
    EXPECT_EQ(server.requests().front().queryValue(q("includeArchived")), q("true"));
    EXPECT_EQ(s.scene(q("w1"))->name, q("Renamed world"));
    EXPECT_EQ(s.scene(q("s1"))->name, q("Renamed scene"));
    EXPECT_EQ(s.assets(q("s1")).size(), 1u); // loaded content stays
    EXPECT_FALSE(s.scene(q("old")));         // left the world
    EXPECT_EQ(s.scene(q("s3"))->accountId, accountOf("u1"));
    ASSERT_EQ(s.members(q("w1")).size(), 1u);
    EXPECT_EQ(s.members(q("w1")).front().id, q("m7"));
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_FALSE(s.isOrganizationStale(q("w1")));
    // The manual clock stands still unless moved, so the world's age here is exactly 300 seconds,
    // which still counts as fresh. The next step adds 300.5 to the time already reached, giving an
    // age of 600.5 seconds, which is stale. Any change of the limit that keeps this test passing
    // stays within that range.
    clock.advance(std::chrono::seconds(300));
    EXPECT_FALSE(s.isOrganizationStale(q("w1")));
    clock.setNow(model::TKDate::fromReference(clock.now().secondsSinceReferenceDate + 300.5));
    EXPECT_TRUE(s.isOrganizationStale(q("w1")));

    // A second CacheFolder over the same path reads what the load has written. The two scenes are
    // s1 and s3. The account is stored once, on the world, and left blank on the scenes; start-up
    // fills it in again from the held world.
    const auto copy = diskCache().loadOrganizationFull(q("w1"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->organization.accountId, accountOf("u1"));
    ASSERT_EQ(copy->scenes.size(), 2u);
    EXPECT_TRUE(copy->scenes[0].accountId.isEmpty());
}

TEST_F(DataStoreTest, FailedWorldLoadFallsBackToTheDiskCopyOnlyWithoutAHeldList) {
    server.route("GET", q("/api/orgs/:id/full"),
                 [](const Request&) { return Response::error(500, q("down")); });
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", accountOf("u1")), worldRecord("w2", accountOf("u1"))});
    DataStore& s = start();
    // w1's list is held (it has a content file); w2's is not.
    s.mergeScenes({sceneIn("s1", "w1")}, accountOf("u1"), q("w1"), true);
    // The file is written after start() on purpose. Written earlier, it would have been read at
    // start-up, s2 would be held already and the fallback would have nothing to show.
    folder.saveOrganizationFull(worldRecord("w2", {}), {sceneIn("s2", "w2")}, {});
    const QString before = s.revision();

    // With a list held, a failed load leaves the store as it is: no commit, so the revision stays
    // the same, and one line in the log.
    runLoop(s.loadOrganization(q("w1")));
    EXPECT_EQ(s.revision(), before);
    const auto failed = log->matching(q("Failed to load organization w1: "));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].message.startsWith(q("Failed to load organization w1: "))) << "no component tag";

    runLoop(s.loadOrganization(q("w2")));
    EXPECT_NE(s.revision(), before);
    ASSERT_TRUE(s.scene(q("s2")));
    EXPECT_EQ(s.scene(q("s2"))->accountId, accountOf("u1"));
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(loadOrganization(cache fallback))")); }));
    // Falling back to the disk copy does not count as a refresh. No load time is recorded for w2,
    // although its scenes are now held and a commit was made.
    EXPECT_FALSE(s.lastOrganizationRefresh().contains(q("w2")));

    const QString after = s.revision();
    runLoop(s.loadOrganization(q("w3"))); // no disk copy: nothing changes
    EXPECT_EQ(s.revision(), after);
}

TEST_F(DataStoreTest, ClearDataEmptiesEverythingAndDropsALoadStillRunning) {
    auto gate = server.gate();
    // The handler blocks on the gate, which lets the test choose the moment of the reply. The gate
    // is captured by value, so the handler keeps its own hold on it.
    server.route("GET", q("/api/orgs/:id/full"), [gate](const Request&) {
        gate->wait();
        auto w = worldJSON("w1", "Back");
        w["scenes"] = boost::json::array{sceneJSON("s1", "Back", "w1")};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", {})});
    DataStore& s = start();
    // These two are set so that the clear has more than scenes to drop: the error text and the
    // pending job ids have to go as well.
    s.setLoadError(q("Earlier failure"));
    s.pendingJobMutations().insert(q("j1"));

    auto running = s.loadOrganization(q("w1"));
    // Waits until the handler is held at the gate, so the request is surely out and unanswered
    // when clearData runs. Without this the clear could come before the request, and the test
    // would no longer show a load being overtaken.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.clearData();
    EXPECT_TRUE(s.rootScenes().empty());
    EXPECT_FALSE(s.loadError());
    EXPECT_TRUE(s.pendingJobMutations().isEmpty());

    // The reply can come only from here on, after the clear. The task is run to its end before the
    // store is looked at, because an empty store would prove nothing while the answer was still to
    // come.
    gate->open();
    runLoop(std::move(running));
    EXPECT_TRUE(s.rootScenes().empty()); // the signed-out account's world does not come back
    EXPECT_FALSE(s.scene(q("s1")));
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(clearData)")); }));
    EXPECT_FALSE(s.lastOrganizationRefresh().contains(q("w1"))) << "the load that was dropped set its time";
}

// The load times go with the data: a world loaded before a sign-out is due again after it.
TEST_F(DataStoreTest, ClearDataMakesEveryWorldDueAgain) {
    server.route("GET", q("/api/orgs/:id/full"), [](const Request&) {
        auto w = worldJSON("w1", "World");
        w["scenes"] = boost::json::array{sceneJSON("s1", "Scene", "w1")};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    DataStore& s = start();
    runLoop(s.loadOrganization(q("w1")));
    ASSERT_FALSE(s.isOrganizationStale(q("w1")));
    // The spy is made after the load, so the notice the load itself gives is not counted and the
    // one signal below belongs to clearData.
    QSignalSpy refreshed(&s, &DataStore::lastOrganizationRefreshChanged);
    s.clearData();
    EXPECT_TRUE(s.isOrganizationStale(q("w1")));
    EXPECT_EQ(refreshed.size(), 1);
    s.clearData(); // nothing left to tell
    EXPECT_EQ(refreshed.size(), 1);
}

// A world loaded again keeps the values the store holds where its record carries none.
TEST_F(DataStoreTest, AWorldLoadedAgainKeepsWhatItsRecordLeavesOut) {
    // The handler captures this by reference and reads it at each request, so flipping it changes
    // the next reply without a new route. It is flipped between two finished loads, when no
    // request is being answered.
    bool withDescription = true;
    server.route("GET", q("/api/orgs/:id/full"), [&withDescription](const Request&) {
        auto w = worldJSON("w1", "World");
        if (withDescription)
            w["description"] = "Design studio";
        w["notifyOnComplete"] = false;
        w["scenes"] = boost::json::array{};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    DataStore& s = start();
    runLoop(s.loadOrganization(q("w1")));
    ASSERT_TRUE(s.scene(q("w1")));
    EXPECT_EQ(s.scene(q("w1"))->description, q("Design studio"));
    EXPECT_FALSE(s.scene(q("w1"))->notifyOnComplete);

    withDescription = false;
    clock.advance(std::chrono::seconds(400));
    runLoop(s.loadOrganization(q("w1")));
    EXPECT_EQ(s.scene(q("w1"))->description, q("Design studio"));
    EXPECT_FALSE(s.scene(q("w1"))->notifyOnComplete);
}

TEST_F(DataStoreTest, CurrentWorldSwitchesTheAccountAndAppliesItsTheme) {
    DataStore& s = start();
    QSignalSpy changed(&s, &DataStore::currentOrganizationChanged);
    // The world belongs to an account other than the active one. No token is stored for u2, and
    // the active account id is switched all the same.
    auto world = worldRecord("w1", accountOf("u2"));
    world.theme = q("ocean");
    s.setCurrentOrganization(world);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(config->activeAccountId(), accountOf("u2"));
    EXPECT_EQ(themes.back(), q("ocean"));

    world.name = q("Renamed");
    world.theme.reset();
    s.setCurrentOrganization(world); // same identity: no notice, but the theme step runs
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(s.currentOrganization()->name, q("Renamed"));
    // The theme callback that start() hands to the store appends each call to this list. It holds
    // "ocean" from the first call and an empty value from the second, so a world without a theme
    // is reported too and takes the earlier theme away.
    EXPECT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes.back(), std::nullopt);

    s.setCurrentOrganization(worldRecord("w2", {})); // no account: the active one stays
    EXPECT_EQ(config->activeAccountId(), accountOf("u2"));
    s.setCurrentOrganization(std::nullopt);
    // The three notices are for w1, for w2 and for no world. The renamed w1 gave none, since its
    // id had not changed.
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(themes.back(), std::nullopt);
}

// The log line of a commit is written after the turn that made it and shows the revision held at
// that time. Both bumps happen before the event loop runs again, so the line for "one" carries the
// revision made by "two".
TEST_F(DataStoreTest, TwoCommitsInOneTurnLogTheLaterRevision) {
    DataStore& s = start();
    s.bumpRevision(q("one"));
    s.bumpRevision(q("two"));
    const QString rev = s.revision().left(8);
    // The revision is a UUID as text: 32 hex digits and 4 hyphens, in upper case. The log shows
    // only its first 8 characters, hence the shortened value above.
    EXPECT_EQ(s.revision().size(), 36);
    EXPECT_EQ(s.revision(), s.revision().toUpper());
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(two) rev=") + rev); }));
    // This is checked without a wait, as the line of the earlier commit is expected to be in the
    // log by the time the later one is.
    EXPECT_TRUE(logged(*log, q("commitUpdate(one) rev=") + rev));
}

TEST_F(DataStoreTest, WorldListModelFollowsTheStoreRowByRow) {
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", {}), worldRecord("w2", {})});
    DataStore& s = start();
    SceneListModel worlds(s);
    // The tester follows the model's signals and checks its rows against them at each change. In
    // fatal mode an inconsistency ends the program at the change that caused it.
    QAbstractItemModelTester tester(&worlds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(worlds.rowCount(), 2);
    QSignalSpy reset(&worlds, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&worlds, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&worlds, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&worlds, &QAbstractItemModel::rowsRemoved);

    auto renamed = worldRecord("w1", {});
    renamed.name = q("Renamed");
    // With false as the last argument the given records are added or updated and those not given
    // stay, so w2 keeps its row. With true and a world id, as in later tests, a scene of that
    // world that is not given is dropped.
    s.mergeScenes({renamed}, {}, std::nullopt, false);
    s.bumpRevision();
    EXPECT_EQ(changed.size(), 1);

    auto first = worldRecord("w0", {});
    // The lower sort order puts w0 before the two worlds already listed, so the insertion is at
    // row 0 and not at the end.
    first.sortOrder = -1;
    s.mergeScenes({first}, {}, std::nullopt, false);
    s.bumpRevision();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(worlds.data(worlds.index(0), SceneListModel::IdRole), q("w0"));

    s.clearData();
    EXPECT_EQ(removed.size(), 1); // one run of rows
    EXPECT_EQ(worlds.rowCount(), 0);
    // A reset could end with the same rows, but a Qt view drops its selection and current item on
    // one. The model therefore has to report each change as a change of rows.
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(DataStoreTest, ModelsReorderAndFilterWithMovesNotResets) {
    DataStore& s = start();
    s.mergeScenes({worldRecord("w1", {})}, {}, std::nullopt, false);
    auto a = sceneIn("a", "w1");
    auto b = sceneIn("b", "w1");
    // The list starts as a, b. Giving b the order -1 later takes it past a to row 0, which must be
    // reported as one move and not as a removal and an insertion.
    b.sortOrder = 1;
    s.mergeScenes({a, b}, {}, q("w1"), true);
    s.bumpRevision();
    SceneListModel scenes(s);
    QAbstractItemModelTester tester(&scenes, QAbstractItemModelTester::FailureReportingMode::Fatal);
    scenes.setWorldId(q("w1"));
    ASSERT_EQ(scenes.rowCount(), 2);
    QSignalSpy moved(&scenes, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(&scenes, &QAbstractItemModel::rowsRemoved);

    b.sortOrder = -1;
    s.mergeScenes({b}, {}, std::nullopt, false);
    s.bumpRevision();
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(scenes.data(scenes.index(0), SceneListModel::IdRole), q("b"));

    // Archiving takes the scene out of the list as one removed row. Switching the model to
    // archived scenes then shows this one alone.
    a.isArchived = true;
    s.mergeScenes({a}, {}, std::nullopt, false);
    s.bumpRevision();
    EXPECT_EQ(removed.size(), 1);
    scenes.setArchived(true);
    ASSERT_EQ(scenes.rowCount(), 1);
    EXPECT_EQ(scenes.data(scenes.index(0), SceneListModel::NameRole), q("a"));
}

TEST_F(DataStoreTest, CellsModelTellsOfEachCell) {
    DataStore& s = start();
    s.mergeScenes({sceneIn("s1", "w1")}, {}, std::nullopt, false);
    SceneCellsModel cells(s);
    QAbstractItemModelTester tester(&cells, QAbstractItemModelTester::FailureReportingMode::Fatal);
    cells.setSceneId(q("s1"));
    ASSERT_TRUE(s.state(q("s1")));
    QSignalSpy inserted(&cells, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&cells, &QAbstractItemModel::dataChanged);
    s.insertAsset(q("s1"), asset("c1", "One"));
    ASSERT_EQ(s.assets(q("s1")).size(), 1u);
    s.insertAsset(q("s1"), asset("c2", "Two"));
    EXPECT_EQ(inserted.size(), 2);
    // c1 is already in the scene, so the same call updates its cell: row 0 is reported as changed
    // and no third row appears. No bumpRevision is needed here, unlike after mergeScenes in the
    // tests above.
    s.insertAsset(q("s1"), asset("c1", "Renamed"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(cells.data(cells.index(0), SceneCellsModel::NameRole), q("Renamed"));
}

} // namespace
} // namespace tarvik::store::testing

namespace tarvik::store::testing {
namespace {

TEST_F(DataStoreTest, AnUnchangedSceneIsStoredWithoutACommit) {
    DataStore& s = start();
    s.mergeScenes({sceneIn("s1", "w1")}, {}, std::nullopt, false);
    SceneState next = *s.state(q("s1"));
    next.assets.insert(q("c1"), asset("c1"));
    const QString before = s.revision();
    // The last argument is the label of the commit. Without one the state is stored and readable
    // at once, but the revision stays. With "assets" the very same state gives a new revision, so
    // it is the label that decides and not a comparison with what is held.
    s.applySceneState(q("s1"), next, std::nullopt);
    EXPECT_EQ(s.revision(), before);
    EXPECT_EQ(s.assets(q("s1")).size(), 1u);
    s.applySceneState(q("s1"), next, q("assets"));
    EXPECT_NE(s.revision(), before);
}

TEST_F(DataStoreTest, ReaderAndLogFlagsSeeTheHeldWorlds) {
    DataStore& s = start();
    auto quiet = worldRecord("w1", {});
    auto loud = worldRecord("w2", {});
    loud.featureFlags.flags[q("debugLogging")] = true;
    s.mergeScenes({quiet, loud}, {}, std::nullopt, false);
    auto older = job("j1");
    auto newer = job("j2");
    // j2 is put in second but updated 5 seconds later than j1, so finding it first shows that the
    // reader orders jobs by latest update.
    newer.updatedAt = model::TKDate::fromReference(older.updatedAt.secondsSinceReferenceDate + 5);
    SceneState withJobs = *s.state(q("w1"));
    withJobs.jobs.insert(older.id, older);
    withJobs.jobs.insert(newer.id, newer);
    s.applySceneState(q("w1"), withJobs, q("jobs"));

    StoreReader reader(s);
    EXPECT_EQ(reader.sceneStateScenes().size(), 2u);
    const auto jobs = reader.jobs(q("w1"));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs.front().id, q("j2"));
    EXPECT_TRUE(reader.jobs(q("nope")).empty());

    StoreLogFlags flags(s);
    EXPECT_TRUE(flags.debugLoggingEnabled()); // no current world: any world's flag
    // Once a world is current its own flags decide, so the flag of w2 no longer counts.
    s.setCurrentOrganization(quiet);
    EXPECT_FALSE(flags.debugLoggingEnabled());
}

// What the workspace search matches, through the reader's snapshot, after each kind of change; the
// snapshot always finds what a fresh read of the store finds, hit by hit and in the same order
// (cells of one title length in three scenes tie, so their order is the snapshot's scene order).
TEST_F(DataStoreTest, SearchSnapshotFollowsEveryChangeOfWhatItMatches) {
    DataStore& s = start();
    auto world = worldRecord("w1", {});
    world.name = q("Atlas");
    s.mergeScenes({world}, {}, std::nullopt, false);
    auto plans = sceneIn("s1", "w1");
    plans.name = q("Plans");
    auto other = sceneIn("s2", "w1");
    other.name = q("Other");
    auto third = sceneIn("s3", "w1");
    third.name = q("Third");
    s.mergeScenes({plans, other, third}, {}, q("w1"), true);
    SceneState held = *s.state(q("s1"));
    held.assets.insert(q("c1"), asset("c1", "Road notes"));
    s.applySceneState(q("s1"), held, q("assets"));
    s.insertAsset(q("s1"), asset("t1", "Tie 1"));
    s.insertAsset(q("s2"), asset("t2", "Tie 2"));
    s.insertAsset(q("s3"), asset("t3", "Tie 3"));
    auto trip = job("j1");
    trip.sceneId = q("s2");
    trip.title = q("Packing");
    auto side = sceneIn("s4", "w1");
    side.name = q("Roadside");

    // One reader serves all the steps, so each snapshot it gives has to be brought up to date from
    // the one of the step before.
    StoreReader reader(s);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Each hit as "<id>@<world name>", sorted: the order of scenes is the store map's, which
    // differs between runs.
    const auto found = [&](const std::shared_ptr<const model::SearchSnapshot>& snapshot, const char* query) {
        QStringList out;
        for (const auto& hit : snapshot->search(q(query), 5))
            out.append(hit.id + QLatin1Char('@') + hit.worldName.value_or(QString()));
        out.sort();
        return out;
    };
    // Compares hit by hit without sorting, so a difference in order fails as well. Both snapshots
    // come from the same store in the same run and so meet the same map order. Passing both end
    // iterators makes lists of different length unequal.
    const auto sameHits = [&](const std::shared_ptr<const model::SearchSnapshot>& kept, const char* query) {
        const auto mine = kept->search(q(query), 5);
        const auto fresh = model::SearchSnapshot::read(reader, locale)->search(q(query), 5);
        return std::equal(mine.begin(), mine.end(), fresh.begin(), fresh.end(),
                          [](const auto& a, const auto& b) { return a.sameValue(b); });
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* query;
        QStringList hits;
    };
    // The steps build on each other: each starts from what the one before left in the store, so
    // moving or removing one changes the hits expected further down.
    const std::vector<Step> steps = {
        {"none", [] {}, "road", {q("c1@Atlas")}},
        {"cell renamed",
         [&] {
             SceneState next = *s.state(q("s1"));
             next.assets.insert(q("c1"), asset("c1", "Field notes"));
             s.applySceneState(q("s1"), next, q("assets"));
         },
         "notes",
         {q("c1@Atlas")}},
        {"cell added in the middle scene",
         [&] { s.insertAsset(q("s2"), asset("t4", "Tie 4")); },
         "tie",
         {q("t1@Atlas"), q("t2@Atlas"), q("t4@Atlas"), q("t3@Atlas")}},
        {"two scenes edited between key presses",
         [&] {
             // No snapshot is asked for between these two edits, so the reader has to catch up
             // with both scenes at once. Following just the latest change would miss the new title
             // in s3.
             s.insertAsset(q("s3"), asset("t3", "Tie 5"));
             s.removeAsset(q("t1"), q("s1"));
         },
         "tie",
         {q("t2@Atlas"), q("t3@Atlas"), q("t4@Atlas")}},
        {"state put again without a commit",
         [&] {
             // The revision does not move here. A snapshot judged by the revision alone would be
             // taken as current and still find t4.
             SceneState next = *s.state(q("s2"));
             next.assets.remove(q("t4"));
             s.applySceneState(q("s2"), next, std::nullopt);
         },
         "tie",
         {q("t2@Atlas"), q("t3@Atlas")}},
        {"cell put into a scene not held",
         [&] { s.insertAsset(q("nope"), asset("t9", "Tie 9")); },
         "tie",
         {q("t2@Atlas"), q("t3@Atlas")}},
        {"job added", [&] { s.upsertJob(trip); }, "pack", {q("j1@Atlas")}},
        {"job renamed in place", [&] { s.renameJob(trip, q("Road trip")); }, "road", {q("j1@Atlas")}},
        {"job marked active", [&] { s.toggleJobDone(*s.job(q("j1"), q("s2"))); }, "road", {q("j1@Atlas")}},
        {"world renamed",
         [&] {
             // A hit carries its world's name, so renaming the world changes the hits of cells
             // that were not touched: c1@Atlas becomes c1@Globe.
             world.name = q("Globe");
             s.mergeScenes({world}, {}, std::nullopt, false);
             s.bumpRevision();
         },
         "field",
         {q("c1@Globe")}},
        {"scene renamed",
         [&] {
             other.name = q("Roadmap");
             // The whole list of the world is passed again, because with true as the last argument
             // a scene left out would be dropped.
             s.mergeScenes({plans, other, third}, {}, q("w1"), true);
             s.bumpRevision();
         },
         "road",
         {q("s2@Globe"), q("j1@Globe")}},
        {"scene added",
         [&] {
             s.mergeScenes({plans, other, third, side}, {}, q("w1"), true);
             s.insertAsset(q("s4"), asset("t6", "Tie 6"));
             s.bumpRevision();
         },
         "road",
         {q("s2@Globe"), q("s4@Globe"), q("j1@Globe")}},
        {"scene dropped from its world",
         [&] {
             // s3 is left out and goes, and its cell t3 goes with it. Of the "tie" cells, t2 in s2
             // and t6 in s4 remain.
             s.mergeScenes({plans, other, side}, {}, q("w1"), true);
             s.bumpRevision();
         },
         "tie",
         {q("t2@Globe"), q("t6@Globe")}},
        {"more edits than the store remembers",
         [&] {
             // The last pass has i at 99, which is odd, so c1 ends as "Field notes".
             for (int i = 0; i < 100; ++i)
                 s.insertAsset(q("s1"), asset("c1", i % 2 ? "Field notes" : "Road notes"));
         },
         "field",
         {q("c1@Globe")}},
        {"cell removed", [&] { s.removeAsset(q("c1"), q("s1")); }, "field", {}},
        {"signed out", [&] { s.clearData(); }, "road", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const auto snapshot = reader.searchSnapshot(locale);
        QStringList hits = step.hits;
        hits.sort();
        EXPECT_EQ(found(snapshot, step.query), hits);
        // The step's own query tests the change; the other queries look for damage elsewhere, such
        // as a scene lost from the snapshot while another was being replaced.
        for (const char* query : {step.query, "tie", "o", "globe"}) {
            SCOPED_TRACE(query);
            EXPECT_TRUE(sameHits(snapshot, query));
        }
    }
}

// A key press while the store is unchanged reads the snapshot made before; a change prepares only
// the scene it touched.
TEST_F(DataStoreTest, SearchSnapshotIsReusedUntilTheStoreChanges) {
    DataStore& s = start();
    s.mergeScenes({worldRecord("w1", {})}, {}, std::nullopt, false);
    s.mergeScenes({sceneIn("s1", "w1"), sceneIn("s2", "w1")}, {}, q("w1"), true);
    s.bumpRevision();
    StoreReader reader(s);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Gives the address of the prepared scene, so the comparisons below ask whether it is the same
    // object and not whether the content is equal. The snapshots stay alive until the end of the
    // test, so a new scene cannot turn up at the address of an old one.
    const auto sceneOf = [](const std::shared_ptr<const model::SearchSnapshot>& snapshot, const char* id) {
        for (const auto& scene : snapshot->scenes())
            if (scene->scene().id == q(id))
                return scene.get();
        return static_cast<const model::SearchScene*>(nullptr);
    };

    const auto first = reader.searchSnapshot(locale);
    EXPECT_EQ(reader.searchSnapshot(locale), first);
    s.insertAsset(q("s1"), asset("c1"));
    const auto second = reader.searchSnapshot(locale);
    EXPECT_NE(second, first);
    EXPECT_NE(sceneOf(second, "s1"), sceneOf(first, "s1"));
    EXPECT_EQ(sceneOf(second, "s2"), sceneOf(first, "s2"));
    EXPECT_EQ(sceneOf(second, "w1"), sceneOf(first, "w1"));
    // Another locale folds differently: everything is prepared again.
    const auto turkish = reader.searchSnapshot(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_NE(sceneOf(turkish, "s2"), sceneOf(second, "s2"));
}

// The snapshot prepared ahead on a worker is what the first key press reads; whatever happens
// while the worker runs, a key press then finds what a fresh read of the store finds.
TEST_F(DataStoreTest, SearchSnapshotPreparedAheadServesTheFirstKeyPress) {
    DataStore& s = start();
    s.mergeScenes({worldRecord("w1", {})}, {}, std::nullopt, false);
    s.mergeScenes({sceneIn("s1", "w1"), sceneIn("s2", "w1")}, {}, q("w1"), true);
    s.insertAsset(q("s1"), asset("c1", "Road notes"));
    s.insertAsset(q("s2"), asset("c2", "Field notes"));
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const auto ids = [](const std::vector<model::WorkspaceSearchResult>& hits) {
        QStringList out;
        for (const auto& hit : hits)
            out.append(hit.id);
        out.sort();
        return out;
    };

    struct Case {
        const char* meanwhile;
        std::function<std::shared_ptr<const model::SearchSnapshot>(StoreReader&)> apply; // a key press's
        bool preparedAfter; // whether the worker's snapshot is current when it is back
        QStringList hits;   // of "notes" afterwards
    };
    // The store is shared by the cases: c3, written in the second, is still there in the third and
    // is removed in the fourth. Each case gets a new reader, so nothing is prepared when it
    // begins.
    const std::vector<Case> cases = {
        {"nothing", [](StoreReader&) { return nullptr; }, true, {q("c1"), q("c2")}},
        {"a cell written",
         [&](StoreReader&) {
             s.insertAsset(q("s2"), asset("c3", "Loose notes"));
             return nullptr;
         },
         false,
         {q("c1"), q("c2"), q("c3")}},
        {"a key press",
         [&](StoreReader& reader) { return reader.searchSnapshot(locale); },
         true,
         {q("c1"), q("c2"), q("c3")}},
        {"a key press, then a cell removed",
         [&](StoreReader& reader) {
             auto pressed = reader.searchSnapshot(locale);
             s.removeAsset(q("c3"), q("s2"));
             return pressed;
         },
         false,
         {q("c1"), q("c2")}},
        {"a sign-out",
         [&](StoreReader&) {
             s.clearData();
             return nullptr;
         },
         false,
         {}},
    };
    // The workers are held busy until `release`, so that what happens meanwhile happens before the
    // worker has prepared anything.
    QThreadPool& pool = *QThreadPool::globalInstance();
    // The global pool is shared with the rest of the program, so its size is kept here and put
    // back at the end of the test.
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        StoreReader reader(s);
        QSemaphore release;
        // This job occupies the single thread, so the work queued by prepareAhead cannot begin
        // until the semaphore is released, after the case's change has been made.
        pool.start([&release] { release.acquire(); });
        auto preparing = reader.prepareAhead(locale);
        EXPECT_FALSE(reader.isPrepared(locale));
        const auto pressed = c.apply(reader);
        release.release();
        QCoro::waitFor(preparing);
        EXPECT_EQ(reader.isPrepared(locale), c.preparedAfter);
        const auto snapshot = reader.searchSnapshot(locale);
        // Where a cell was removed after the key press, the pressed snapshot is out of date too,
        // and the reader has to give a new one. The same object is therefore expected only if
        // nothing changed after the press.
        if (pressed && c.preparedAfter) {
            EXPECT_EQ(snapshot, pressed); // the worker's came too late and was dropped
        }
        EXPECT_EQ(ids(snapshot->search(q("notes"), 5)), c.hits);
        EXPECT_EQ(ids(snapshot->search(q("notes"), 5)),
                  ids(model::SearchSnapshot::read(reader, locale)->search(q("notes"), 5)));
        // Prepared and unchanged: nothing to do.
        auto again = reader.prepareAhead(locale);
        EXPECT_TRUE(again.isReady());
    }

    // A reader gone before its worker is back is left alone.
    auto gone = std::make_unique<StoreReader>(s);
    QSemaphore release;
    pool.start([&release] { release.acquire(); });
    auto preparing = gone->prepareAhead(locale);
    // The reader is destroyed while its work is still queued behind the semaphore. The task must
    // nevertheless run to its end, without using the reader it was started from.
    gone.reset();
    release.release();
    QCoro::waitFor(preparing);
    pool.setMaxThreadCount(threads);
}

TEST_F(DataStoreTest, SignOutHookEmptiesTheStore) {
    auto folder = diskCache();
    folder.saveOrganizations({worldRecord("w1", {})});
    DataStore& s = start();
    const auto hooks = storeAuthHooks(s);
    // Calling an empty std::function throws, so the test stops here if the hook is not set.
    // start() gives the authentication empty hooks, which is why the hook is called directly
    // instead of through a sign-out.
    ASSERT_TRUE(hooks.clearStore);
    hooks.clearStore();
    EXPECT_TRUE(s.rootScenes().empty());
}

} // namespace
} // namespace tarvik::store::testing
