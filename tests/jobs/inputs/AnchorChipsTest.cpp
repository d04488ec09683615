// The anchor chips: which cell or item an anchor names, the fallbacks, letters and removal.

#include "jobs/inputs/AnchorChips.h"

#include "model/assets/WidgetData.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using model::AnchorRef;
using model::Asset;

// Runs the anchor chip rules against a small fixed set of cells, then edits a whole row of chips
// through its model. cells() builds the assets, item() the rows of the list cell and anchor() the
// references that point at them. The static AnchorChips calls take these as plain arguments and
// keep nothing, while AnchorChipRowModel holds assets and anchors and reports edits by signal. In
// the expected displays an icon or colour comes from the item, else from its cell, else from the
// defaults doc and 8B949E.
model::ListWidgetItem item(const QString& title, std::optional<QString> externalId = {},
                           std::optional<QString> icon = {}, std::optional<QString> badgeColor = {}) {
    model::ListWidgetItem i;
    i.setTitle(title);
    i.setExternalId(externalId);
    i.setIcon(icon);
    // The badge exists only to carry a colour, so an item made without one has no badge at all and
    // its chip has to take the cell's colour.
    if (badgeColor) {
        model::ListWidgetBadge badge;
        badge.text = u"b"_s;
        badge.color = badgeColor;
        i.badge = badge;
    }
    return i;
}

// A list cell of three items, a plain cell without icon or colour, a web cell without items and a
// table cell.
std::vector<Asset> cells() {
    Asset list;
    list.id = u"list"_s;
    list.name = u"Inbox"_s;
    list.icon = u"tray"_s;
    list.color = u"336699"_s;
    model::ListWidgetData data;
    // Positions run from 0 to 2, so the external id 3 of the second item can be found only by id
    // and never by position.
    data.items = {item(u"First"_s, u"a1"_s, u"star"_s, u"FF0000"_s), item(u"Second"_s, u"3"_s),
                  item(u"Third"_s, std::nullopt, std::nullopt, std::nullopt)};
    list.widgetData = model::WidgetData(data);
    Asset plain;
    plain.id = u"plain"_s;
    plain.name = u"Notes"_s;
    Asset web;
    web.id = u"web"_s;
    web.name = u"Site"_s;
    web.icon = u"globe"_s;
    model::WebWidgetData page;
    page.url = u"https://example.com"_s;
    web.widgetData = model::WidgetData(page);
    Asset table;
    table.id = u"table"_s;
    table.name = u"Sheet"_s;
    table.icon = u"tablecells"_s;
    table.widgetData = model::WidgetData(model::TableWidgetData{});
    return {list, plain, web, table};
}

// The values go into AnchorRef by position, with the third one left unset, so a change in the
// order of its fields has to be followed here.
AnchorRef anchor(const QString& assetId, std::optional<QString> text = {}, std::optional<QString> name = {}) {
    return AnchorRef{assetId, std::move(text), std::nullopt, std::move(name)};
}

TEST(AnchorChips, ItemKey) {
    // The whole text has to match: a trailing space, a leading x or a line break inside gives no
    // key. The key runs to the last bracket, so item[a[b]c] gives a[b]c, and empty brackets count
    // as no key.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {std::nullopt, std::nullopt},   {u"item[abc]"_s, u"abc"_s},      {u"row[7]"_s, u"7"_s},
        {u"item[a[b]c]"_s, u"a[b]c"_s}, {u"item[]"_s, std::nullopt},     {u"cell[1]"_s, std::nullopt},
        {u"item[1] "_s, std::nullopt},  {u"item[a\nb]"_s, std::nullopt}, {u"xitem[1]"_s, std::nullopt},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(AnchorChips::itemKey(text), key) << text.value_or(u"(none)"_s).toStdString();
}

TEST(AnchorChips, Display) {
    struct Case {
        const char* name;
        AnchorRef anchor;
        AnchorChipDisplay display;
    };
    // The key is tried as an external id first and then as a zero-based position: item[3] finds
    // Second by its id, and item[+2] reads as 2 and finds Third. A key that finds nothing becomes
    // the title as it stands, with the icon and colour of the cell, as for -1, 7 and 1.0.
    const std::vector<Case> cases{
        {"cell not held", anchor(u"gone"_s), {u"doc"_s, u"8B949E"_s, u"Unknown"_s}},
        {"the whole cell", anchor(u"list"_s), {u"tray"_s, u"336699"_s, u"Inbox"_s}},
        {"a cell without icon or colour", anchor(u"plain"_s), {u"doc"_s, u"8B949E"_s, u"Notes"_s}},
        {"item[] names the cell", anchor(u"list"_s, u"item[]"_s), {u"tray"_s, u"336699"_s, u"Inbox"_s}},
        {"by external id, the item's icon and badge colour",
         anchor(u"list"_s, u"item[a1]"_s),
         {u"star"_s, u"FF0000"_s, u"First"_s}},
        {"an external id wins over a position",
         anchor(u"list"_s, u"item[3]"_s),
         {u"tray"_s, u"336699"_s, u"Second"_s}},
        {"by position with a plus", anchor(u"list"_s, u"item[+2]"_s), {u"tray"_s, u"336699"_s, u"Third"_s}},
        {"position 0", anchor(u"list"_s, u"row[0]"_s), {u"star"_s, u"FF0000"_s, u"First"_s}},
        {"a negative position", anchor(u"list"_s, u"item[-1]"_s), {u"tray"_s, u"336699"_s, u"-1"_s}},
        {"past the end", anchor(u"list"_s, u"item[7]"_s), {u"tray"_s, u"336699"_s, u"7"_s}},
        {"not a number", anchor(u"list"_s, u"item[1.0]"_s), {u"tray"_s, u"336699"_s, u"1.0"_s}},
        {"too big for 64 bits",
         anchor(u"list"_s, u"item[99999999999999999999]"_s),
         {u"tray"_s, u"336699"_s, u"99999999999999999999"_s}},
        {"a web cell without items", anchor(u"web"_s, u"item[0]"_s), {u"globe"_s, u"8B949E"_s, u"0"_s}},
        {"table rows are not looked up",
         anchor(u"table"_s, u"row[0]"_s),
         {u"tablecells"_s, u"8B949E"_s, u"0"_s}},
    };
    const auto assets = cells();
    for (const Case& c : cases)
        EXPECT_EQ(AnchorChips::chipDisplay(c.anchor, assets), c.display) << c.name;
}

TEST(AnchorChips, BadgeIsTheNameElseTheLetterOfThePosition) {
    EXPECT_EQ(AnchorChips::badgeLetter(anchor(u"a"_s, {}, u"Q"_s), 5), u"Q"_s);
    // A name that is set but empty still wins over the letter; only an unset name falls back to
    // the position.
    EXPECT_EQ(AnchorChips::badgeLetter(anchor(u"a"_s, {}, u""_s), 5), u""_s);
    EXPECT_EQ(AnchorChips::badgeLetter(anchor(u"a"_s), 0), u"A"_s);
    // Positions 0 to 25 take A to Z, so 26 is the first with two letters.
    EXPECT_EQ(AnchorChips::badgeLetter(anchor(u"a"_s), 26), u"AA"_s);
}

TEST(AnchorChipRow, RemovingTakesEveryEqualAnchorAndReLetters) {
    AnchorChipRowModel row;
    // Fatal mode aborts the test as soon as the model's signals and its rows disagree, which
    // covers the removal of two rows that are not neighbours.
    QAbstractItemModelTester tester(&row, QAbstractItemModelTester::FailureReportingMode::Fatal);
    row.setAssets(cells());
    std::vector<AnchorRef> anchors;
    // 27 anchors are the fewest that reach past Z; with the two below the row holds 29.
    for (int i = 0; i < 27; ++i)
        anchors.push_back(anchor(u"c"_s + QString::number(i)));
    anchors.push_back(anchor(u"c3"_s)); // equal to the fourth
    AnchorRef other = anchor(u"c3"_s);
    other.targetAssetId = u"t"_s; // differs in a field the chip does not show
    anchors.push_back(other);
    row.setAnchors(anchors);
    EXPECT_EQ(row.index(26).data(AnchorChipRowModel::BadgeRole).toString(), u"AA"_s);

    // Created after setAnchors, so the counts below cover removals only.
    QSignalSpy edited(&row, &AnchorChipRowModel::anchorsEdited);
    row.remove(0);
    ASSERT_EQ(edited.count(), 1);
    // c26 has moved from row 26 to row 25, so its letter goes from AA to Z.
    EXPECT_EQ(row.index(25).data(AnchorChipRowModel::BadgeRole).toString(), u"Z"_s);

    // 28 rows are left, with c1 to c26 in rows 0 to 25, the second c3 in row 26 and the differing
    // one in row 27. Taking rows 2 and 26 leaves 26.
    row.remove(26); // the trailing c3: both equal ones go, the other one stays
    EXPECT_EQ(row.count(), 26);
    EXPECT_EQ(std::count(row.anchors().begin(), row.anchors().end(), anchor(u"c3"_s)), 0);
    EXPECT_EQ(row.anchors().back(), other);
    // A row past the end is ignored without a signal: the count of 2 is one for each earlier
    // removal, even the one that took two rows.
    row.remove(99);
    EXPECT_EQ(edited.count(), 2);
}

} // namespace
} // namespace tarvik::jobs::inputs::test
