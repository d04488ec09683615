// The page's sections following cells that came, went or changed: the same sections, cells and
// grids as sections made from the new list, each section that stays keeping its model.
#include "scene/page/SceneSectionsModel.h"

#include "scene/grid/AssetGridSectionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::model::Asset;
using tarvik::model::SceneLayerInfo;
using tarvik::scene::SceneAssetLayerSnapshot;
using tarvik::scene::SceneSectionsModel;

namespace {

// The name equals the id, so a difference in cellNames points at a rename or a misplaced cell.
// With neither group nor layer the cell belongs to the section "cells".
Asset cell(const char* id, std::optional<QString> group = std::nullopt,
           std::optional<QString> layer = std::nullopt) {
    Asset a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.group = std::move(group);
    a.layerId = std::move(layer);
    return a;
}

// Takes the layer's id, not the second field of its SceneLayerInfo: "pub" here, where that field
// is "team".
Asset onLayer(const char* id, const char* layer) {
    return cell(id, std::nullopt, QString::fromUtf8(layer));
}

// Same id, different content: the smallest change that is neither a coming nor a going.
Asset renamed(Asset a) {
    a.name += u" (renamed)"_s;
    return a;
}

const std::vector<SceneLayerInfo> kLayers{
    {u"pub"_s, u"team"_s, u"Team"_s, u"shared"_s, SceneLayerInfo::Kind::public_, 0},
    {u"mine"_s, u"mine"_s, u"Mine"_s, u"yours"_s, SceneLayerInfo::Kind::personal, 1},
};

// What differs between two of the page's lists, by id.
std::vector<SceneSectionsModel::CellChange> changesBetween(const std::vector<Asset>& before,
                                                           const std::vector<Asset>& after) {
    // The entries point into the two lists, so both must outlive the result. A pair with both
    // pointers is a changed cell, a null second one a cell that went, a null first one a cell that
    // came. A cell that merely stands elsewhere in the list is not reported.
    std::vector<SceneSectionsModel::CellChange> out;
    // The list is taken by reference because the returned pointer leads into it; a copy would
    // leave the pointer dangling.
    const auto find = [](const std::vector<Asset>& list, const QString& id) -> const Asset* {
        const auto at = std::find_if(list.begin(), list.end(), [&](const Asset& a) { return a.id == id; });
        return at == list.end() ? nullptr : &*at;
    };
    for (const Asset& was : before) {
        const Asset* now = find(after, was.id);
        // Compares whole assets, so a new group or layer counts as a change just as a new name
        // does.
        if (!now || !(*now == was))
            out.push_back({&was, now});
    }
    for (const Asset& now : after)
        if (!find(before, now.id))
            out.push_back({nullptr, &now});
    return out;
}

QStringList keys(const SceneSectionsModel& model) {
    QStringList out;
    for (const auto& s : model.rows())
        out.append(s.key);
    return out;
}

struct Case {
    const char* what;
    std::vector<Asset> before;
    std::vector<Asset> after; // the page's list after: the cells that stay in their order, new ones last
    bool loading = false;
};

class SectionChanges : public ::testing::TestWithParam<Case> {};

// Builds one model from the old list and changes it, builds a second straight from the new list,
// and expects no difference. The second model is the measure, so a case needs no expected rows of
// its own.
TEST_P(SectionChanges, AreShownLikeSectionsMadeFromTheNewList) {
    const Case& c = GetParam();
    SceneSectionsModel changed;
    changed.setSections(
        SceneSectionsModel::sectionsFor(SceneAssetLayerSnapshot::make(c.before, kLayers), c.loading));
    // Remembers the model behind each key before the change, to be compared by address at the end.
    QHash<QString, tarvik::scene::grid::AssetGridSectionModel*> modelsBefore;
    for (const auto& s : changed.rows())
        modelsBefore.insert(s.key, changed.sectionModel(s.key));
    // Attached after the first setSections, so it judges the row signals of changeCells alone. In
    // Fatal mode a signal that does not fit the rows aborts the run.
    QAbstractItemModelTester tester(&changed, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Also set up after the first fill, whose own reset would otherwise be counted.
    QSignalSpy resets(&changed, &QAbstractItemModel::modelReset);

    ASSERT_TRUE(changed.changeCells(c.after, changesBetween(c.before, c.after), kLayers, c.loading));

    SceneSectionsModel made;
    made.setSections(
        SceneSectionsModel::sectionsFor(SceneAssetLayerSnapshot::make(c.after, kLayers), c.loading));
    // Must hold before the loop, which uses one row number for both models.
    ASSERT_EQ(keys(changed), keys(made));
    for (std::size_t row = 0; row < made.rows().size(); ++row) {
        const auto& want = made.rows()[row];
        const auto& got = changed.rows()[row];
        SCOPED_TRACE(want.key.toStdString());
        EXPECT_EQ(got.title, want.title);
        EXPECT_EQ(got.isLoading, want.isLoading);
        EXPECT_EQ(got.cellIds, want.cellIds);
        EXPECT_EQ(got.cellNames, want.cellNames);
        auto* model = changed.sectionModel(want.key);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->assets(), made.sectionModel(want.key)->assets());
        EXPECT_EQ(model->grid()->ids(), made.sectionModel(want.key)->grid()->ids());
        EXPECT_EQ(model->sectionTitle(), want.title);
        // A section that is new after the change has no earlier model to compare with and is
        // skipped.
        if (const auto kept = modelsBefore.constFind(want.key); kept != modelsBefore.cend()) {
            EXPECT_EQ(model, *kept) << "a section that stays keeps its model";
        }
    }
    // Catches a model left behind for a section whose row is gone.
    EXPECT_EQ(changed.sectionModels().size(), made.rows().size());
    // The right result reached by a reset would not do: the change has to be told row by row.
    EXPECT_EQ(resets.count(), 0);
}

// The cases aim at where a cell goes in. For "a cell onto a layer, between its cells in the page's
// order", b must land at index 1 between p1 and p2, not at the end. For "a cell into the jobs",
// the new section must come at row 1, between the scenes and the cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionChanges,
    ::testing::Values(
        Case{"a cell came", {cell("a"), cell("b")}, {cell("a"), cell("b"), cell("c")}},
        Case{"a cell went", {cell("a"), cell("b"), cell("c")}, {cell("a"), cell("c")}},
        Case{"a cell changed", {cell("a"), cell("b")}, {cell("a"), renamed(cell("b"))}},
        Case{"the last cell of a layer went", {cell("a"), onLayer("p", "pub")}, {cell("a")}},
        Case{"a cell onto a public layer no cell was on",
             {cell("a"), cell("b")},
             {cell("a"), onLayer("b", "pub")}},
        Case{"a cell onto the personal layer", {cell("a"), cell("b")}, {cell("a"), onLayer("b", "mine")}},
        Case{"a cell into the jobs, between the scenes and the cells",
             {cell("child", u"Scenes"_s), cell("a"), cell("b")},
             {cell("child", u"Scenes"_s), cell("a"), cell("b", u"Jobs"_s)}},
        Case{"a cell onto a layer, between its cells in the page's order",
             {onLayer("p1", "pub"), cell("a"), cell("b"), onLayer("p2", "pub")},
             {onLayer("p1", "pub"), cell("a"), onLayer("b", "pub"), onLayer("p2", "pub")}},
        Case{"a cell off its layer, before the cells it then comes before",
             {onLayer("p", "pub"), cell("a"), cell("b")},
             {cell("p"), cell("a"), cell("b")}},
        Case{"a set-up cell came",
             {cell("a")},
             {cell("a"),
              [] {
                  // Made in a lambda because cell() has no parameter for this flag.
                  auto setup = cell("setup");
                  setup.isInfrastructure = true;
                  return setup;
              }()}},
        Case{"the last cell went while the page loads",
             {cell("a"), cell("j", u"Jobs"_s)},
             {cell("j", u"Jobs"_s)},
             true},
        Case{"the last cell went", {cell("a")}, {}},
        Case{"cells came into sections that had none",
             {cell("a")},
             {cell("a"), cell("acct", u"Accounts"_s), onLayer("m", "mine"), cell("child", u"Scenes"_s)}},
        Case{"one of each at once",
             {cell("a"), cell("b"), onLayer("p", "pub"), cell("c")},
             {renamed(cell("a")), cell("b", u"Jobs"_s), cell("c"), onLayer("d", "pub")}}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "a cell came" becomes
        // "a_cell_came". The names must also stay distinct after this replacement.
        std::string name;
        // The cast matters because std::isalnum is undefined for a negative char.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(SectionChanges, ACellTheSectionsDoNotHoldChangesNothing) {
    const std::vector<Asset> before{cell("a"), cell("b")};
    SceneSectionsModel sections;
    sections.setSections(
        SceneSectionsModel::sectionsFor(SceneAssetLayerSnapshot::make(before, kLayers), false));
    QSignalSpy told(&sections, &QAbstractItemModel::dataChanged);
    const Asset stranger = cell("x");
    // The sections hold "a" among the plain cells, but the change below describes it as a cell of
    // the public layer that went, a place where they do not have it.
    const Asset moved = onLayer("a", "pub");
    const std::vector<Asset> after{moved, cell("b")};
    // One change misplaces a known cell and the other names an unknown one. The answer is false,
    // and the checks below make sure that nothing was applied halfway.
    EXPECT_FALSE(sections.changeCells(after, {{&moved, nullptr}, {&stranger, &stranger}}, kLayers, false));
    EXPECT_EQ(keys(sections), QStringList{u"cells"_s});
    EXPECT_EQ(sections.sectionModel(u"cells"_s)->assets(), before);
    EXPECT_EQ(told.count(), 0);
}

} // namespace
