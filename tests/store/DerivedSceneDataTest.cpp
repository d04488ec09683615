/*
 * Checks what the store works out from scenes and cells, all in memory and without a server. One
 * group feeds small cells or a StoreState seeded through mergeScenes to the derive functions and
 * compares their results: jobs from schedule cells, group order, this computer's cell, the
 * parent's cell, the user id and the share targets. The SceneMerge tests then pass a held
 * SceneState and a fetched answer to mergeFetchedScene and look at the state it returns and at the
 * reason it gives for a change. The current time is an argument throughout, so stamps can be
 * compared exactly.
 */
#include "StoreFixture.h"

#include "store/derived/DerivedSceneData.h"
#include "store/derived/ShareTargets.h"
#include "store/state/SceneLists.h"
#include "store/state/SceneMerge.h"

#include "model/workspace/ScheduleConfig.h"

namespace tarvik::store::testing {
namespace {

using namespace tarvik::store::derived;

model::AnyCodableMap fieldsOf(const char* json) {
    return model::sharedJSONDecoder().decode<model::AnyCodableMap>(QByteArray(json));
}

// Without a JSON text the fields stay as asset() made them, so a cell that was given no fields
// differs from one given an empty object.
model::Asset cellOf(const char* id, const char* type, std::optional<const char*> fields = std::nullopt) {
    auto a = asset(id);
    a.type = q(type);
    if (fields)
        a.fields = fieldsOf(*fields);
    return a;
}

// Handed in wherever the code under test wants the current time; the unchanged-answer test passes
// a later one to show that the first stamp is kept.
const model::TKDate kNow = model::TKDate::fromReference(800000000);

TEST(DerivedSceneData, ScheduleCellBecomesAJob) {
    auto cell = cellOf("c1", "tarvik/schedule", R"({"cron":"0 9 * * *","prompt":"Report"})");
    EXPECT_FALSE(jobFromScheduleAsset(cell, q("s1"), kNow)); // no external id

    cell.externalId = q("job-7");
    cell.name = q("Morning report");
    const auto job = jobFromScheduleAsset(cell, q("s1"), kNow);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, q("job-7"));
    EXPECT_EQ(job->sceneId, q("s1"));
    EXPECT_EQ(job->title, q("Morning report"));
    // The cell's JSON names neither a status nor an enabled flag, so active here and enabled below
    // are what the conversion fills in by itself.
    EXPECT_EQ(job->status, model::JobStatus::active);
    ASSERT_TRUE(job->schedule);
    EXPECT_EQ(job->schedule->cron, q("0 9 * * *"));
    EXPECT_TRUE(job->schedule->enabled);
    EXPECT_EQ(job->prompt, q("Report"));
    EXPECT_EQ(job->createdAt, kNow);
    EXPECT_FALSE(job->nextRunAt);
}

// A date that cannot be used costs only nextRunAt, not the job: all four rows still yield one. The
// first two rows differ just in the ".000", and that alone decides whether the string is read; a
// number and a missing key also leave the field empty.
TEST(DerivedSceneData, NextRunNeedsFractionalSeconds) {
    struct Case {
        const char* fields;
        bool hasNextRun;
    } cases[] = {
        {R"({"next_run_at":"2025-03-04T09:00:00.000Z"})", true},
        {R"({"next_run_at":"2025-03-04T09:00:00Z"})", false},
        {R"({"next_run_at":12})", false},
        {R"({})", false},
    };
    for (const auto& c : cases) {
        auto cell = cellOf("c1", "tarvik/schedule", c.fields);
        cell.externalId = q("j");
        EXPECT_EQ(jobFromScheduleAsset(cell, q("s1"), kNow)->nextRunAt.has_value(), c.hasNextRun) << c.fields;
    }
}

// The result follows a fixed order, not the order of insertion: Accounts goes in first but comes
// out after Scenes. Two cells in Scenes give one entry, while "Elsewhere" and the cell without a
// group give none.
TEST(DerivedSceneData, GroupOrderKeepsTheFourKnownGroupsInTheirOrder) {
    CellMap cells;
    int n = 0;
    for (const char* group : {"Accounts", "Scenes", "Elsewhere", "Scenes"}) {
        // The counter makes the ids c0 to c3, so the two Scenes cells are separate entries and not
        // one overwriting the other.
        auto a = asset(("c" + std::to_string(n++)).c_str());
        a.group = q(group);
        cells.insert(a.id, a);
    }
    cells.insert(q("none"), asset("none"));
    EXPECT_EQ(defaultAssetGroupOrder(cells), (std::vector<QString>{q("Scenes"), q("Accounts")}));
    EXPECT_TRUE(defaultAssetGroupOrder({}).empty());
}

// A matching hostname wins; without one, a workstation cell is taken only when it is the sole one.
TEST(DerivedSceneData, WorkstationCellOfThisComputer) {
    CellMap cells;
    cells.insert(q("number"), cellOf("number", "macos/workstation", R"({"hostname":7})"));
    // The hostname here is the JSON number 7, which does not match the text "7": only a string
    // counts as a host name.
    EXPECT_FALSE(belongsToHost(*cells[q("number")], q("7")));
    EXPECT_EQ(localWorkstationCell(cells, q("desk")), q("number")); // the only one
    cells.insert(q("mine"), cellOf("mine", "macos/workstation", R"({"hostname":"desk"})"));
    cells.insert(q("other"), cellOf("other", "macos/workstation", R"({"hostname":"laptop"})"));
    cells.insert(q("note"), cellOf("note", "tarvik/note", R"({"hostname":"desk"})"));
    // The note carries the hostname "desk" as well but is passed over, because the cell type is
    // checked along with the name.
    EXPECT_EQ(localWorkstationCell(cells, q("desk")), q("mine"));
    EXPECT_EQ(localWorkstationCell(cells, q("tower")), std::nullopt); // several, none matching
}

// The parent shows a sub-scene through a cell whose id is "ast_scene_" plus the scene's id, so
// scene s is found in p as ast_scene_s. The sync copies name and description into that cell,
// creates none where it is missing, and leaves other cells alone.
TEST(DerivedSceneData, ParentCellFollowsTheScene) {
    StoreState state;
    auto parent = scene("p", "Parent");
    auto sub = scene("s", "Renamed");
    sub.parentId = q("p");
    sub.description = q("New words");
    state.mergeScenes({parent, sub}, q(""), std::nullopt, false);
    syncParentCell(state, q("s")); // parent without the cell: nothing
    EXPECT_TRUE(state.state(q("p"))->assets.isEmpty());

    state.editState(q("p"))->assets.insert(q("ast_scene_s"), asset("ast_scene_s", "Old"));
    state.editState(q("p"))->assets.insert(q("other"), asset("other", "Other"));
    const auto before = state.generation();
    syncParentCell(state, q("s"));
    // Nothing else touches the state between the two readings, so one sync accounts for both
    // steps. Code that compares generations sees the change through this number.
    EXPECT_EQ(state.generation(), before + 2);
    EXPECT_EQ(state.state(q("p"))->assets[q("ast_scene_s")]->name, q("Renamed"));
    EXPECT_EQ(state.state(q("p"))->assets[q("ast_scene_s")]->description, q("New words"));
    EXPECT_EQ(state.state(q("p"))->assets[q("other")]->name, q("Other"));
    // No expectation follows: the call only has to return for a scene without a parentId.
    syncParentCell(state, q("p")); // a world has no parent cell
}

TEST(DerivedSceneData, UserOfAScene) {
    StoreState state;
    auto w = scene("w", "World");
    state.mergeScenes({w}, q("https://srv.example|u-7"), std::nullopt, false);
    auto sub = scene("s");
    sub.parentId = q("w");
    EXPECT_EQ(userIdForScene(state, sub, q("me")), q("u-7"));
    // An account without a bar names no user, and the caller's fallback is returned.
    state.editState(q("w"))->scene.accountId = q("https://srv.example");
    EXPECT_EQ(userIdForScene(state, sub, q("me")), q("me"));
    // A bar with nothing after it counts as no user too, not as a user with an empty id. With no
    // fallback the answer is then empty.
    state.editState(q("w"))->scene.accountId = q("https://srv.example|");
    EXPECT_EQ(userIdForScene(state, sub, std::nullopt), std::nullopt);
    EXPECT_TRUE(members(state, q("nope")).empty());
}

TEST(ShareTargets, OffersWorldsAndScenesThatAreNotArchivedWithTheirServer) {
    StoreState state;
    auto plain = scene("w1", "Plain");
    auto bare = scene("w2", "Bare");
    auto gone = scene("w3", "Gone");
    gone.isArchived = true;
    // The three worlds have accounts of different shapes: empty, a server alone, and a server with
    // a user. The empty one makes w1 fall back to the default server passed to shareTargets, while
    // w2 keeps its own.
    state.mergeScenes({plain}, q(""), std::nullopt, false);
    state.mergeScenes({bare}, q("https://own.example"), std::nullopt, false);
    state.mergeScenes({gone}, q("https://x.example|u"), std::nullopt, false);
    auto sub = scene("s1", "Sub");
    sub.parentId = q("w1");
    auto old = scene("s2", "Old");
    old.parentId = q("w1");
    old.isArchived = true;
    state.mergeScenes({sub, old}, q(""), q("w1"), true);

    SceneLists lists(state);
    const auto targets = shareTargets(lists, q("https://default.example"));
    ASSERT_EQ(targets.worlds.size(), 2u);
    // Looks the expected server up by id, so the order of the offered worlds is left open.
    for (const auto& w : targets.worlds)
        EXPECT_EQ(w.serverURL, w.id == q("w1") ? q("https://default.example") : q("https://own.example"));
    ASSERT_EQ(targets.scenes.size(), 1u);
    EXPECT_EQ(targets.scenes[0].id, q("s1"));
    // A scene is offered under the name of its world, which it reaches through parentId w1.
    EXPECT_EQ(targets.scenes[0].orgName, q("Plain"));
    EXPECT_EQ(targets.scenes[0].serverURL, q("https://default.example"));
}

// --- merging a fetched scene -----------------------------------------------------------------------

api::AppliedFetch fetched(bool snapshot) {
    // Only the snapshot flag is set. The optional lists stay absent, which a merge treats
    // differently from present but empty.
    api::AppliedFetch f;
    f.isSnapshot = snapshot;
    return f;
}

// The parentId makes this a sub-scene; a scene without one is reported with the reason "root"
// instead, as the last test shows.
model::TKScene subScene() {
    auto s = scene("s1");
    s.parentId = q("w1");
    return s;
}

TEST(SceneMerge, SnapshotReplacesAndDeltaChangesTheCells) {
    SceneState held = SceneState::listed(subScene());
    held.assets.insert(q("a1"), asset("a1"));
    held.assets.insert(q("a2"), asset("a2"));
    held.members.insert(q("m1"), member("m1"));
    held.jobs.insert(q("j1"), job("j1"));

    // The answer's cells copied, or moved into the state (the rest of the answer stays as it was).
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "copied");
        // std::move selects the merge that may take the cells out of the answer, std::as_const the
        // one that must copy them. The held state is the same for both passes, so both have to
        // give equal results.
        auto merge = [&](api::AppliedFetch& answer) {
            return moved ? mergeFetchedScene(held, subScene(), std::move(answer), {}, q("host"), kNow)
                         : mergeFetchedScene(held, subScene(), std::as_const(answer), {}, q("host"), kNow);
        };
        auto delta = fetched(false);
        // Changes are applied in order and removals after them. Held a1 and a2 gain a3, a1 ends as
        // "Second", then a2 and a3 go, leaving a1 alone. If removals ran first, a3 would survive.
        delta.assetsChanged = {asset("a3"), asset("a1", "First"), asset("a1", "Second")};
        delta.assetsRemoved = {q("a2"), q("a3")};
        auto merged = merge(delta);
        EXPECT_EQ(merged.state.assets.keys().size(), 1);
        EXPECT_EQ(merged.state.assets[q("a1")]->name, q("Second"));
        EXPECT_TRUE(merged.state.members.contains(q("m1"))); // absent lists keep the held ones
        EXPECT_TRUE(merged.state.jobs.contains(q("j1")));
        EXPECT_EQ(merged.reason, q("assets"));
        // Also holds in the moved pass: the lists keep their length and the removed ids their
        // text, though the cells themselves may have been moved from.
        EXPECT_EQ(delta.assetsChanged.size(), 3u);
        EXPECT_EQ(delta.assetsRemoved, (std::vector<QString>{q("a2"), q("a3")}));

        auto snapshot = fetched(true);
        snapshot.assetsChanged = {asset("a9")};
        snapshot.members = std::vector<model::SceneMember>{member("m2")};
        merged = merge(snapshot);
        // A snapshot states the whole content, so held a1 and a2 vanish without being listed as
        // removed, and m2 takes the place of m1.
        EXPECT_EQ(merged.state.assets.keys(), QList<QString>{q("a9")});
        EXPECT_EQ(merged.state.assets[q("a9")]->id, q("a9"));
        EXPECT_EQ(merged.state.members.keys(), QList<QString>{q("m2")});
        ASSERT_TRUE(snapshot.members);
        EXPECT_EQ(snapshot.members->size(), 1u);
    }
}

// The job of a schedule cell is derived on every merge and is not in the answer's own job list.
// Merging the same answer again must nevertheless report no change, or each fetch would look like
// news.
TEST(SceneMerge, UnchangedAnswerIsUnchangedAlsoWithScheduleCells) {
    auto snapshot = fetched(true);
    auto cell = cellOf("c1", "tarvik/schedule", R"({"cron":"0 9 * * *","tags":["x"]})");
    cell.externalId = q("sched");
    cell.group = q("Jobs");
    snapshot.assetsChanged = {cell};
    snapshot.jobs = std::vector<model::Job>{job("j1")};
    const auto first = mergeFetchedScene(std::nullopt, subScene(), snapshot, {}, q("host"), kNow);
    EXPECT_EQ(first.reason, q("first-load"));
    EXPECT_TRUE(first.state.jobs.contains(q("sched")));
    EXPECT_EQ(first.state.assetGroupOrder, std::vector<QString>{q("Jobs")});

    // A later time on purpose: if the derived job were stamped afresh, its createdAt would differ
    // and the second merge would give a reason.
    const auto later = model::TKDate::fromReference(900000000);
    const auto again = mergeFetchedScene(first.state, subScene(), snapshot, {}, q("host"), later);
    EXPECT_EQ(again.reason, std::nullopt);
    EXPECT_EQ(again.state.jobs[q("sched")].createdAt, kNow);
}

// For a job in the pending set, here j1, status and archive flag stay as held while other fields,
// such as messageCount 9, come from the server. j2 is not pending; its held title survives only
// because the server sends the placeholder "New Job".
TEST(SceneMerge, PendingJobsKeepTheirOptimisticFieldsAndTitlesSurviveNewJob) {
    SceneState held = SceneState::listed(subScene());
    auto done = job("j1");
    done.status = model::JobStatus::done;
    done.isArchived = true;
    held.jobs.insert(q("j1"), done);
    auto named = job("j2");
    named.title = q("Plan the trip");
    held.jobs.insert(q("j2"), named);

    auto answer = fetched(false);
    auto server1 = job("j1");
    server1.status = model::JobStatus::active;
    server1.isArchived = false;
    server1.messageCount = 9;
    auto server2 = job("j2");
    server2.title = q("New Job");
    answer.jobs = std::vector<model::Job>{server1, server2};
    const auto merged = mergeFetchedScene(held, subScene(), answer, {q("j1")}, q("host"), kNow);
    EXPECT_EQ(merged.state.jobs[q("j1")].status, model::JobStatus::done);
    EXPECT_TRUE(merged.state.jobs[q("j1")].isArchived);
    EXPECT_EQ(merged.state.jobs[q("j1")].messageCount, 9);
    EXPECT_EQ(merged.state.jobs[q("j2")].title, q("Plan the trip"));
}

TEST(SceneMerge, CountsAndReasons) {
    auto answer = fetched(true);
    api::ServerJobCounts counts;
    counts.open = 2;
    counts.blocked = 1;
    answer.jobCounts = counts;
    auto w = scene("w1");
    const auto world = mergeFetchedScene(SceneState::listed(w), w, answer, {}, q("host"), kNow);
    EXPECT_EQ(world.reason, q("root"));
    // Open is the first count and blocked the fourth; the counts the server left out become zero.
    EXPECT_EQ(world.state.jobCounts, (JobCounts{2, 0, 0, 1, 0, 0}));
}

} // namespace
} // namespace tarvik::store::testing
