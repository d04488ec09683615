/*
 * Checks the free functions behind dragging a cell: picking a side from the pointer's x, moving an
 * id within an order, and turning the finished order into entries to send. They are called with
 * plain values, with no view or model set up. Orders are written as comma-separated ids, and
 * markers in the table stand for absent values, so a case fits on one line.
 */
#include "scene/grid/WidgetDropDelegate.h"

#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;
using namespace Qt::Literals::StringLiterals;

namespace {

// Skipping empty parts makes an empty text an empty list, not a list holding one empty id.
QStringList order(const char* text) {
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

TEST(WidgetDropDelegate, SideFromThePointersX) {
    struct Case {
        double width;
        int columns;
        int targetColumns;
        double x;
        DropSide side;
    };
    // A column is (800 - 3 × 8) / 4 = 194 wide, so a one-column target has its middle at 97. A
    // pointer exactly on the middle counts as after. With no width or no columns there is no
    // middle to compare with, and the answer is before even at x 500.
    const Case cases[] = {
        {800, 4, 2, 197, DropSide::before}, // column 194, tile 396: the middle is 198
        {800, 4, 2, 198, DropSide::after},  {800, 4, 1, 96.9, DropSide::before},
        {800, 4, 1, 97, DropSide::after},   {0, 4, 2, 500, DropSide::before}, // never measured
        {800, 0, 2, 500, DropSide::before},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropSide(c.width, c.columns, 8, c.targetColumns, c.x), c.side)
            << c.width << " " << c.columns << " " << c.x;
}

TEST(WidgetDropDelegate, MovesTheDraggedIdNextToTheTarget) {
    struct Case {
        const char* dragged; // "" for no drag
        const char* target;
        const char* local; // "-" for no local order
        DropSide side;
        const char* expected; // "-" for no change
    };
    const Case cases[] = {
        {"a", "b", "a,b,c", DropSide::after, "b,a,c"},
        {"a", "b", "a,b,c", DropSide::before, "-"}, // the same place
        {"c", "a", "a,b,c", DropSide::before, "c,a,b"},
        {"c", "a", "a,b,c", DropSide::after, "a,c,b"},
        {"a", "c", "a,b,c", DropSide::after, "b,c,a"},
        {"a", "a", "a,b,c", DropSide::after, "-"},
        {"", "a", "a,b,c", DropSide::after, "-"},
        {"a", "b", "-", DropSide::after, "-"},
        {"x", "y", "a,b,c", DropSide::after, "-"},
        {"a", "y", "a,b,c", DropSide::after, "-"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> dragged =
            *c.dragged ? std::optional(QString::fromUtf8(c.dragged)) : std::nullopt;
        // The view compares characters; == on the bare pointers would compare addresses.
        const std::optional<QStringList> local =
            QByteArrayView(c.local) == "-" ? std::nullopt : std::optional(order(c.local));
        const auto moved = movedOrder(dragged, QString::fromUtf8(c.target), local, c.side);
        if (QByteArrayView(c.expected) == "-")
            EXPECT_EQ(moved, std::nullopt) << c.dragged << " over " << c.target;
        else
            EXPECT_EQ(moved, order(c.expected)) << c.dragged << " over " << c.target;
    }
}

TEST(WidgetDropDelegate, MoveToAnEdge) {
    // The flag picks the edge: true moves the id to the front, false to the end.
    EXPECT_EQ(movedToEdge(order("a,b,c"), u"c"_s, true), order("c,a,b"));
    EXPECT_EQ(movedToEdge(order("a,b,c"), u"a"_s, false), order("b,c,a"));
    EXPECT_EQ(movedToEdge(order("a,b,c"), u"a"_s, true), order("a,b,c")); // still an order to send
    EXPECT_EQ(movedToEdge(order("a,b,c"), u"x"_s, true), std::nullopt);
}

TEST(WidgetDropDelegate, ReorderEntriesKeepPositionsOfKnownCells) {
    Asset a;
    a.id = u"a"_s;
    AssetViewConfig config;
    config.widgetSize = 4;
    config.widgetRows = 2;
    config.hideTitle = true;
    a.viewConfig = config;
    Asset b;
    b.id = u"b"_s; // no view configuration: sent as 1 × 1
    // The order names x, which has no asset, so x gets no entry. Its place still counts: b is sent
    // with sortOrder 2, its index in the order, not 1.
    const std::vector<ReorderEntry> entries = reorderEntries(order("a,x,b"), {a, b});
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].assetId, u"a"_s);
    EXPECT_EQ(entries[0].viewConfig.sortOrder, 0);
    EXPECT_EQ(entries[0].viewConfig.widgetSize, 4);
    EXPECT_EQ(entries[0].viewConfig.hideTitle, true);
    EXPECT_EQ(entries[1].assetId, u"b"_s);
    AssetViewConfig plain;
    plain.sortOrder = 2;
    EXPECT_EQ(entries[1].viewConfig, plain);
}

} // namespace
