/*
 * Checks first-fit placement of tiles in columns, then the layout that turns placements into sizes
 * and frames in points. Table cases compare the whole result, its order included, and random grids
 * hold the fast placement to the plain scan. The layout tests cover origin, spacing and width, and
 * use the computation count to show when placements are reused.
 */
#include "scene/grid/WidgetGridLayout.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarvik::scene::grid;

namespace tarvik::scene::grid::detail {
// Declared by hand so the test can call it; the parameter types must match the definition or the
// link fails.
std::vector<Placement> placementsByScan(const std::vector<ItemSignature>& signatures, int columns);
}

namespace {

ItemSignature tile(int cols, int rows) {
    return {cols, rows, false};
}
// The flag, not the size, makes an icon: next to a 2 × 2 tile, tile(1, 1) lands at row 0, column
// 2, while an icon goes to row 2, column 0.
ItemSignature icon() {
    return {1, 1, true};
}

struct PlacementCase {
    const char* name;
    int columns;
    std::vector<ItemSignature> items;
    // A placement reads item index, row, column, columns spanned, rows spanned. The index is
    // needed because icons come after larger tiles: mixedExample yields items 0, 2, 1, 3.
    std::vector<Placement> expected; // in result order
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PlacesFirstFitWithIconsBelowLargerTiles) {
    EXPECT_EQ(placements(GetParam().items, GetParam().columns), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"empty", 4, {}, {}},
        PlacementCase{"fourTwoByOne",
                      4,
                      {tile(2, 1), tile(2, 1), tile(2, 1), tile(2, 1)},
                      {{0, 0, 0, 2, 1}, {1, 0, 2, 2, 1}, {2, 1, 0, 2, 1}, {3, 1, 2, 2, 1}}},
        PlacementCase{
            "smallTileBesideLarge", 4, {tile(2, 2), tile(1, 1)}, {{0, 0, 0, 2, 2}, {1, 0, 2, 1, 1}}},
        PlacementCase{"iconBelowLarge", 4, {tile(2, 2), icon()}, {{0, 0, 0, 2, 2}, {1, 2, 0, 1, 1}}},
        PlacementCase{"mixedExample",
                      4,
                      {tile(2, 2), icon(), tile(4, 1), icon()},
                      {{0, 0, 0, 2, 2}, {2, 2, 0, 4, 1}, {1, 3, 0, 1, 1}, {3, 3, 1, 1, 1}}},
        PlacementCase{"onlyIconsWrap",
                      2,
                      {icon(), icon(), icon()},
                      {{0, 0, 0, 1, 1}, {1, 0, 1, 1, 1}, {2, 1, 0, 1, 1}}},
        PlacementCase{"spansClamped", 4, {{0, -2, false}, {9, 1, false}}, {{0, 0, 0, 1, 1}, {1, 1, 0, 4, 1}}},
        PlacementCase{
            "zeroColumnsCountAsOne", 0, {tile(3, 1), tile(1, 1)}, {{0, 0, 0, 1, 1}, {1, 1, 0, 1, 1}}},
        PlacementCase{"holeFilledLater",
                      4,
                      {tile(3, 1), tile(2, 1), tile(1, 1)},
                      {{0, 0, 0, 3, 1}, {1, 1, 0, 2, 1}, {2, 0, 3, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fast placement gives exactly what the plain scan of every row and column gives.
TEST(PlacementTest, MatchesThePlainScanOnRandomGrids) {
    // The fixed seed repeats the same grids on every run of a build, so a round named in a failure
    // can be replayed.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int columns = std::uniform_int_distribution<int>(1, 9)(random);
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        std::vector<ItemSignature> items;
        for (int i = 0; i < count; ++i) {
            const bool isIcon = std::uniform_int_distribution<int>(0, 4)(random) == 0;
            // Spans from -1 to 10 overshoot both ends of the 1 to 9 columns, so clamping is
            // compared too.
            items.push_back({isIcon ? 1 : std::uniform_int_distribution<int>(-1, 10)(random),
                             isIcon ? 1 : std::uniform_int_distribution<int>(0, 4)(random), isIcon});
        }
        ASSERT_EQ(placements(items, columns), detail::placementsByScan(items, columns))
            << "round " << round << " columns " << columns;
    }
}

TEST(PlacementTest, WideGridsUseThePlainScan) {
    std::vector<ItemSignature> items{tile(70, 1), tile(5, 2), icon()};
    const auto placed = placements(items, 80);
    ASSERT_EQ(placed.size(), 3u);
    // 70 + 5 columns fit in row 0 of 80. The icon goes to row 2, below the two-row tile, although
    // row 0 still has free columns.
    EXPECT_EQ(placed[1], (Placement{1, 0, 70, 5, 2}));
    EXPECT_EQ(placed[2], (Placement{2, 2, 0, 1, 1}));
}

TEST(WidgetGridLayoutTest, SizesAndPlacesTiles) {
    WidgetGridLayout layout(4, 96, 8);
    const std::vector<ItemSignature> items{tile(2, 1), tile(2, 1), tile(2, 1), tile(2, 1)};
    // Two rows of 96 with one gap of 8 make 200; without a proposed width the result is 10000
    // wide.
    EXPECT_EQ(layout.sizeThatFits(items, 400.0), (Size{400, 200}));
    EXPECT_EQ(layout.sizeThatFits(items, std::nullopt).width, 10000);

    const auto frames = layout.place(items, 16, 0, 424); // columns of 100 points
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], (Frame{0, 16, 0, 208, 96}));
    // Item 3 sits at row 1, column 2: x is the origin 16 plus two steps of 100 + 8, y is one step
    // of 96 + 8.
    EXPECT_EQ(frames[3], (Frame{3, 16 + 216, 104, 208, 96}));
}

TEST(WidgetGridLayoutTest, AnEmptyGridHasNoSizeAndNothingToPlace) {
    WidgetGridLayout layout(4, 96, 8);
    EXPECT_EQ(layout.sizeThatFits({}, 500.0), Size{});
    EXPECT_TRUE(layout.place({}, 0, 0, 500).empty());
    // A tile with zero width to fill gets no frame at all.
    EXPECT_TRUE(layout.place({tile(1, 1)}, 0, 0, 0).empty());
}

TEST(WidgetGridLayoutTest, AMeasuredWidthWinsOverTheBounds) {
    WidgetGridLayout layout(4, 96, 8, 824);
    EXPECT_EQ(layout.sizeThatFits({tile(1, 1)}, std::nullopt).width, 824);
    const auto frames = layout.place({tile(1, 1)}, 0, 0, 100);
    ASSERT_EQ(frames.size(), 1u);
    // (824 - 3 × 8) / 4 = 200; the bounds of 100 would have given 19.
    EXPECT_EQ(frames[0].width, 200);
}

TEST(WidgetGridLayoutTest, RecomputesOnlyWhenColumnsOrSpansChange) {
    WidgetGridLayout layout(4, 96, 8);
    std::vector<ItemSignature> items{tile(2, 2), icon()};
    layout.sizeThatFits(items, 400.0);
    layout.place(items, 0, 0, 400);
    // Metrics change points, not the cells a tile takes, so the three calls so far share one
    // computation.
    layout.setMetrics(50, 4, 0);
    layout.place(items, 0, 0, 400);
    EXPECT_EQ(layout.computeCount(), 1u);
    layout.setColumns(8);
    layout.place(items, 0, 0, 400);
    EXPECT_EQ(layout.computeCount(), 2u);
    // The same vector edited in place, its length unchanged, must still be noticed.
    items[1].cols = 2;
    layout.place(items, 0, 0, 400);
    EXPECT_EQ(layout.computeCount(), 3u);
}

} // namespace
