/*
 * Exercises StoreState, which holds scene states by id along with an ordered list of scene ids per
 * world, and SceneLists, which reads sorted and filtered lists out of it. Writes to the state step
 * a generation number: writtenSince() tells a reader what changed after a generation it has seen,
 * and the lists cached by SceneLists go stale. The tests cover what a merge keeps, moves or drops,
 * the wrap-around of the generation, and lists that must stay whole after the cache behind them
 * has moved on.
 */
#include "StoreFixture.h"

#include "store/state/SceneLists.h"
#include "store/state/StoreState.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace tarvik::store::testing {
namespace {

// A scene without a parent. Its id doubles as its name, so tests that care about the name set it
// afterwards.
model::TKScene world(const char* id, const char* account = "") {
    auto w = scene(id, id);
    w.accountId = q(account);
    return w;
}

// Parent and root are the same id, which makes this a scene directly below its world.
model::TKScene child(const char* id, const char* worldId, bool archived = false) {
    auto s = scene(id, id);
    s.parentId = q(worldId);
    s.rootSceneId = q(worldId);
    s.isArchived = archived;
    return s;
}

QStringList listOf(const StoreState& state, const char* worldId) {
    const QStringList* list = state.worldList(q(worldId));
    // worldList() gives null for a world without a list. The marker keeps that case apart from a
    // list that is there but empty.
    return list ? *list : QStringList{q("<none>")};
}

TEST(StoreState, MergeWithoutReplacingKeepsOnlyArchivedScenesOfTheOldList) {
    StoreState state;
    state.mergeScenes({world("w1")}, q(""), std::nullopt, false);
    state.mergeScenes({child("a", "w1", true), child("b", "w1")}, q("acc"), q("w1"), true);
    // With replace off, the new list is the incoming c followed by the archived a of the old list.
    // b is neither incoming nor archived, so it leaves the list.
    state.mergeScenes({child("c", "w1")}, q("acc"), q("w1"), false);
    EXPECT_EQ(listOf(state, "w1"), (QStringList{q("c"), q("a")}));
    EXPECT_FALSE(state.state(q("b"))); // unlisted now: dropped
    // The record of c was built without an account; it takes the one passed to the merge.
    EXPECT_EQ(state.state(q("c"))->scene.accountId, q("acc"));
}

TEST(StoreState, MergeKeepsHeldContentAndReplacesTheRecord) {
    StoreState state;
    state.mergeScenes({child("a", "w1")}, q("acc"), q("w1"), true);
    // Content held beside the record. The merge below brings a new record and account for a, and
    // has to leave this asset alone.
    state.editState(q("a"))->assets.insert(q("c1"), asset("c1"));
    auto renamed = child("a", "w1");
    renamed.name = q("Renamed");
    state.mergeScenes({renamed}, q("acc2"), q("w1"), true);
    EXPECT_EQ(state.state(q("a"))->scene.name, q("Renamed"));
    EXPECT_EQ(state.state(q("a"))->scene.accountId, q("acc2"));
    EXPECT_TRUE(state.state(q("a"))->assets.contains(q("c1")));
}

TEST(StoreState, MergeOfNothingWithReplaceEmptiesTheListButSparesScenesListedElsewhere) {
    StoreState state;
    state.mergeScenes({child("a", "w1"), child("b", "w1")}, q(""), q("w1"), true);
    state.mergeScenes({child("b", "w2")}, q(""), q("w2"), true);
    // No records with replace on: w1's list ends up empty but still exists. a is then listed
    // nowhere and its state goes, while b is in w2's list and stays.
    state.mergeScenes({}, q(""), q("w1"), true);
    EXPECT_TRUE(listOf(state, "w1").isEmpty());
    EXPECT_FALSE(state.state(q("a")));
    EXPECT_TRUE(state.state(q("b")));
}

TEST(StoreState, AddToWorldListMovesTheSceneBetweenLists) {
    StoreState state;
    state.mergeScenes({child("a", "w1"), child("b", "w1")}, q(""), q("w1"), true);
    state.mergeScenes({child("c", "w2")}, q(""), q("w2"), true);
    // Taken out of w1's list and put at the end of w2's, so a scene is never in both.
    state.addToWorldList(q("a"), q("w2"));
    EXPECT_EQ(listOf(state, "w1"), QStringList{q("b")});
    EXPECT_EQ(listOf(state, "w2"), (QStringList{q("c"), q("a")}));
    state.addToWorldList(q("b"), q("w3")); // no list for w3: leaves every list
    EXPECT_TRUE(listOf(state, "w1").isEmpty());
    EXPECT_EQ(listOf(state, "w3"), QStringList{q("<none>")});
}

TEST(StoreState, AccountOfASceneComesFromItsWorldThenItselfThenTheActiveAccount) {
    StoreState state;
    state.mergeScenes({world("w1")}, q("srv|u1"), std::nullopt, false);
    // a comes with u2 while its world w1 is held under u1, so the two candidates differ and the
    // answer shows that the world's account goes first.
    state.mergeScenes({child("a", "w1")}, q("srv|u2"), q("w1"), true);
    // No state for w9 is ever merged, so b has no world to ask and falls back on its own account.
    state.mergeScenes({child("b", "w9")}, q("srv|u3"), q("w9"), true);
    EXPECT_EQ(state.accountIdForScene(q("a"), q("active")), q("srv|u1"));
    EXPECT_EQ(state.accountIdForScene(q("b"), q("active")), q("srv|u3"));
    // x isn't held at all, which leaves the active account, and without one an empty string.
    EXPECT_EQ(state.accountIdForScene(q("x"), q("active")), q("active"));
    EXPECT_EQ(state.accountIdForScene(q("x"), std::nullopt), QString());
}

TEST(StoreState, ReplacingWorldsRebuildsListedOnesAndDropsTheRest) {
    StoreState state;
    state.mergeScenes({world("w1", "A"), world("w2", "A"), world("w3", "B")}, q(""), std::nullopt, false);
    // A merge takes one account for its whole batch, so the accounts of the three worlds are
    // written one by one here; replaceWorlds() goes by them.
    for (const char* id : {"w1", "w2"})
        state.editState(q(id))->scene.accountId = q("A");
    state.editState(q("w3"))->scene.accountId = q("B");
    // Content that replaceWorlds() throws away, where mergeScenes() would have kept it.
    state.editState(q("w1"))->assets.insert(q("c1"), asset("c1"));
    state.mergeScenes({child("s1", "w1")}, q("A"), q("w1"), true);
    state.mergeScenes({child("s2", "w2")}, q("A"), q("w2"), true);

    auto again = world("w1", "A");
    again.name = q("First again");
    state.replaceWorlds({again}, q("A"));

    ASSERT_TRUE(state.state(q("w1")));
    EXPECT_EQ(state.state(q("w1"))->scene.name, q("First again"));
    EXPECT_TRUE(state.state(q("w1"))->assets.isEmpty()); // rebuilt empty
    EXPECT_TRUE(state.state(q("s1")));                   // its scenes stay
    EXPECT_FALSE(state.state(q("w2")));                  // not listed again: gone with its scenes
    EXPECT_FALSE(state.state(q("s2")));
    EXPECT_FALSE(state.worldList(q("w2")));
    EXPECT_TRUE(state.state(q("w3"))); // another account's world is untouched
}

TEST(StoreState, EveryWriteStepsTheGenerationWhichWraps) {
    StoreState state;
    // The highest 64-bit value, so the next step wraps to 0. Removing an id that isn't held still
    // counts as a write.
    state.setGeneration(std::numeric_limits<std::uint64_t>::max());
    state.removeState(q("not-held"));
    EXPECT_EQ(state.generation(), 0u);
}

// What a reader that last looked at one generation is told was written since: the ids of states
// written in place, or nothing known once a state came or went (the map's order may have changed).
TEST(StoreState, WrittenSinceNamesTheStatesWrittenInPlace) {
    using Ids = std::optional<std::vector<QString>>;
    // Sorts the ids, so that the cases don't depend on the order in which they are answered;
    // nullopt passes through.
    const auto sorted = [](Ids ids) {
        if (ids)
            std::sort(ids->begin(), ids->end());
        return ids;
    };
    struct Case {
        const char* writes;
        std::function<void(StoreState&)> write;
        // An empty list says for certain that no state was written. nullopt says that it isn't
        // known, so a reader has to look at everything again.
        Ids since;
    };
    const std::vector<Case> cases = {
        {"nothing", [](StoreState&) {}, std::vector<QString>{}},
        {"one state edited", [](StoreState& s) { s.editState(q("a"))->assets.insert(q("c"), asset("c")); },
         std::vector<QString>{q("a")}},
        {"a held state put again and another edited",
         [](StoreState& s) {
             // a is already held, so putting it again is a write in place and it is named, unlike
             // the put of a new id further down.
             s.putState(q("a"), SceneState::listed(child("a", "w1")));
             s.editState(q("b"));
         },
         std::vector<QString>{q("a"), q("b")}},
        {"records of held scenes merged",
         [](StoreState& s) { s.mergeScenes({child("b", "w1")}, {}, {}, false); },
         std::vector<QString>{q("b")}},
        {"an unheld state edited, removed, or a write of nothing",
         [](StoreState& s) {
             // None of the three reaches a held state, so the answer is a known empty list and not
             // nullopt.
             EXPECT_FALSE(s.editState(q("nope")));
             s.removeState(q("nope"));
             s.touch();
         },
         std::vector<QString>{}},
        {"a world list written", [](StoreState& s) { s.putWorldList(q("w1"), {q("a")}); },
         std::vector<QString>{}},
        {"a state added", [](StoreState& s) { s.putState(q("new"), SceneState::listed(child("new", "w1"))); },
         std::nullopt},
        {"a scene merged in", [](StoreState& s) { s.mergeScenes({child("new", "w1")}, {}, {}, false); },
         std::nullopt},
        {"a state removed after an edit",
         [](StoreState& s) {
             // The edit alone would give {a}. The removal after it makes the whole answer unknown;
             // no partial list is given.
             s.editState(q("a"));
             s.removeState(q("b"));
         },
         std::nullopt},
        {"emptied", [](StoreState& s) { s.clear(); }, std::nullopt},
        {"more writes than are remembered",
         [](StoreState& s) {
             // A hundred writes are more than the state keeps track of. That they all hit the same
             // id doesn't help: the count of writes matters, not of ids.
             for (int i = 0; i < 100; ++i)
                 s.editState(q("a"));
         },
         std::nullopt},
        {"the generation set", [](StoreState& s) { s.setGeneration(s.generation() + 1); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writes);
        StoreState state;
        state.mergeScenes({world("w1")}, {}, std::nullopt, false);
        state.mergeScenes({child("a", "w1"), child("b", "w1")}, {}, q("w1"), true);
        // Read after the set-up merges, so that a and b don't count as written by them.
        const std::uint64_t seen = state.generation();
        c.write(state);
        EXPECT_EQ(sorted(state.writtenSince(seen)), c.since);
        // Asked from the present generation there is nothing to report, even right after the state
        // was emptied or its generation set.
        EXPECT_EQ(state.writtenSince(state.generation()), Ids(std::vector<QString>{}));
    }

    // Across the wrap-around, and from the generation that was set.
    StoreState state;
    state.putState(q("a"), SceneState::listed(child("a", "w1")));
    state.setGeneration(std::numeric_limits<std::uint64_t>::max());
    // Steps the generation from the maximum to 0. In unsigned arithmetic 0 minus the maximum is 1,
    // so a reader who stopped at the maximum is one write behind, although its number is the
    // larger one.
    state.editState(q("a"));
    EXPECT_EQ(state.generation(), 0u);
    EXPECT_EQ(state.writtenSince(std::numeric_limits<std::uint64_t>::max()),
              Ids(std::vector<QString>{q("a")}));
    // One generation before the one that was set: nothing is remembered from there, so the answer
    // is unknown and not {a}.
    EXPECT_EQ(state.writtenSince(std::numeric_limits<std::uint64_t>::max() - 1), std::nullopt);
}

TEST(SceneLists, OrderAndFilters) {
    StoreState state;
    auto yesterday = world("old");
    // One day, 86400 seconds, before the time given to "new" below. This is the activity time,
    // while "new" has only its update time moved, so both kinds of time take part in the order.
    yesterday.lastActivityAt = model::TKDate::fromReference(800000000 - 86400);
    auto today = world("new");
    today.updatedAt = model::TKDate::fromReference(800000000);
    auto first = world("first");
    first.sortOrder = -1;
    auto beta = world("b");
    beta.name = q("beta");
    beta.updatedAt = model::TKDate::fromReference(1);
    // beta and Alpha share this sort order and their update time, which leaves the name or id to
    // decide. beta is merged first, so the order of arrival can't pass for the right answer.
    beta.sortOrder = 5;
    auto alpha = world("a");
    alpha.name = q("Alpha");
    alpha.updatedAt = model::TKDate::fromReference(1);
    alpha.sortOrder = 5;
    auto archived = world("arch");
    archived.isArchived = true;
    state.mergeScenes({yesterday, beta, today, alpha, first, archived}, q(""), std::nullopt, false);

    SceneLists lists(state);
    std::vector<QString> ids;
    for (const auto& w : lists.worlds(false))
        ids.push_back(w.id);
    // "first" leads with -1. "new" and "old" keep the default sort order and come latest first,
    // 800000000 before 799913600. a and b follow with 5.
    EXPECT_EQ(ids, (std::vector<QString>{q("first"), q("new"), q("old"), q("a"), q("b")}));
    ASSERT_EQ(lists.worlds(true).size(), 1u);
    EXPECT_EQ(lists.worlds(true).front().id, q("arch"));
    // Archived worlds count here: five active ones and "arch" make six.
    EXPECT_EQ(lists.rootScenes().size(), 6u);
}

TEST(SceneLists, ScenesOfAWorldAndTheCache) {
    StoreState state;
    auto late = child("late", "w1");
    late.sortOrder = 2;
    state.mergeScenes({late, child("early", "w1"), child("gone", "w1", true)}, q(""), q("w1"), true);
    // Written by hand to hold an id without a state, and with late ahead of early, so that list
    // order and sort order differ.
    state.putWorldList(q("w1"), {q("late"), q("missing"), q("early"), q("gone")});

    SceneLists lists(state);
    const auto& active = lists.scenesInWorld(q("w1"), false);
    ASSERT_EQ(active.size(), 2u);
    // scenesInWorld() sorts: late has sort order 2 and early the default, so early leads although
    // the list names it after late.
    EXPECT_EQ(active[0].id, q("early"));
    EXPECT_EQ(lists.scenesInWorld(q("w1"), true).size(), 1u);
    const auto listed = lists.listedScenes(q("w1"));
    ASSERT_EQ(listed.size(), 3u); // list order, archived ones too, missing id skipped
    EXPECT_EQ(listed[0].id, q("late"));
    EXPECT_EQ(listed[2].id, q("gone"));

    const auto worldsBefore = lists.worlds(false);
    state.editState(q("early"))->assets.insert(q("c"), asset("c")); // any write makes the lists stale
    // w1 had a list of scenes but no state of its own until now, so the count of worlds goes from
    // none to one.
    state.mergeScenes({world("w1")}, q(""), std::nullopt, false);
    EXPECT_EQ(worldsBefore.size(), 0u); // a list read earlier is a copy
    EXPECT_EQ(lists.worlds(false).size(), 1u);
}

// Lists handed out earlier stay whole while later reads fill the cache (its table grows and
// moves its entries) and while writes make it start over.
TEST(SceneLists, AListReadEarlierOutlivesTheCacheBehindIt) {
    StoreState state;
    std::vector<model::TKScene> worlds;
    // qPrintable() points into a temporary that lives to the end of the full expression, long
    // enough for world() to copy the text.
    for (int i = 0; i < 64; ++i)
        worlds.push_back(world(qPrintable(QStringLiteral("w%1").arg(i))));
    state.mergeScenes(worlds, q(""), std::nullopt, false);
    state.mergeScenes({child("a", "w0"), child("b", "w0")}, q(""), q("w0"), true);

    SceneLists lists(state);
    // No copies are made of these three: the test is about whether what each call hands out stays
    // whole by itself.
    const auto& first = lists.scenesInWorld(q("w0"), false);
    const auto& archived = lists.worlds(true);
    const auto& roots = lists.rootScenes();
    // 63 worlds with two flags make 126 further reads, each for another world or flag, so the
    // cache has to take on many new entries.
    for (int i = 1; i < 64; ++i) {
        for (bool flag : {false, true})
            lists.scenesInWorld(QStringLiteral("w%1").arg(i), flag);
    }
    // Sorts the ids, since only which scenes are in a list matters here.
    auto ids = [](const std::vector<model::TKScene>& scenes) {
        std::vector<QString> out;
        for (const auto& scene : scenes)
            out.push_back(scene.id);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(first), (std::vector<QString>{q("a"), q("b")}));

    // Replacing w0's list drops a and b from the state. The list read before still shows them,
    // while a new read shows c alone.
    state.mergeScenes({child("c", "w0")}, q(""), q("w0"), true); // the cache starts over
    EXPECT_EQ(ids(lists.scenesInWorld(q("w0"), false)), std::vector<QString>{q("c")});
    EXPECT_EQ(ids(first), (std::vector<QString>{q("a"), q("b")}));
    EXPECT_TRUE(archived.empty());
    EXPECT_EQ(roots.size(), 64u);
}

} // namespace
} // namespace tarvik::store::testing
