/*
 * Checks which assets become grid items, in what order they stand, and how labels and view
 * settings are derived for them. The cell helper builds a configured asset, four wide and two rows
 * high unless told otherwise, and idsOf reduces a result to its ids so that a test compares
 * membership and order at once. The setters return a new configuration, which is inspected
 * directly.
 */
#include "scene/grid/GridMembership.h"

#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::AnchorRef;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;
using tarvik::model::TKDate;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// The sort order is stored even when absent, so a cell can have a configuration and still no place
// of its own.
Asset cell(const char* id, std::optional<qint64> sortOrder, double created = 0, qint64 size = 4,
           std::optional<QString> type = std::nullopt) {
    Asset a;
    a.id = q(id);
    a.type = std::move(type);
    a.createdAt = TKDate::fromReference(created);
    AssetViewConfig c;
    c.widgetSize = size;
    c.widgetRows = 2;
    c.sortOrder = sortOrder;
    a.viewConfig = c;
    return a;
}

QStringList idsOf(const std::vector<Asset>& assets) {
    return assetIds(assets);
}

TEST(GridMembershipTest, SchedulesAndRunnersAreNotGridItems) {
    // Types are matched exactly: x, with a capital S in its type, is no schedule and stays in the
    // grid.
    const std::vector<Asset> assets{cell("s", 0, 0, 4, q("tarvik/schedule")),
                                    cell("r", 0, 0, 4, q("tarvik/runner")), cell("n", 1),
                                    cell("x", 2, 0, 4, q("tarvik/Schedule"))};
    EXPECT_EQ(idsOf(gridAssets(assets, std::nullopt)), (QStringList{q("n"), q("x")}));
    EXPECT_EQ(idsOf(scheduleAssets(assets)), QStringList{q("s")});
    EXPECT_EQ(idsOf(runnerAssets(assets)), QStringList{q("r")});
}

TEST(GridMembershipTest, OrdersBySortOrderThenCreationWithIconsLast) {
    // The icon has sort order 0 yet ends up last, because a width of 1 makes it an icon despite
    // its two rows. Cells without a sort order follow those with one and are ordered by creation,
    // 10 before 50.
    const std::vector<Asset> assets{cell("icon", 0, 0, 1), cell("w9", 9),
                                    cell("two", 2),        cell("none-late", std::nullopt, 50),
                                    cell("one", 1),        cell("none-early", std::nullopt, 10)};
    EXPECT_EQ(idsOf(gridAssets(assets, std::nullopt)),
              (QStringList{q("one"), q("two"), q("w9"), q("none-early"), q("none-late"), q("icon")}));
}

TEST(GridMembershipTest, ALocalOrderWinsOverSortOrdersButNotOverIcons) {
    const std::vector<Asset> assets{cell("a", 1), cell("icon", 0, 0, 1), cell("b", 2), cell("c", 3)};
    // b is missing from the local order, so it follows the listed c and a. The icon is listed
    // first and still comes last.
    EXPECT_EQ(idsOf(gridAssets(assets, QStringList{q("icon"), q("c"), q("a")})),
              (QStringList{q("c"), q("a"), q("b"), q("icon")}));
    // An empty local order keeps each group in list order.
    EXPECT_EQ(idsOf(gridAssets(assets, QStringList{})), (QStringList{q("a"), q("b"), q("c"), q("icon")}));
    // The local order puts b before a although their sort orders, 2 and 1, say the opposite.
    EXPECT_TRUE(gridOrder(assets[2], assets[0], QStringList{q("b"), q("a")}));
}

TEST(GridMembershipTest, BadgeLabelsComeFromWholeCellAnchors) {
    const Asset x = cell("x", 0);
    const std::vector<AnchorRef> letters{{q("x"), q("row-3"), std::nullopt, q("item")},
                                         {q("x"), std::nullopt, std::nullopt, std::nullopt}};
    // The first anchor points at a row inside x, so its label is not used, but it still takes up
    // the letter A. The whole-cell anchor is second in the list and gets B.
    EXPECT_EQ(annotationLabel(x, letters), q("B"));

    const std::vector<AnchorRef> named{{q("x"), std::nullopt, std::nullopt, q("first")},
                                       {q("x"), std::nullopt, std::nullopt, q("second")}};
    EXPECT_EQ(annotationLabel(x, named), q("first"));
    const auto labels = badgeLabels({{q("item-1"), q("C")}}, named);
    // With two whole-cell anchors on x the two functions differ: annotationLabel takes the first,
    // badgeLabels keeps the last.
    EXPECT_EQ(labels.at(q("x")), q("second"));
    EXPECT_EQ(labels.at(q("item-1")), q("C"));
    EXPECT_FALSE(annotationLabel(cell("y", 0), named));

    std::vector<AnchorRef> many(28, AnchorRef{q("z"), q("item"), std::nullopt, std::nullopt});
    // Letters run on past Z: index 25 is Z, 26 is AA, and this anchor at index 27 is AB.
    many[27] = AnchorRef{q("y"), std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(annotationLabel(cell("y", 0), many), q("AB"));
}

TEST(GridMembershipTest, SettersStartFromOneByOneWithoutAConfiguration) {
    Asset bare;
    bare.id = q("b");
    const auto sizedConfig = withSize(bare, 6, 3);
    EXPECT_EQ(sizedConfig.widgetSize, 6);
    EXPECT_EQ(sizedConfig.widgetRows, 3);
    // An optional converts to true by presence, so even a stored sort order of 0 would fail here.
    EXPECT_FALSE(sizedConfig.sortOrder || sizedConfig.hideTitle || sizedConfig.interactive);
    const auto hidden = withHideTitle(bare, true);
    EXPECT_EQ(hidden.widgetSize, 1);
    EXPECT_EQ(hidden.widgetRows, 1);
    EXPECT_EQ(hidden.hideTitle, true);
    const auto kept = withInteractive(cell("c", 5), false);
    EXPECT_EQ(kept.sortOrder, 5);
    // False is stored as a value, and the sort order already in the configuration survives the
    // change.
    EXPECT_EQ(kept.interactive, false);
}

TEST(GridMembershipTest, LastAsset) {
    EXPECT_FALSE(isLastAsset(q("a"), {}));
    EXPECT_TRUE(isLastAsset(q("b"), {cell("a", 0), cell("b", 1)}));
    EXPECT_FALSE(isLastAsset(q("a"), {cell("a", 0), cell("b", 1)}));
}

} // namespace
