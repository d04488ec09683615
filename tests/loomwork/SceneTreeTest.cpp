/*
 * Checks how a flat list of scenes, linked by parent ids, becomes an ordered tree and answers
 * questions about it. The tests build a small list with the fixture helpers, call one SceneTree
 * function and compare ids, counts or row texts. Row layout runs as a parameterised suite, and the
 * other queries have tests of their own. Some lists hold missing parents, loops or repeated ids,
 * since the functions have to end on those too.
 */
#include "SceneFixture.h"

#include "loomwork/SceneTree.h"
#include "loomwork/TreeScene.h"

#include <QList>

#include <gtest/gtest.h>

namespace tarvik::loomwork::testing {
namespace {

using SceneTree::Fold;

// The workspace record must be able to stand in for the fixture: same members, same types.
static_assert(TreeScene<Scene>);
// An int converts to qint64 without complaint, so refusing this record shows that the concept
// wants the exact type.
struct WrongSortType {
    QString id;
    std::optional<QString> parentId, rootSceneId;
    int sortOrder;
    bool isArchived, isMine;
    std::optional<model::TKDate> lastActivityAt;
};
static_assert(!TreeScene<WrongSortType>);
// The sort order has the right type here; it is the parent id, not optional, that must make the
// concept refuse this record.
struct PlainParent {
    QString id, parentId;
    std::optional<QString> rootSceneId;
    qint64 sortOrder;
    bool isArchived, isMine;
    std::optional<model::TKDate> lastActivityAt;
};
static_assert(!TreeScene<PlainParent>);

// worldId gets one record and no list, so it cannot climb: "s" in "p" gives "p" even if "p" itself
// lies inside another scene.
TEST(TreeSceneTest, WorldIdPrefersRootThenParentThenOwnId) {
    struct Case {
        Scene scene;
        const char* world;
    };
    const Case cases[] = {
        {sc("w"), "w"},                   // a world is its own world
        {sc("s").in("p"), "p"},           // parent only, even when the parent is no world
        {sc("s").in("p").root("w"), "w"}, // root wins over parent
        {sc("s").root("w"), "w"},         // root without parent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(worldId(c.scene), q(c.world)) << c.scene.id.toStdString();
    }
}

// A row text gives id, depth, number of scenes inside, and "open" if the children are shown: "y 1
// 1 open" is y one level down with z visible inside it.
struct RowsCase {
    const char* name;
    std::vector<Scene> scenes;
    Fold fold;
    QStringList rows;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// RowsCase for failures to show the case name.
void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.name;
}

class RowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RowsTest, FlattensInDisplayOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(describe(SceneTree::rows(c.scenes, c.fold)), c.rows);
}

const QStringList kNone;

// Closed scenes still report their count: with the empty set, w shows 2 for a and b though neither
// has a row. Where a and b name each other as parent, both parents are listed, so neither is top
// level and just w is left. With the repeated id, each level holds one scene, so the count runs to
// its limit of 17 while the rows stop after b.
INSTANTIATE_TEST_SUITE_P(
    SceneTree, RowsTest,
    ::testing::Values(RowsCase{"SiblingsBySortOrderTiesKeepInputOrder",
                               {sc("b").sort(2), sc("a").sort(1), sc("c").sort(2), sc("d").sort(-1)},
                               Fold::all(),
                               {q("d 0 0"), q("a 0 0"), q("b 0 0"), q("c 0 0")}},
                      RowsCase{"OpenChildrenComeBeforeNextSibling",
                               {sc("w1").sort(1), sc("w2").sort(2), sc("x").in("w1").sort(2),
                                sc("y").in("w1").sort(1), sc("z").in("y")},
                               Fold::all(),
                               {q("w1 0 3 open"), q("y 1 1 open"), q("z 2 0"), q("x 1 0"), q("w2 0 0")}},
                      RowsCase{"ParentMissingFromListMakesTopLevel",
                               {sc("w"), sc("s").in("gone").sort(-5), sc("t").in("w")},
                               Fold::all(),
                               {q("s 0 0"), q("w 0 1 open"), q("t 1 0")}},
                      RowsCase{"EmptyOnlySetShowsTopLevelWithCounts",
                               {sc("w"), sc("a").in("w"), sc("b").in("a"), sc("v")},
                               Fold::only({}),
                               {q("w 0 2"), q("v 0 0")}},
                      RowsCase{"OnlyOpensNamedScenesWithChildren",
                               {sc("w"), sc("a").in("w"), sc("b").in("a"), sc("leaf").in("w")},
                               Fold::only({q("w"), q("leaf")}),
                               {q("w 0 3 open"), q("a 1 1"), q("leaf 1 0")}},
                      RowsCase{"OpenChildUnderClosedParentStaysHidden",
                               {sc("w"), sc("a").in("w"), sc("b").in("a")},
                               Fold::only({q("a")}),
                               {q("w 0 2")}},
                      RowsCase{"ArchivedScenesAreRowsToo",
                               {sc("w"), sc("a").in("w").archived()},
                               Fold::all(),
                               {q("w 0 1 open"), q("a 1 0")}},
                      RowsCase{"CycleWithoutTopLevelHasNoRows",
                               {sc("a").in("b"), sc("b").in("a"), sc("w")},
                               Fold::all(),
                               {q("w 0 0")}},
                      // A list that repeats an id can loop back into a row's own chain; the walk stops there.
                      RowsCase{"RepeatedIdDoesNotLoopForever",
                               {sc("a"), sc("b").in("a"), sc("a").in("b")},
                               Fold::all(),
                               {q("a 0 17 open"), q("b 1 17 open")}},
                      RowsCase{"EmptyList", {}, Fold::all(), kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is limited but the walk goes on: c1 has 19 scenes below it and reports 17, yet the
// last row is still reached at depth 19.
TEST(SceneTreeTest, InsideCountsSeventeenLevelsAndRowsStillGoDeeper) {
    const auto scenes = chain(20);
    const auto rows = SceneTree::rows(scenes, Fold::all());
    // The lines below index up to 19, so a shorter result has to stop the test here.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].inside, 17);
    EXPECT_EQ(rows[2].inside, 17); // c3 has exactly 17 below it
    EXPECT_EQ(rows[3].inside, 16);
    EXPECT_EQ(rows[19].depth, 19);
    EXPECT_FALSE(rows[19].open);
}

TEST(SceneTreeTest, AcceptsQList) {
    const QList<Scene> scenes{sc("w"), sc("a").in("w")};
    EXPECT_EQ(SceneTree::rows(scenes, Fold::only({q("w")})).size(), 2u);
    EXPECT_EQ(SceneTree::ancestors(q("a"), scenes).size(), 1u);
}

// The climb starts at the parent, but the result lists the top first. The scene itself is left
// out, and an unknown id gives an empty result, not an error.
TEST(SceneTreeTest, AncestorsRunFromTopDownToParent) {
    const std::vector<Scene> scenes{sc("w"), sc("a").in("w"), sc("b").in("a"), sc("orphan").in("gone")};
    struct Case {
        const char* id;
        QStringList ancestors;
    };
    const Case cases[] = {
        {"b", {q("w"), q("a")}}, // two levels down
        {"a", {q("w")}},         // directly in the world
        {"w", {}},               // a world has none
        {"orphan", {}},          // its parent is not in the list
        {"missing", {}},         // not in the list at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids(SceneTree::ancestors(q(c.id), scenes)), c.ancestors) << c.id;
    }
}

// The limit cuts at the top: c20 has 19 ancestors, and c1, c2 and c3 are dropped. A result this
// long need not start at the world.
TEST(SceneTreeTest, AncestorsKeepTheNearestSixteen) {
    const auto scenes = chain(20);
    QStringList expected;
    for (int i = 4; i <= 19; ++i) {
        expected.append(QStringLiteral("c%1").arg(i));
    }
    EXPECT_EQ(ids(SceneTree::ancestors(q("c20"), scenes)), expected);
}

// The loop has two records but yields 16 ancestors, so it is the length limit that ends the walk,
// not the first repeat.
TEST(SceneTreeTest, AncestorsStopOnACycleAndUseTheLaterOfTwoRecords) {
    const std::vector<Scene> cycle{sc("a").in("b"), sc("b").in("a")};
    EXPECT_EQ(SceneTree::ancestors(q("a"), cycle).size(), 16u);

    // The later "p" has no parent, so the walk ends there.
    const std::vector<Scene> twice{sc("w"), sc("p").in("w"), sc("s").in("p"), sc("p")};
    EXPECT_EQ(ids(SceneTree::ancestors(q("s"), twice)), QStringList{q("p")});
}

// Sort order decides, so a (1) precedes b (2) although it is listed later. Archived scenes are
// left out here, while rows keeps them.
TEST(SceneTreeTest, ChildrenAreDirectNonArchivedInTreeOrder) {
    const std::vector<Scene> scenes{sc("w"),
                                    sc("b").in("w").sort(2),
                                    sc("old").in("w").archived(),
                                    sc("a").in("w").sort(1),
                                    sc("deep").in("a"),
                                    sc("other").in("v")};
    EXPECT_EQ(ids(SceneTree::children(q("w"), scenes)), (QStringList{q("a"), q("b")}));
    EXPECT_TRUE(SceneTree::children(q("deep"), scenes).empty());
    // Children of an id that is itself not in the list are still found.
    EXPECT_EQ(ids(SceneTree::children(q("v"), scenes)), QStringList{q("other")});
}

// Archived scenes do not stop this walk: b is archived, yet b and c below it are in the set. The
// id itself is included even when no record has it, so a result does not prove that the scene
// exists.
TEST(SceneTreeTest, DescendantsHoldTheIdAndEverythingBelow) {
    const std::vector<Scene> scenes{sc("w"),         sc("a").in("w"), sc("b").in("a").archived(),
                                    sc("c").in("b"), sc("v"),         sc("x").in("v")};
    EXPECT_EQ(SceneTree::descendants(q("w"), scenes), (QSet<QString>{q("w"), q("a"), q("b"), q("c")}));
    EXPECT_EQ(SceneTree::descendants(q("c"), scenes), QSet<QString>{q("c")});
    EXPECT_EQ(SceneTree::descendants(q("missing"), scenes), QSet<QString>{q("missing")});

    const std::vector<Scene> repeated{sc("a"), sc("b").in("a"), sc("a").in("b")};
    EXPECT_EQ(SceneTree::descendants(q("a"), repeated), (QSet<QString>{q("a"), q("b")}));
}

// An archived scene takes its whole branch out of the count: old, x, y and z would give w a height
// of 4, but a and b decide it with 2. The chain has 19 levels below c1, and the answer stops at
// 17.
TEST(SceneTreeTest, HeightCountsNonArchivedLevels) {
    const std::vector<Scene> scenes{
        sc("w"),           sc("a").in("w"), sc("b").in("a"), sc("old").in("w").archived(),
        sc("x").in("old"), sc("y").in("x"), sc("z").in("y")};
    EXPECT_EQ(SceneTree::height(q("w"), scenes), 2);
    EXPECT_EQ(SceneTree::height(q("b"), scenes), 0);
    EXPECT_EQ(SceneTree::height(q("missing"), scenes), 0);
    EXPECT_EQ(SceneTree::height(q("c1"), chain(20)), 17);
}

// The values are 2 less the number of ancestors found in the list: a has one and gets 1, d has
// four and gets -2, with no clamping at zero. The scene named as root is the exception and gets 3;
// the same w without that hint gets 2.
TEST(SceneTreeTest, LevelsLeftCountsDownFromTheWorld) {
    const std::vector<Scene> scenes{sc("w"), sc("a").in("w"), sc("b").in("a"), sc("c").in("b"),
                                    sc("d").in("c")};
    const std::vector<Scene> noWorld{sc("a").in("w")};
    struct Case {
        const char* id;
        const std::vector<Scene>* scenes;
        std::optional<QString> root;
        qint64 left;
    };
    const Case cases[] = {
        {"w", &scenes, q("w"), 3},       // the root itself
        {"w", &scenes, std::nullopt, 2}, // a top-level scene without the root hint
        {"a", &noWorld, q("w"), 2},      // top-level because the world record is missing
        {"a", &scenes, q("w"), 1},       {"b", &scenes, q("w"), 0},
        {"d", &scenes, q("w"), -2}, // deeper than allowed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceneTree::levelsLeft(q(c.id), *c.scenes, c.root), c.left) << c.id;
    }
}

// Own, non-archived scenes are taken from the newest activity down: new (500), b (300), old (100),
// then never. Each gives a key of the form id>parent and opens its ancestors from the top, without
// repeats: new opens w and a, b and old add nothing, never adds w2. The archived scene would lead
// with 900 but is left out.
TEST(SceneTreeTest, RevealRecentOpensPathsOfOwnRecentScenes) {
    const std::vector<Scene> scenes{
        sc("w"),
        sc("a").in("w"),
        sc("old").in("a").mine(100),
        sc("new").in("a").mine(500),
        sc("never").in("w2").mine(), // no activity: counts as 1970
        sc("w2"),
        sc("theirs").in("w2").mine(900).archived(),
        sc("foreign").in("w2"),
        sc("b").in("w").mine(300),
    };
    const auto reveal = SceneTree::revealRecent(scenes, {});
    EXPECT_EQ(reveal.keys, (QStringList{q("new>a"), q("b>w"), q("old>a"), q("never>w2")}));
    EXPECT_EQ(reveal.open, (QStringList{q("w"), q("a"), q("w2")}));

    // Handled placements open nothing but are still reported.
    const auto again = SceneTree::revealRecent(scenes, {q("new>a"), q("old>a"), q("never>w2")});
    EXPECT_EQ(again.keys, reveal.keys);
    EXPECT_EQ(again.open, QStringList{q("w")});

    // A scene that moved has a new key and opens its new path.
    auto moved = scenes;
    // Index 2 is "old". Its key changes from old>a to old>w2, so the handled entry no longer
    // matches.
    moved[2] = sc("old").in("w2").mine(100);
    EXPECT_EQ(SceneTree::revealRecent(moved, {q("new>a"), q("old>a"), q("never>w2"), q("b>w")}).open,
              QStringList{q("w2")});
}

// The key of a top-level scene ends after the > sign, because there is no parent id to add.
TEST(SceneTreeTest, RevealRecentTreatsMissingActivityAsNineteenSeventy) {
    const std::vector<Scene> scenes{sc("w"), sc("none").mine(), sc("early").mine(-10), sc("top").mine()};
    // Equal (absent) times keep input order; a time before 1970 sorts after them.
    EXPECT_EQ(SceneTree::revealRecent(scenes, {}).keys, (QStringList{q("none>"), q("top>"), q("early>")}));
}

} // namespace
} // namespace tarvik::loomwork::testing
