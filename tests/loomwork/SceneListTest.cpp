/*
 * Tests how lists of scene ids are merged and how SceneStore decides which scenes to keep. The
 * SceneList functions work on plain id lists and are tested by value. The store tests call apply()
 * several times in a row, since what a fetch removes depends on what earlier ones listed and on
 * the other lists that name the same scene. Results are read back as the ids under a key and as
 * whether a scene is still held.
 */
#include "SceneFixture.h"

#include "loomwork/SceneList.h"
#include "loomwork/SceneStore.h"

#include <gtest/gtest.h>

namespace tarvik::loomwork::testing {
namespace {

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) {
        out.append(q(item));
    }
    return out;
}

TEST(SceneListTest, MergeKeepsAcceptedOldIdsAfterTheIncomingOnes) {
    const auto onlyB = [](const QString& id) { return id == q("b"); };
    const auto all = [](const QString&) { return true; };
    struct Case {
        const char* name;
        QStringList old, incoming;
        bool replace;
        // May be empty: the nullptr in the last case makes a std::function without a target, which
        // merge has to accept as "keep nothing".
        std::function<bool(const QString&)> keep;
        QStringList merged;
    };
    // First case traced: the incoming c, d lead; of the old a, b, c the predicate refuses a and c,
    // so b is added at the end, giving c, d, b.
    const Case cases[] = {
        {"keeps what the predicate accepts", list({"a", "b", "c"}), list({"c", "d"}), false, onlyB,
         list({"c", "d", "b"})},
        {"replace takes the incoming list", list({"a", "b", "c"}), list({"c", "d"}), true, all,
         list({"c", "d"})},
        {"old order of kept ids stays", list({"z", "a", "y"}), list({"a"}), false, all,
         list({"a", "z", "y"})},
        {"empty incoming keeps accepted old ids", list({"a", "b"}), {}, false, onlyB, list({"b"})},
        {"no predicate keeps nothing", list({"a"}), list({"b"}), false, nullptr, list({"b"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceneList::merge(c.old, c.incoming, c.replace, c.keep), c.merged) << c.name;
    }
}

TEST(SceneListTest, UnlistedKeepsListOrderOfIdsNoListNames) {
    const QHash<QString, QStringList> lists{{q("w1"), list({"a", "b"})}, {q("w2"), list({"d"})}};
    // a and b are named by w1 and d by w2. That leaves c and e, in the order of the first
    // argument.
    EXPECT_EQ(SceneList::unlisted(list({"c", "b", "e", "d", "a"}), lists), list({"c", "e"}));
    EXPECT_EQ(SceneList::unlisted(list({"a"}), {}), list({"a"}));
}

TEST(SceneListTest, OfComparesBothFields) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((SceneList::Of{q("w"), true}), (SceneList::Of{q("w"), true}));
    EXPECT_NE((SceneList::Of{q("w"), true}), (SceneList::Of{q("w"), false}));
    EXPECT_NE((SceneList::Of{q("w"), false}), (SceneList::Of{q("v"), false}));
}

class SceneStoreTest : public ::testing::Test {
  protected:
    static std::vector<Scene> of(std::initializer_list<Scene> scenes) { return scenes; }
    // A key that was never applied gives an empty list.
    QStringList listed(const char* key) const { return ids(store.list(q(key))); }
    bool holds(const char* id) const { return store.scenes().contains(q(id)); }

    SceneStore<Scene> store;
};

TEST_F(SceneStoreTest, FetchWithoutArchivedKeepsArchivedScenesOfTheList) {
    store.apply(of({sc("a"), sc("old").archived(), sc("b")}), q("w"), true);
    // Not a replacing fetch: b and c come in, "old" stays behind them because it is archived, and
    // a goes because it is not.
    store.apply(of({sc("b"), sc("c")}), q("w"), false);
    EXPECT_EQ(listed("w"), list({"b", "c", "old"}));
    // No list names a any more, so the scene itself is dropped too, not just its id.
    EXPECT_FALSE(holds("a"));
    EXPECT_TRUE(holds("old"));

    // A replacing fetch drops the archived scene as well.
    store.apply(of({sc("c")}), q("w"), true);
    EXPECT_EQ(listed("w"), list({"c"}));
    EXPECT_FALSE(holds("old"));
    EXPECT_FALSE(holds("b"));
}

TEST_F(SceneStoreTest, DroppedSceneThatAnotherListNamesStaysHeld) {
    store.apply(of({sc("a"), sc("b")}), q("w"), true);
    store.apply(of({sc("a")}), q("recent"), true);
    // Takes a out of "w", but "recent" still names it, so the scene has to stay.
    store.apply(of({sc("b")}), q("w"), true);
    EXPECT_TRUE(holds("a"));
    EXPECT_EQ(listed("recent"), list({"a"}));
}

TEST_F(SceneStoreTest, SceneThatWasNeverListedIsNeverRemoved) {
    // Without a key the scene is held but enters no list. Removal starts from ids that leave a
    // list, so later fetches cannot reach it.
    store.apply(of({sc("loose")}), std::nullopt, false);
    store.apply(of({sc("a")}), q("w"), true);
    // An empty replacing fetch clears the list, and with it a, which was listed there alone.
    store.apply(of({}), q("w"), true);
    EXPECT_TRUE(holds("loose"));
    EXPECT_FALSE(holds("a"));
    EXPECT_TRUE(listed("w").isEmpty());
    EXPECT_TRUE(listed("unknown").isEmpty());
}

TEST_F(SceneStoreTest, ApplyWithoutKeyUpdatesHeldScenesInPlace) {
    store.apply(of({sc("a").sort(1), sc("b")}), q("w"), true);
    // The held scene takes the new sortOrder of 7, while "w" keeps its order and b, which this
    // call does not mention.
    store.apply(of({sc("a").sort(7)}), std::nullopt, false);
    EXPECT_EQ(store.scenes().value(q("a")).sortOrder, 7);
    EXPECT_EQ(listed("w"), list({"a", "b"}));
}

} // namespace
} // namespace tarvik::loomwork::testing
