/*
 * Checks the arithmetic that turns a width, a scroll offset and tile sizes into columns, row bands
 * and drawing decisions. Asset inputs come from sized, which leaves the view configuration out
 * altogether when no size is given. The band tests chain their calls: measure reduces the grid's
 * top to a bucket, rowBand or shownRowBand turns that bucket and the viewport height into an
 * optional band, and tileInBand compares a tile's rows with it.
 */
#include "scene/grid/GridGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;
using tarvik::model::WidgetSize;

namespace {

Asset sized(std::optional<std::pair<qint64, qint64>> size) {
    Asset a;
    a.id = QStringLiteral("a");
    if (size) {
        AssetViewConfig c;
        c.widgetSize = size->first;
        c.widgetRows = size->second;
        a.viewConfig = c;
    }
    return a;
}

TEST(GridGeometryTest, TileSizeFollowsTheViewConfiguration) {
    // At width 4 the rows decide: 0 or 1 gives row, 4 gives large. Elsewhere in the table rows do
    // not rescue or demote a width: 0x5 is still an icon and 8x1 is already xlarge.
    const std::vector<std::pair<std::optional<std::pair<qint64, qint64>>, WidgetSize>> cases{
        {std::nullopt, WidgetSize::icon}, {{{0, 5}}, WidgetSize::icon},   {{{1, 1}}, WidgetSize::icon},
        {{{2, 1}}, WidgetSize::small},    {{{3, 4}}, WidgetSize::small},  {{{4, 1}}, WidgetSize::row},
        {{{4, 0}}, WidgetSize::row},      {{{5, 2}}, WidgetSize::medium}, {{{7, 3}}, WidgetSize::medium},
        {{{4, 4}}, WidgetSize::large},    {{{8, 1}}, WidgetSize::xlarge}, {{{12, 6}}, WidgetSize::xlarge}};
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(tileSize(sized(size)), expected)
            << (size ? size->first : -1) << "x" << (size ? size->second : -1);
}

TEST(GridGeometryTest, SignaturesClampToTheGrid) {
    EXPECT_EQ(itemSignature(sized(std::nullopt), 8), (ItemSignature{1, 1, true}));
    // Width is cut to the column count, here 8 to 4, while zero or negative values are raised to
    // 1. The raised 0x0 then counts as an icon, just like a cell without a configuration.
    EXPECT_EQ(itemSignature(sized({{8, 2}}), 4), (ItemSignature{4, 2, false}));
    EXPECT_EQ(itemSignature(sized({{0, 0}}), 4), (ItemSignature{1, 1, true}));
    EXPECT_EQ(itemSignature(sized({{3, -2}}), 8), (ItemSignature{3, 1, false}));
}

TEST(GridGeometryTest, ColumnsSwitchWithHysteresis) {
    int columns = 4;
    std::vector<int> seen;
    // Each result is passed into the next call, so the order of the widths matters: 900 raises 4
    // to 8, 861 keeps 8, and 859 drops back to 4.
    for (double width : {899.0, 900.0, 861.0, 859.0}) {
        columns = updatedColumns(columns, width);
        seen.push_back(columns);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 8, 8, 4}));
    // 880 lies between the two switching points, so the answer depends on the count passed in: the
    // initial value resolves to 8, an existing 4 stays 4.
    EXPECT_EQ(updatedColumns(kInitialColumns, 880), 8);
    EXPECT_EQ(updatedColumns(4, 880), 4);
    // A zero or negative width keeps the current count, whichever it is.
    EXPECT_EQ(updatedColumns(4, 0), 4);
    EXPECT_EQ(updatedColumns(8, -10), 8);
}

TEST(GridGeometryTest, BandBucketsFollowTheGridTop) {
    EXPECT_EQ(WidgetGridGeometry::measure(800, 100).bandBucket, 0);
    // Buckets round down, not towards zero: 311 still shares bucket 0, so -900 is less than three
    // bucket widths below zero and yet lands in -3.
    EXPECT_EQ(WidgetGridGeometry::measure(800, -900).bandBucket, -3);
    EXPECT_EQ(WidgetGridGeometry::measure(800, 700).bandBucket, 2);
    EXPECT_EQ(WidgetGridGeometry::measure(800, 311), WidgetGridGeometry::measure(800, 0));
}

TEST(GridGeometryTest, RowBandsForTheViewport) {
    struct Case {
        double minY;
        double viewport;
        WidgetRowBand expected;
    };
    for (const Case& c : {Case{100, 800, {0, 16}}, Case{-900, 800, {1, 25}}, Case{700, 800, {0, 10}},
                          Case{0, 500, {0, 11}}}) {
        // One bucket moves the band by three rows: for a viewport of 800 it ends at 16 in bucket
        // 0, at 10 in bucket 2 and at 25 in bucket -3. The lower end stops at 0.
        const auto band = rowBand(WidgetGridGeometry::measure(800, c.minY).bandBucket, c.viewport, false);
        ASSERT_TRUE(band);
        EXPECT_EQ(*band, c.expected) << c.minY << " " << c.viewport;
    }
    EXPECT_FALSE(rowBand(0, 0, false));
    EXPECT_FALSE(rowBand(0, 800, true));
}

// Shown rows: the viewport's, wherever in its bucket the grid's top lies, and no more; always
// inside the rows drawn in full.
TEST(GridGeometryTest, ShownRowsCoverTheViewportInsideTheBand) {
    struct Case {
        double minY;
        double viewport;
        WidgetRowBand expected;
    };
    for (const Case& c : {Case{100, 800, {0, 8}}, Case{-900, 800, {6, 17}}, Case{-935, 800, {6, 17}},
                          Case{-313, 800, {3, 14}}, Case{0, 500, {0, 5}}}) {
        // Tops of -900 and -935 share bucket -3 and must get one band, 6 to 17, that suits both;
        // -313 falls in the next bucket and gets 3 to 14.
        const int bucket = WidgetGridGeometry::measure(800, c.minY).bandBucket;
        const auto shown = shownRowBand(bucket, c.viewport, false);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, c.expected) << c.minY << " " << c.viewport;
        // The rows on screen, whole.
        const int first = std::max(0, int(std::floor(-c.minY / kRowPitch)));
        const int last = int(std::floor((-c.minY + c.viewport) / kRowPitch));
        EXPECT_TRUE(tileInBand(first, 1, *shown) && tileInBand(last, 1, *shown)) << c.minY;
        const auto full = rowBand(bucket, c.viewport, false);
        EXPECT_TRUE(full->lower <= shown->lower && shown->upper <= full->upper) << c.minY;
    }
    EXPECT_FALSE(shownRowBand(0, 0, false));
    EXPECT_FALSE(shownRowBand(0, 800, true));
}

TEST(GridGeometryTest, WindowingStartsAt24ItemsWithAKnownViewport) {
    EXPECT_FALSE(windowingEnabled(23, 800, false));
    EXPECT_TRUE(windowingEnabled(24, 800, false));
    EXPECT_FALSE(windowingEnabled(24, 0, false));
    EXPECT_FALSE(windowingEnabled(500, 800, true));
}

TEST(GridGeometryTest, ATileIsDrawnWhenAnyOfItsRowsIsInTheBand) {
    const WidgetRowBand band{10, 20};
    // Rows 9 and 10 touch the band through row 10, rows 8 and 9 miss it. The upper end is
    // inclusive, so row 20 is in and 21 is out.
    EXPECT_TRUE(tileInBand(9, 2, band));
    EXPECT_FALSE(tileInBand(8, 2, band));
    EXPECT_TRUE(tileInBand(20, 1, band));
    EXPECT_FALSE(tileInBand(21, 1, band));
}

} // namespace
