/*
 * Checks TableViewModel without drawing anything. A test hands it a payload built from JSON, sets
 * size, row limit, callbacks flags or marks, and reads back what a view would draw: column widths,
 * pinned and other cells, footer, tap actions and anchors. Several tests change one model twice,
 * since its results must follow the latest setters. The item tests cover how a row turns into a
 * list item.
 */
#include "widgets/table/TableViewModel.h"
#include "widgets/list/ListRowLook.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The body is the rest of the object without its braces: the type is already written before it and
// the closing brace follows, so it must not be empty.
WidgetPayload table(const char* body) {
    return WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type":"table",)") + body + "}"));
}

// The default limit of 5 is more than the rows in these tables, so all rows are measured unless a
// case passes a smaller one.
std::vector<double> widths(const char* body, model::WidgetSize size = model::WidgetSize::medium,
                           int limit = 5) {
    TableViewModel vm;
    vm.setPayload(table(body));
    vm.setSize(int(size));
    vm.setMaxVisibleRows(limit);
    return vm.columnWidths();
}

TEST(TableViewModel, ColumnWidthsComeFromTheLongestVisibleText) {
    // 5 characters: 5 × 7.8 + 20 = 59, raised to 72; 20 give 176; 30 are capped at 200.
    EXPECT_EQ(widths(R"("headers":["a","b"],"rows":[["abcde","12345678901234567890"]])"),
              (std::vector<double>{72, 176}));
    // Without rows the headers alone set the widths: 30 × 7.8 + 20 = 254 is cut to 200, and one
    // character, 27.8, is raised to 72.
    EXPECT_EQ(widths(R"("headers":["123456789012345678901234567890","b"],"rows":[])"),
              (std::vector<double>{200, 72}));
    // A 40-character header wins whatever the cells hold; small cells measure 60 at the least.
    EXPECT_EQ(widths(R"("headers":["1234567890123456789012345678901234567890","x"],"rows":[["a","b"]])",
                     model::WidgetSize::small),
              (std::vector<double>{200, 60}));
    // Rows past the limit are not measured.
    EXPECT_EQ(widths(R"("headers":["a","b"],"rows":[["a","b"],["12345678901234567890","b"]])",
                     model::WidgetSize::medium, 1),
              (std::vector<double>{72, 72}));
    // Characters are what the user sees: a flag of two code points counts once.
    EXPECT_EQ(TableViewModel::characterCount(u"\U0001F1E9\U0001F1EA ok"_s), 4);
    // Columns come from the headers, so a table without them has no widths even where its rows
    // have cells.
    EXPECT_TRUE(widths(R"("headers":[],"rows":[["a"]])").empty());
}

TEST(TableViewModel, ThreeColumnsPinTheFirst) {
    TableViewModel vm;
    vm.setPayload(table(
        R"("headers":["Name","Team","Role"],"rows":[["Ada","R&D","Lead"],[],["Ben","Ops","Dev","extra"]])"));
    EXPECT_TRUE(vm.pinned());
    EXPECT_EQ(vm.pinnedHeader(), u"Name"_s);
    const auto& cols = vm.columns();
    // The first of the three headers has moved to the pinned column, so the columns and the cells
    // of a row start at the second.
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].header, u"Team"_s);
    const auto& rows = vm.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].pinnedText, u"Ada"_s);
    EXPECT_EQ(rows[0].cells.size(), 2u);
    // An empty row keeps its place with a blank pinned text; dropping it would shift the ids and
    // targets of later rows, which are matched by index.
    EXPECT_EQ(rows[1].pinnedText, QString());
    EXPECT_TRUE(rows[1].cells.empty());
    // A cell beyond the headers draws at the least width.
    const auto& extra = rows[2].cells;
    ASSERT_EQ(extra.size(), 3u);
    EXPECT_EQ(extra[2].width, 72);

    // The same model is used again to show that pinning is worked out anew: with two columns
    // nothing is pinned and both cells stay in the row.
    vm.setPayload(table(R"("headers":["A","B"],"rows":[["1","2"]])"));
    EXPECT_FALSE(vm.pinned());
    EXPECT_EQ(vm.columns().size(), 2u);
    EXPECT_EQ(vm.rows()[0].cells.size(), 2u);
}

TEST(TableViewModel, FooterOnlyWhenTheTableHasMoreRowsThanShown) {
    struct Case {
        const char* extra;
        int limit;
        const char* footer;
    };
    // The footer needs a stated total above the number of rows shown. With 12 in all and a limit
    // of 2 it appears; without totalRows it stays empty even though the limit of 1 hides two rows.
    const Case cases[] = {
        {R"(,"totalRows":12)", 2, "Showing 2 of 12 rows"},
        {R"(,"totalRows":3)", 5, ""},
        {R"(,"totalRows":3)", 3, ""},
        {"", 1, ""},
        {R"(,"totalRows":12)", 0, "Showing 0 of 12 rows"},
    };
    for (const auto& c : cases) {
        TableViewModel vm;
        // The joined QByteArray is a temporary that lives to the end of this statement, long
        // enough for table to copy its characters.
        vm.setPayload(table(
            QByteArray(QByteArray(R"("headers":["A"],"rows":[["1"],["2"],["3"]])") + c.extra).constData()));
        vm.setMaxVisibleRows(c.limit);
        EXPECT_EQ(vm.footerText(), QString::fromUtf8(c.footer)) << c.extra << c.limit;
        EXPECT_EQ(int(vm.rows().size()), std::min(c.limit, 3));
    }
}

TEST(TableViewModel, TapsAnnotateRowsWithIdsElseSelectAboveSmall) {
    struct Case {
        int row;
        bool annotate;
        bool select;
        model::WidgetSize size;
        int tap;
    };
    // Only row 0 has an id. An id together with an annotate callback wins at either size;
    // otherwise a select callback counts, but not in the small size, and failing both the row has
    // no tap.
    const Case cases[] = {
        {0, true, true, model::WidgetSize::medium, ListRow::AnnotateTap},
        {1, true, true, model::WidgetSize::medium, ListRow::SelectTap},
        {1, true, true, model::WidgetSize::small, ListRow::NoTap},
        {0, true, true, model::WidgetSize::small, ListRow::AnnotateTap},
        {0, false, true, model::WidgetSize::medium, ListRow::SelectTap},
        {0, false, false, model::WidgetSize::medium, ListRow::NoTap},
    };
    for (const auto& c : cases) {
        TableViewModel vm;
        vm.setPayload(
            table(R"("headers":["A","B","C"],"rows":[["1","2","3"],["4","5","6"]],"rowIds":["r1"])"));
        vm.setSize(int(c.size));
        vm.setHasAnnotate(c.annotate);
        vm.setHasSelect(c.select);
        EXPECT_EQ(vm.tapAction(c.row), c.tap) << c.row << c.annotate << c.select << int(c.size);
    }
}

TEST(TableViewModel, AnnotatedRowsAreTintedAndOnlyPinnedOnesAnchor) {
    TableViewModel vm;
    vm.setPayload(
        table(R"("headers":["A","B","C"],"rows":[["1","2","3"],["4","5","6"]],"rowIds":["r1","r2"])"));
    // The labels are keyed by row id, so r2 marks the second row whatever its position.
    vm.setAnnotatedItemLabels({{u"r2"_s, u"B"_s}});
    vm.setAssetId(u"cell"_s);
    EXPECT_FALSE(vm.rows()[0].annotated);
    EXPECT_TRUE(vm.rows()[1].annotated);
    EXPECT_EQ(vm.rows()[1].anchorId, u"cell:r2"_s);
    // Without an annotate callback the pinned text is medium, and the anchor still reports.
    EXPECT_FALSE(vm.rows()[1].pinnedSemibold);
    // Semibold needs both a mark on the row and an annotate callback; the tint needs only the
    // mark.
    vm.setHasAnnotate(true);
    EXPECT_TRUE(vm.rows()[1].pinnedSemibold);
    // The anchor is the cell's id, a colon and the row's id. Without a cell id it is left empty
    // instead of becoming ":r2".
    vm.setAssetId(QString());
    EXPECT_EQ(vm.rows()[1].anchorId, QString());
    vm.setAssetId(u"cell"_s);
    // Two columns leave nothing pinned, so the row keeps its mark but offers no anchor. The labels
    // set earlier still apply to the new payload.
    vm.setPayload(table(R"("headers":["A","B"],"rows":[["1","2"]],"rowIds":["r2"])"));
    EXPECT_TRUE(vm.rows()[0].annotated);
    EXPECT_EQ(vm.rows()[0].anchorId, QString());
}

// A view handed another cell takes its id and its payload one after the other: with no row marked
// the id changes nothing it shows, so only the payload tells it; with a mark the anchors follow the id.
TEST(TableViewModel, AnotherCellsIdIsToldOnlyWhereARowIsMarked) {
    TableViewModel vm;
    const char* marked = R"("headers":["A","B","C"],"rows":[["1","2","3"]],"rowIds":["r1"])";
    vm.setPayload(table(marked));
    vm.setAssetId(u"one"_s);
    // The spies are attached after the first payload and id, so only the switch to the second cell
    // is counted.
    QSignalSpy changed(&vm, &TableViewModel::changed);
    QSignalSpy idChanged(&vm, &TableViewModel::assetIdChanged);
    vm.setAssetId(u"two"_s);
    vm.setPayload(table(R"("headers":["A","B","C"],"rows":[["4","5","6"]],"rowIds":["r1"])"));
    // Two setters ran but changed fired once, for the payload; the new id is still told through
    // its own signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(idChanged.count(), 1);
    EXPECT_EQ(vm.assetId(), u"two"_s);

    vm.setAnnotatedItemLabels({{u"r1"_s, u"A"_s}});
    EXPECT_EQ(vm.rows()[0].anchorId, u"two:r1"_s);
    // Clearing drops the signals counted so far, so the 1 below belongs to the id alone.
    changed.clear();
    vm.setAssetId(u"three"_s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(vm.rows()[0].anchorId, u"three:r1"_s);
}

TEST(TableViewModel, RowBecomesAListItem) {
    TableViewModel vm;
    vm.setPayload(
        table(R"("headers":["H0","H1","H2"],"rows":[["A","","x"],[],["B","long text","y","extra"]],)"
              R"("rowIds":["r1"],"rowTargetAssetIds":["a1","a2"],"contentColumn":1)"));
    // Column 1 is the content column and is blank here, so the item has no content and the details
    // hold just H0 and H2. The header serves as both key and id of a detail.
    const auto first = vm.listItem(0);
    EXPECT_EQ(first.title(), u"A"_s);
    EXPECT_EQ(first.id(), u"r1"_s);
    EXPECT_EQ(first.externalId(), u"r1"_s);
    EXPECT_FALSE(first.content().has_value());
    ASSERT_TRUE(first.details.has_value());
    ASSERT_EQ(first.details->size(), 2u);
    EXPECT_EQ((*first.details)[0].key(), u"H0"_s);
    EXPECT_EQ((*first.details)[0].value(), u"A"_s);
    EXPECT_EQ((*first.details)[1].key(), u"H2"_s);
    EXPECT_EQ((*first.details)[1].id(), u"H2"_s);
    EXPECT_EQ(first.targetAssetId(), u"a1"_s);

    // A row without cells is titled by its position counted from 1. It has no entry in rowIds, so
    // its id is derived from that title and it has no external id, while its target still comes
    // from the second entry of rowTargetAssetIds.
    const auto empty = vm.listItem(1);
    EXPECT_EQ(empty.title(), u"Row 2"_s);
    EXPECT_FALSE(empty.externalId().has_value());
    EXPECT_EQ(empty.id(), model::ListWidgetItem::fallbackId(u"Row 2"_s, std::nullopt));
    EXPECT_EQ(empty.targetAssetId(), u"a2"_s);

    // Here the content column has text, which becomes the content and stays out of the details.
    // Both id lists are shorter than the table, so this row has no target.
    const auto third = vm.listItem(2);
    EXPECT_EQ(third.content(), u"long text"_s);
    EXPECT_EQ(third.details->size(), 2u); // the cell past the headers is not carried
    EXPECT_FALSE(third.targetAssetId().has_value());
    EXPECT_EQ(vm.rowItem(2).title(), u"B"_s);
}

TEST(TableViewModel, LargeSizesAndFullContentScrollSideways) {
    const std::pair<model::WidgetSize, bool> cases[] = {
        {model::WidgetSize::small, false},
        {model::WidgetSize::medium, false},
        {model::WidgetSize::large, true},
        {model::WidgetSize::xlarge, true},
    };
    // The size decides first, and full content then turns scrolling on for the small and medium
    // sizes and leaves it on for the others.
    for (const auto& [size, scrolls] : cases) {
        TableViewModel vm;
        vm.setSize(int(size));
        EXPECT_EQ(vm.scrolls(), scrolls);
        vm.setFullContent(true);
        EXPECT_TRUE(vm.scrolls());
    }
}

} // namespace
} // namespace tarvik::widgets
