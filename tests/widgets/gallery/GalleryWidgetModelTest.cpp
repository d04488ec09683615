/*
 * Checks how a gallery widget's size sets its column layout, and which pictures the model keeps
 * and shows. The layout is tested on its own first; then one decoded payload goes through a model,
 * whose visible count is asked for at several areas and at two sizes.
 */
#include "widgets/gallery/GalleryWidgetModel.h"

#include "model/assets/WidgetData.h"
#include "model/coding/CodingJSON.h"
#include "model/widgets/GalleryWidgetData.h"
#include "widgets/common/WidgetPayload.h"

#include <gtest/gtest.h>

namespace {

using tarvik::model::GalleryWidgetData;
using tarvik::model::WidgetData;
using tarvik::widgets::GalleryColumns;
using tarvik::widgets::galleryColumns;
using tarvik::widgets::GalleryWidgetModel;
using tarvik::widgets::WidgetSizes;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

TEST(GalleryColumns, NarrowSizesGetThreeColumnsWideOnesFour) {
    // The values are the column count, the minimum column width and the spacing.
    const GalleryColumns narrow{3, 10, 2};
    const GalleryColumns wide{4, 10, 4};
    const std::pair<int, GalleryColumns> cases[] = {
        {WidgetSizes::Icon, narrow}, {WidgetSizes::Row, narrow}, {WidgetSizes::Small, narrow},
        {WidgetSizes::Medium, wide}, {WidgetSizes::Large, wide}, {WidgetSizes::Xlarge, wide},
    };
    for (const auto& [size, columns] : cases)
        EXPECT_EQ(galleryColumns(size), columns) << size;
    // Flexible columns share the width left after the spacing, never below their minimum.
    EXPECT_DOUBLE_EQ(narrow.columnWidth(304), 100);
    // Four columns have three gaps of 4 between them: (412 - 12) / 4 = 100.
    EXPECT_DOUBLE_EQ(wide.columnWidth(412), 100);
    // The share would be (20 - 12) / 4 = 2, so the minimum of 10 applies.
    EXPECT_DOUBLE_EQ(wide.columnWidth(20), 10);
}

TEST(GalleryWidgetModel, WebPicturesOnlyAndWholeRowsThatFit) {
    // Ten entries, of which six have an http or https address, given as a plain string, `url` or
    // `image_url`; the other four are dropped without failing the decode.
    const auto data = tarvik::model::sharedJSONDecoder().decode<GalleryWidgetData>(std::string_view(R"({
        "title":"Trip","images":[
        "https://img/1.jpg",
        {"url":"https://img/2.jpg","caption":"Beach"},
        {"image_url":"http://img/3.jpg","title":"Hill"},
        "file:///etc/passwd",
        {"url":"javascript:x"},
        {"caption":"no address"},
        4,
        "https://img/5.jpg","https://img/6.jpg","https://img/7.jpg"]})"));
    GalleryWidgetModel m;
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(data)));
    m.setSize(WidgetSizes::Small);
    EXPECT_EQ(m.title(), q("Trip"));
    ASSERT_EQ(m.images().size(), 6);
    // Kept pictures stay in payload order, and a `title` serves as well as a `caption` in the
    // input.
    EXPECT_EQ(m.imageValues()[1].caption, q("Beach"));
    EXPECT_EQ(m.imageValues()[2].url, q("http://img/3.jpg"));
    EXPECT_EQ(m.columns(), 3);

    // 3 columns of 100 in 304: a 210-high area holds two rows (100 + 2 + 100), so six pictures.
    EXPECT_EQ(m.visibleCount(304, 210), 6);
    EXPECT_EQ(m.visibleCount(304, 150), 3);
    EXPECT_EQ(m.visibleCount(304, 40), 3); // at least one row
    // Without width the one-row minimum does not apply.
    EXPECT_EQ(m.visibleCount(0, 100), 0);
    // The new size takes effect on the payload already set.
    m.setSize(WidgetSizes::Large);
    EXPECT_EQ(m.columns(), 4);
    EXPECT_EQ(m.spacing(), 4);
    EXPECT_EQ(m.visibleCount(412, 1000), 6); // never more than there are
}

} // namespace
