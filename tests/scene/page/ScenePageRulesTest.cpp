/*
 * Pins down the pure rules behind a scene page: merging cell lists, anchors, item actions, side
 * lists, note saving and layer drops. Small builders turn short text such as "B:1" into cells, and
 * a matching printer turns results back into text, so that each expectation reads as a plain list.
 * The merge of the whole list is checked against literal results first; the two cheaper merges,
 * one from changed cells and one in place, are then compared with it on the same input. A change
 * to the whole merge therefore moves the expectation of the other two as well.
 */
#include "scene/page/ScenePageRules.h"

#include "model/assets/WidgetData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::scene::rules;
using tarvik::model::AnchorRef;
using tarvik::model::Asset;

namespace {

// An empty name falls back to the id, which is what lets the printer below leave the name out for
// a cell nobody renamed.
Asset cell(const QString& id, const QString& name = {}) {
    Asset a;
    a.id = id;
    a.name = name.isEmpty() ? id : name;
    return a;
}

// "B:1" is the cell B with the name 1: enough to tell the incoming value from the shown one.
std::vector<Asset> cells(std::initializer_list<const char*> entries) {
    std::vector<Asset> out;
    for (const char* entry : entries) {
        // Splits on every colon and reads just the first two parts, so neither an id nor a name in
        // these tests can hold a colon. Without a colon, the id stands in for the name.
        const auto parts = QString::fromUtf8(entry).split(u':');
        out.push_back(cell(parts[0], parts.value(1, parts[0])));
    }
    return out;
}

// Compares cells by id and name alone: a difference in any other field of two assets does not show
// in a test that goes through this text.
QStringList describe(const std::vector<Asset>& list) {
    QStringList out;
    for (const auto& a : list)
        out << (a.id == a.name ? a.id : a.id + u':' + a.name);
    return out;
}

struct MergeCase {
    const char* name;
    std::vector<Asset> current;
    std::vector<Asset> incoming;
    QStringList expected;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, KeepsPageOrderAndFreshValues) {
    const auto& c = GetParam();
    EXPECT_EQ(describe(mergeEnrichedAssets(c.current, c.incoming)), c.expected);
}

// In the first case the page shows B, A, C and the store sends A:new, D, B:new. B and A keep their
// page places but take the incoming names, C goes because it did not come in, and D is appended.
// The generator at the end makes each name part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Merge,
    ::testing::Values(MergeCase{"pageOrderThenNew",
                                cells({"B", "A", "C"}),
                                cells({"A:new", "D", "B:new"}),
                                {u"B:new"_s, u"A:new"_s, u"D"_s}},
                      MergeCase{"repeatedIncomingKeepsFirstPlaceLastValue",
                                {},
                                cells({"A:first", "B", "A:second"}),
                                {u"A:second"_s, u"B"_s}},
                      MergeCase{"repeatedShownOnce", cells({"A", "A"}), cells({"A"}), {u"A"_s}},
                      MergeCase{"emptyIncoming", cells({"A"}), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The store's cells of one scene, each its own shared record.
tarvik::store::CellMap storeMap(std::initializer_list<const char*> entries) {
    tarvik::store::CellMap map;
    for (const Asset& a : cells(entries))
        map.insert(a.id, tarvik::store::Cell(a));
    return map;
}

// The values come in the map's own iteration order, which decides where the whole merge puts cells
// that the page does not show yet.
std::vector<Asset> valuesOf(const tarvik::store::CellMap& map) {
    std::vector<Asset> out;
    for (const auto& c : map)
        out.push_back(*c);
    return out;
}

// Each case edits a copy of the store's map, takes the difference between the two maps and applies
// it to the page's list. The result must match the whole merge of the edited map, order included.
TEST(ChangedCells, MergeLikeTheWholeListFromTheCellsThatDiffer) {
    struct Case {
        const char* what;
        std::function<void(tarvik::store::CellMap&)> edit; // the store's next map, from the last one
        QStringList expected;                              // nothing: the merge of the whole list
        bool sameOnDisk;
    };
    const std::vector<Case> cases{
        {"nothing", [](auto&) {}, {u"c"_s, u"a"_s, u"b"_s}, true},
        {"an equal record made anew",
         [](auto& m) { m.insert(u"b"_s, tarvik::store::Cell(cell(u"b"_s))); },
         {u"c"_s, u"a"_s, u"b"_s},
         true},
        {"a renamed cell",
         [](auto& m) { m.insert(u"a"_s, tarvik::store::Cell(cell(u"a"_s, u"A2"_s))); },
         {u"c"_s, u"a:A2"_s, u"b"_s},
         false},
        {"a cell gone", [](auto& m) { m.remove(u"a"_s); }, {u"c"_s, u"b"_s}, false},
        {"a cell new",
         [](auto& m) { m.insert(u"d"_s, tarvik::store::Cell(cell(u"d"_s))); },
         {u"c"_s, u"a"_s, u"b"_s, u"d"_s},
         false},
        {"one renamed, one gone, two new",
         [](auto& m) {
             // With two new cells at once, the order in which d and e are appended matters too. No
             // literal list is given here, so the whole merge alone sets that order.
             m.insert(u"c"_s, tarvik::store::Cell(cell(u"c"_s, u"C2"_s)));
             m.remove(u"b"_s);
             m.insert(u"d"_s, tarvik::store::Cell(cell(u"d"_s)));
             m.insert(u"e"_s, tarvik::store::Cell(cell(u"e"_s)));
         },
         {},
         false},
        {"a cell gone and another new",
         [](auto& m) {
             // One cell out and one in leaves the count at three, so comparing sizes would miss
             // this change.
             m.remove(u"b"_s);
             m.insert(u"d"_s, tarvik::store::Cell(cell(u"d"_s)));
         },
         {u"c"_s, u"a"_s, u"d"_s},
         false},
    };
    const auto before = storeMap({"a", "b", "c"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The page's list as merged from `before`, in an order of its own.
        const auto page = cells({"c", "a", "b"});
        // The edit works on a copy and puts in new records instead of writing into old ones, so
        // the earlier map stays intact for the comparison.
        auto next = before;
        c.edit(next);
        auto list = page;
        const auto changes = cellChanges(before, next);
        // With no changes the apply step is skipped and the list stays as the page had it, which
        // counts as the same on disk. Otherwise the answer comes from the apply step.
        const bool same = changes.empty() || applyCellChanges(list, changes);
        EXPECT_EQ(describe(list), describe(mergeEnrichedAssets(page, valuesOf(next))));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(describe(list), c.expected);
        }
        EXPECT_EQ(same, c.sameOnDisk);
        // The record made anew with equal content must yield no changes, so the difference has to
        // look at values and not at which record holds them.
        EXPECT_EQ(changes.empty(), c.sameOnDisk);
    }
}

// The merge in place must give what the whole merge gives, in the page's own order, and say what
// it says of the disk copy; a list none of whose cells differ stays the one shared.
TEST(MergeSameCells, GivesTheWholeMergeOrNothing) {
    struct Case {
        const char* what;
        std::vector<Asset> page;
        tarvik::store::CellMap store;
        bool merges;
    };
    // Equal counts are not enough to merge in place: a page of a, a and a store of a, b both hold
    // two cells, yet the merge must decline, as it must for a, d against a, b.
    const std::vector<Case> cases{
        {"the same cells in another order", cells({"c", "a", "b"}), storeMap({"a", "b", "c"}), true},
        {"a value that differs", cells({"b:old", "a"}), storeMap({"a", "b"}), true},
        {"a cell the store has no more", cells({"a", "b"}), storeMap({"a"}), false},
        {"a cell new in the store", cells({"a"}), storeMap({"a", "b"}), false},
        {"a cell shown twice, as many as the store holds", cells({"a", "a"}), storeMap({"a", "b"}), false},
        {"a cell shown twice", cells({"a", "a"}), storeMap({"a"}), false},
        {"another cell", cells({"a", "d"}), storeMap({"a", "b"}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tarvik::store::SharedValue<std::vector<Asset>> list(c.page);
        // A second handle on the same list. It shows later whether the merge wrote to a list of
        // its own or left the shared one alone.
        const auto shared = list;
        // The result has two levels: no value means the merge declined, while a value tells
        // whether the merged list equals the disk copy.
        const auto same = mergeSameCells(list, c.store);
        ASSERT_EQ(same.has_value(), c.merges);
        if (!same) {
            EXPECT_TRUE(list.sharesWith(shared)); // nothing changed
            continue;
        }
        const auto whole = mergeEnrichedAssets(c.page, valuesOf(c.store));
        EXPECT_EQ(describe(*list), describe(whole));
        EXPECT_EQ(*same, sameOnDisk(whole, c.page));
        // Sharing ends exactly when the text of the list changes. The reordered store leaves c, a,
        // b as it was and still shared; b:old becomes b, so that list has to part from the copy.
        EXPECT_EQ(list.sharesWith(shared), describe(whole) == describe(c.page));
        EXPECT_EQ(describe(*shared), describe(c.page)); // the copy shared before keeps its values
    }
}

TEST(UpsertEnrichedAsset, ReplacesFirstDropsCopiesOrAppends) {
    // A stands at the second and fourth place. The new value takes the second, the fourth is
    // dropped, and X and Y do not move.
    auto list = cells({"X", "A", "Y", "A"});
    upsertEnrichedAsset(list, cell(u"A"_s, u"new"_s));
    EXPECT_EQ(describe(list), (QStringList{u"X"_s, u"A:new"_s, u"Y"_s}));
    auto single = cells({"X"});
    upsertEnrichedAsset(single, cell(u"A"_s, u"new"_s));
    EXPECT_EQ(describe(single), (QStringList{u"X"_s, u"A:new"_s}));
}

TEST(PlaceholderScene, LoadingUnderTheCurrentWorld) {
    tarvik::model::TKScene world;
    world.id = u"w1"_s;
    const auto held = placeholderScene(u"s1"_s, world, tarvik::model::TKDate(5));
    EXPECT_EQ(held.name, u"Loading\u2026"_s);
    EXPECT_EQ(held.iconName, u"cube"_s);
    EXPECT_EQ(held.parentId, u"w1"_s);
    EXPECT_EQ(held.worldId(), u"w1"_s);
    const auto none = placeholderScene(u"s1"_s, std::nullopt, tarvik::model::TKDate(5));
    ASSERT_TRUE(none.parentId.has_value()); // present and empty: the world id is the empty text
    EXPECT_EQ(none.worldId(), QString());
}

// An anchor without a name prints as a dash, so it can be told from one whose name is present but
// empty.
QStringList names(const std::vector<AnchorRef>& anchors) {
    QStringList out;
    for (const auto& a : anchors)
        out << a.assetId + u'=' + a.name.value_or(u"-"_s);
    return out;
}

// The steps build on each other, since one list is carried through all of them.
TEST(Anchors, TogglingReletters) {
    std::vector<AnchorRef> anchors;
    toggleAssetAnchor(anchors, u"c1"_s);
    toggleItemAnchor(anchors, u"c2"_s, u"item[7]"_s, std::nullopt);
    toggleAssetAnchor(anchors, u"c3"_s);
    EXPECT_EQ(names(anchors), (QStringList{u"c1=A"_s, u"c2=B"_s, u"c3=C"_s}));

    anchors[2].name = u"Invoice"_s;      // a name of the user's stays
    // Removing c1 moves c2 up from B to A, as letters follow position. Invoice is not a letter
    // label and is left alone.
    toggleAssetAnchor(anchors, u"c1"_s); // off again
    EXPECT_EQ(names(anchors), (QStringList{u"c2=A"_s, u"c3=Invoice"_s}));
    toggleItemAnchor(anchors, u"c2"_s, u"item[7]"_s, std::nullopt); // the same item: removed
    EXPECT_EQ(names(anchors), (QStringList{u"c3=Invoice"_s}));

    anchors.push_back({u"c4"_s, std::nullopt, std::nullopt, QString()}); // an empty name stays empty
    relabelAnchors(anchors);
    EXPECT_EQ(anchors[1].name, QString());
}

TEST(Anchors, ItemLabelsByForm) {
    const std::vector<AnchorRef> anchors{
        {u"c1"_s, u"row[7]"_s, std::nullopt, std::nullopt},
        {u"c2"_s, u"item[x]"_s, std::nullopt, u"Invoice"_s},
        {u"c3"_s, u"cell[9]"_s, std::nullopt, std::nullopt},
        {u"c4"_s, std::nullopt, std::nullopt, std::nullopt},
        {u"c5"_s, u"item[a]b]"_s, std::nullopt, std::nullopt},
        {u"c1"_s, u"item[7]"_s, std::nullopt, u"Later"_s},
    };
    // Keys join the cell id and the text inside the brackets. The cell[9] anchor and the one
    // without an item add no key, which leaves three.
    const auto labels = annotatedItemLabels(anchors);
    EXPECT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.value(u"c1:7"_s), u"Later"_s); // the later anchor of the same key wins
    EXPECT_EQ(labels.value(u"c2:x"_s), u"Invoice"_s);
    // The item text runs to the last bracket, giving a]b. The unnamed anchor is labelled by its
    // place in the whole list, skipped anchors included: fifth place, so E.
    EXPECT_EQ(labels.value(u"c5:a]b"_s), u"E"_s);
}

TEST(ActionRules, ItemTypesIdsAndEditActions) {
    EXPECT_EQ(childItemType(u"github/repository"_s), u"github/pull_request"_s);
    EXPECT_EQ(childItemType(u"google_calendar/account"_s), u"google_calendar/event"_s);
    // A type with no child type of its own comes back unchanged.
    EXPECT_EQ(childItemType(u"tarvik/note"_s), u"tarvik/note"_s);
    // Without a given id, one is made from the name, in lower case and with a hyphen for the
    // space; a given id wins.
    EXPECT_EQ(itemExternalId(u"New Item"_s, std::nullopt), u"new-item"_s);
    EXPECT_EQ(itemExternalId(u"New Item"_s, u"x1"_s), u"x1"_s);

    const auto action = [](const char* id, const char* name) {
        return tarvik::model::ListWidgetItemAction{
            QString::fromUtf8(id), QString::fromUtf8(name), {}, {}, {}};
    };
    // Either the id or the label is enough, after trimming and without regard to case. The match
    // is on the whole word, so "editor" and "Edit it" do not count.
    EXPECT_TRUE(isCrudEditAction(action(" Edit ", "Change")));
    EXPECT_TRUE(isCrudEditAction(action("crud_edit", "x")));
    EXPECT_TRUE(isCrudEditAction(action("open", " EDIT\n")));
    EXPECT_FALSE(isCrudEditAction(action("editor", "Edit it")));
}

TEST(SideLists, FeaturedProvidersOrderAndCut) {
    const auto providers = [](std::initializer_list<const char*> list) {
        std::vector<tarvik::api::Provider> out;
        int n = 0;
        for (const char* id : list) {
            tarvik::api::Provider p;
            p.id = QString::fromUtf8(id);
            // The name records the position in the input, which is what tells two providers with
            // the same id apart further down.
            p.name = QString::number(n++);
            out.push_back(p);
        }
        return out;
    };
    const auto idsOf = [](const std::vector<tarvik::api::Provider>& list) {
        QStringList out;
        for (const auto& p : list)
            out << p.id;
        return out;
    };
    // github and slack move to the front in a fixed order, whatever their order in the input, and
    // render follows.
    EXPECT_EQ(idsOf(featuredProviders(providers({"slack", "render", "github"}))),
              (QStringList{u"github"_s, u"slack"_s, u"render"_s}));
    // Eight providers without a featured one keep their input order and are cut to six.
    EXPECT_EQ(idsOf(featuredProviders(providers({"a", "b", "c", "d", "e", "f", "g", "h"}))),
              (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}));
    const auto twice = featuredProviders(providers({"github", "github"}));
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].name, u"0"_s);
}

TEST(SideLists, SuggestionsUniqueByLabelAndPrompt) {
    using S = tarvik::api::SceneWelcomeSuggestion;
    // Both label and prompt have to match for a suggestion to be dropped: the third shares its
    // prompt with the first but stays because its label differs.
    const auto unique = uniqueSuggestions({S{u"a"_s, u"p"_s}, S{u"a"_s, u"p"_s}, S{u"b"_s, u"p"_s}});
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[1].label, u"b"_s);
}

struct HeadingCase {
    const char* text;
    std::optional<QString> title;
};

class Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Heading, FirstNonBlankLineDecides) {
    EXPECT_EQ(noteHeadingTitle(QString::fromUtf8(GetParam().text)), GetParam().title);
}

// Blank lines are skipped, and the first line with text settles it: a heading further down is
// ignored. One hash with text after it is needed, so a second-level heading or a bare hash gives
// no title. Space around the line is trimmed.
INSTANTIATE_TEST_SUITE_P(Texts, Heading,
                         ::testing::Values(HeadingCase{"\n  \n# Weekly plan  \nbody", u"Weekly plan"_s},
                                           HeadingCase{"intro\n# Later", std::nullopt},
                                           HeadingCase{"## Second level", std::nullopt},
                                           HeadingCase{"#   \nx", std::nullopt},
                                           HeadingCase{"", std::nullopt},
                                           HeadingCase{"\t# Tabbed", u"Tabbed"_s}));

TEST(SavedNote, WordCounts) {
    EXPECT_EQ(wordCount(u"one two three\n\nfour five"_s), 5);
    EXPECT_EQ(wordCount(u"  \n \t"_s), 0);
}

TEST(SavedNote, UpdatesFirstCellFieldsPayloadAndName) {
    // Two cells share the id n1, so the test can show that the update stops at the first.
    auto list = cells({"n1", "n1", "other"});
    tarvik::model::DocumentWidgetData doc;
    doc.title = u"Old"_s;
    doc.subtitle = u"kept"_s;
    list[0].widgetData = tarvik::model::WidgetData(doc);

    ASSERT_TRUE(applySavedNoteContent(list, u"n1"_s, u"# Weekly plan\nthree more words"_s));
    EXPECT_EQ(list[0].name, u"Weekly plan"_s);
    EXPECT_EQ(list[1].name, u"n1"_s); // only the first copy
    ASSERT_TRUE(list[0].fields);
    EXPECT_EQ(list[0].fields->find(u"content"_s)->textValue(), u"# Weekly plan\nthree more words"_s);
    const auto* updated = list[0].widgetData->as<tarvik::model::DocumentWidgetData>();
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->title, u"Weekly plan"_s);
    EXPECT_EQ(updated->subtitle, u"kept"_s);
    // The hash counts as a word: #, Weekly, plan, three, more, words make six.
    EXPECT_EQ(updated->wordCount, 6);

    // Text without a heading resets the cell's name to Untitled, but the title in the payload
    // keeps its last value.
    ASSERT_TRUE(applySavedNoteContent(list, u"n1"_s, u"plain start"_s));
    EXPECT_EQ(list[0].name, u"Untitled"_s);
    EXPECT_EQ(list[0].widgetData->as<tarvik::model::DocumentWidgetData>()->title, u"Weekly plan"_s);

    ASSERT_TRUE(applySavedNoteContent(list, u"other"_s, u"# T"_s)); // no payload: fields and name only
    EXPECT_EQ(list[2].name, u"T"_s);
    EXPECT_FALSE(list[2].widgetData);
    EXPECT_FALSE(applySavedNoteContent(list, u"missing"_s, u"x"_s));
}

} // namespace

namespace {

// The target is the layer's second value, such as "mine", while cells refer to the layer by its
// first, "L-mine". No target means a drop on the cells themselves, outside any layer.
struct DropCase {
    const char* name;
    const char* cell;
    std::optional<QString> target;
    bool moves;
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, MovesOnlyWhenTheLayerChanges) {
    using tarvik::model::SceneLayerInfo;
    auto mine = cell(u"mine-cell"_s);
    mine.layerId = u"L-mine"_s;
    auto team = cell(u"team-cell"_s);
    team.layerId = u"L-team"_s;
    // The plain cell carries no layer id, so it stands for a cell outside both layers.
    const auto snapshot = tarvik::scene::SceneAssetLayerSnapshot::make(
        {mine, team, cell(u"plain"_s)},
        {{u"L-mine"_s, u"mine"_s, u"Mine"_s, {}, SceneLayerInfo::Kind::personal, 0},
         {u"L-team"_s, u"team"_s, u"Team"_s, {}, SceneLayerInfo::Kind::public_, 1}});
    const auto& c = GetParam();
    EXPECT_EQ(cellToMoveOnDrop(snapshot, QString::fromUtf8(c.cell), c.target).has_value(), c.moves);
}

// The kind of layer matters as well as the target. Dropped on the cells, a personal cell leaves
// its layer but a public one stays put; dropped on its own layer, the personal cell stays and the
// public one still yields a move. An unknown cell id yields nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Drop,
                         ::testing::Values(DropCase{"personalOnPersonal", "mine-cell", u"mine"_s, false},
                                           DropCase{"personalOnCells", "mine-cell", std::nullopt, true},
                                           DropCase{"plainOnCells", "plain", std::nullopt, false},
                                           DropCase{"plainOnPersonal", "plain", u"mine"_s, true},
                                           DropCase{"publicOnCells", "team-cell", std::nullopt, false},
                                           DropCase{"publicOnItsOwnLayer", "team-cell", u"team"_s, true},
                                           DropCase{"unknownCell", "nobody", u"team"_s, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
