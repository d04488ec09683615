/*
 * Checks how SceneAssetLayerSnapshot::make sorts a page's cells into scenes, jobs, accounts, loose
 * assets and layer sections, and how filtered narrows the result. The helpers build cells and
 * layers with few fields set, so a case differs from the next in just the fields it names. A table
 * covers where a single cell lands; the later tests cover section order, text search and the
 * sharing of records with the store.
 */
#include "scene/page/SceneAssetLayerSnapshot.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::model::Asset;
using tarvik::model::SceneLayerInfo;
using tarvik::scene::SceneAssetLayerSnapshot;

namespace {

// The name repeats the id, so a search in the filter test can also hit a cell through its id text.
// With just an id the cell has no group, type or layer and lands among the loose assets.
Asset cell(const char* id, std::optional<QString> group = std::nullopt,
           std::optional<QString> type = std::nullopt, std::optional<QString> layer = std::nullopt,
           bool infrastructure = false) {
    Asset a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.group = std::move(group);
    a.type = std::move(type);
    a.layerId = std::move(layer);
    if (infrastructure)
        a.isInfrastructure = true;
    return a;
}

// The slug fills both the second and the third field; sections with equal order are then sorted by
// it.
SceneLayerInfo layer(const char* id, const char* slug, qint64 order,
                     SceneLayerInfo::Kind kind = SceneLayerInfo::Kind::public_) {
    return {QString::fromUtf8(id), QString::fromUtf8(slug), QString::fromUtf8(slug), QString(), kind, order};
}

// Keeps the snapshot's order, so comparing with an Ids list checks sequence as well as membership.
std::vector<QString> ids(const SceneAssetLayerSnapshot::Cells& cells) {
    std::vector<QString> out;
    for (const auto& c : cells)
        out.push_back(c->id);
    return out;
}

using Ids = std::vector<QString>;

// Where one cell lands, and whether it counts as the scene's own content.
struct Placement {
    const char* name;
    Asset cell;
    const char* list; // "scenes", "jobs", "assets", "accounts", "layer" or "" (left out)
    bool real;
};

class SnapshotPlacement : public ::testing::TestWithParam<Placement> {};

// All five lists are sized in every case, so a cell that lands in two places fails as surely as
// one in the wrong place. An empty list name matches none of them and expects five zeros.
TEST_P(SnapshotPlacement, PutsTheCellInItsGroup) {
    const auto& p = GetParam();
    const auto s = SceneAssetLayerSnapshot::make({p.cell}, {layer("L1", "team", 0)});
    const QString list = QString::fromUtf8(p.list);
    EXPECT_EQ(s.scenes.size(), list == u"scenes"_s ? 1u : 0u);
    EXPECT_EQ(s.jobs.size(), list == u"jobs"_s ? 1u : 0u);
    EXPECT_EQ(s.assets.size(), list == u"assets"_s ? 1u : 0u);
    EXPECT_EQ(s.accounts.size(), list == u"accounts"_s ? 1u : 0u);
    EXPECT_EQ(s.layerSections.size(), list == u"layer"_s ? 1u : 0u);
    EXPECT_EQ(s.hasRealSceneAssets, p.real);
}

// The group is looked at before the type: an onboarding cell is left out when it has no group, yet
// goes to jobs when its group is Jobs. Being infrastructure stops an account from counting as real
// content, but not a scene. L9 is not among the layers passed in, so that cell falls back to
// assets instead of vanishing.
INSTANTIATE_TEST_SUITE_P(
    Cells, SnapshotPlacement,
    ::testing::Values(
        Placement{"plain", cell("a"), "assets", true},
        Placement{"jobCard", cell("a", u"Jobs"_s), "jobs", false},
        Placement{"onboardingWithoutGroup", cell("a", std::nullopt, u"tarvik/onboarding"_s), "", false},
        Placement{"onboardingJob", cell("a", u"Jobs"_s, u"tarvik/onboarding"_s), "jobs", false},
        Placement{"builderAccount", cell("a", u"Accounts"_s, u"tarvik/builder"_s), "accounts", false},
        Placement{"infrastructureScene", cell("a", u"Scenes"_s, std::nullopt, std::nullopt, true), "scenes",
                  true},
        Placement{"infrastructureAccount", cell("a", u"Accounts"_s, std::nullopt, std::nullopt, true),
                  "accounts", false},
        Placement{"ordinaryAccount", cell("a", u"Accounts"_s), "accounts", true},
        Placement{"knownLayer", cell("a", std::nullopt, std::nullopt, u"L1"_s), "layer", true},
        Placement{"unknownLayer", cell("a", std::nullopt, std::nullopt, u"L9"_s), "assets", true},
        Placement{"groupCaseMatters", cell("a", u"scenes"_s), "assets", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A layer without cells yields no section, so it does not make the snapshot non-empty.
TEST(SceneAssetLayerSnapshot, EmptySceneHasNothing) {
    const auto s = SceneAssetLayerSnapshot::make({}, {layer("L1", "a", 0)});
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(s.hasRealSceneAssets);
}

// C has order 0 and comes first; A and B tie at 1, so "alpha" goes before "beta". The unused layer
// would lead with order 0 and slug "aaa" if layers without cells were kept.
TEST(SceneAssetLayerSnapshot, SectionsFollowSortOrderThenSlugAndKeepCellOrder) {
    const auto s = SceneAssetLayerSnapshot::make(
        {cell("c1", std::nullopt, std::nullopt, u"B"_s), cell("c2", std::nullopt, std::nullopt, u"A"_s),
         cell("c3", std::nullopt, std::nullopt, u"B"_s), cell("c4", std::nullopt, std::nullopt, u"C"_s)},
        {layer("C", "zeta", 0), layer("B", "beta", 1), layer("A", "alpha", 1), layer("unused", "aaa", 0)});
    ASSERT_EQ(s.layerSections.size(), 3u);
    EXPECT_EQ(s.layerSections[0].layer.id, u"C"_s);
    EXPECT_EQ(s.layerSections[1].layer.id, u"A"_s);
    EXPECT_EQ(s.layerSections[2].layer.id, u"B"_s);
    EXPECT_EQ(ids(s.layerSections[2].assets), (Ids{u"c1"_s, u"c3"_s}));
}

TEST(SceneAssetLayerSnapshot, FilterMatchesNameDescriptionAndTypeIgnoringCase) {
    auto a = cell("a", std::nullopt, u"github/repository"_s);
    auto b = cell("b");
    b.description = u"Weekly Plan"_s;
    auto c = cell("c", std::nullopt, std::nullopt, u"L1"_s);
    c.name = u"Notes"_s;
    const auto s = SceneAssetLayerSnapshot::make({a, b, c}, {layer("L1", "team", 0)});

    // The query is trimmed and its case ignored; "github" occurs in the type of a, not in its
    // name.
    EXPECT_EQ(ids(s.filtered(u"  GitHub "_s).assets), (Ids{u"a"_s}));
    EXPECT_EQ(ids(s.filtered(u"plan"_s).assets), (Ids{u"b"_s}));
    EXPECT_TRUE(s.filtered(u"plan"_s).layerSections.empty()); // a section left empty goes
    EXPECT_EQ(s.filtered(u"notes"_s).layerSections.size(), 1u);

    // A query of nothing but whitespace trims to nothing and leaves the snapshot whole.
    const auto blank = s.filtered(u" \n "_s);
    EXPECT_EQ(ids(blank.assets), ids(s.assets));
    EXPECT_EQ(blank.layerSections.size(), 1u);
    const auto none = s.filtered(u"nothing like it"_s);
    EXPECT_TRUE(none.isEmpty());
    // The flag describes the scene before filtering, so a search without matches can be told from
    // a scene without content.
    EXPECT_TRUE(none.hasRealSceneAssets);
}

// Cells equal to the store's records of them share those records; a cell the page holds otherwise
// (changed at once by an action, or one the store does not hold) is a record of its own.
TEST(SceneAssetLayerSnapshot, CellsEqualToTheStoresShareItsRecords) {
    tarvik::store::CellMap held;
    held.insert(u"same"_s, cell("same"));
    held.insert(u"changed"_s, cell("changed"));
    auto changed = cell("changed");
    changed.name = u"Renamed here"_s;
    const std::vector<Asset> page{cell("same"), changed, cell("new")};

    const auto s = SceneAssetLayerSnapshot::make(page, {}, &held);
    ASSERT_EQ(ids(s.assets), (Ids{u"same"_s, u"changed"_s, u"new"_s}));
    // Addresses are compared here, since a copy with equal content would pass a comparison by
    // value.
    EXPECT_EQ(s.assets[0].get(), &*held.value(u"same"_s));
    EXPECT_NE(s.assets[1].get(), &*held.value(u"changed"_s));
    EXPECT_EQ(s.assets[1]->name, u"Renamed here"_s);
    EXPECT_EQ(*s.assets[2], page[2]);
    // Without the store's map, even an equal cell gets a record of its own.
    EXPECT_NE(SceneAssetLayerSnapshot::make(page, {}).assets[0].get(), &*held.value(u"same"_s));
}

} // namespace
