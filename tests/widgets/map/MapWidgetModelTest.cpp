#include "widgets/map/MapWidgetModel.h"

#include "model/assets/WidgetData.h"
#include "model/coding/CodingJSON.h"
#include "model/widgets/MapWidgetData.h"
#include "widgets/links/WidgetOpener.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using tarvik::model::MapWidgetData;
using tarvik::model::WidgetData;
using tarvik::widgets::fitPins;
using tarvik::widgets::MapPin;
using tarvik::widgets::MapWidgetModel;
using tarvik::widgets::WidgetOpener;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

MapWidgetData map(std::string_view json) {
    return tarvik::model::sharedJSONDecoder().decode<MapWidgetData>(json);
}

TEST(MapPins, ReadTheirPlaceUnderAnyCommonSpelling) {
    // Latitude and longitude must be numbers within range, so 91, -181 and quoted "60" drop the
    // pin. Zero for both is a real place and is kept, and a missing title just leaves the label
    // empty.
    struct Case {
        const char* json;
        bool kept;
        const char* label;
    } cases[] = {
        {R"({"lat":60.17,"lon":24.94,"title":"Helsinki"})", true, "Helsinki"},
        {R"({"latitude":-33.9,"longitude":151.2,"label":"Sydney"})", true, "Sydney"},
        {R"({"lat":51.5,"lng":-0.12,"name":"London"})", true, "London"},
        {R"({"lat":0,"lon":0})", true, ""},
        {R"({"lat":91,"lon":0})", false, ""},
        {R"({"lat":10,"lon":-181})", false, ""},
        {R"({"lat":"60","lon":"24"})", false, ""},
        {R"({"title":"nowhere"})", false, ""},
        {R"([1,2])", false, ""},
    };
    for (const auto& c : cases) {
        const auto pin = MapPin::read(tarvik::model::parseJSON(std::string_view(c.json)));
        EXPECT_EQ(pin.has_value(), c.kept) << c.json;
        if (pin) {
            EXPECT_EQ(pin->label, q(c.label)) << c.json;
        }
    }
}

TEST(MapPins, TheAutomaticCameraFitsEveryPinInsideTheInset) {
    const std::vector<MapPin> pins = {
        {60.17, 24.94, q("Helsinki"), {}}, {59.33, 18.07, q("Stockholm"), {}}, {59.91, 10.75, q("Oslo"), {}}};
    const auto points = fitPins(pins, 400, 200, 24);
    // The points are indexed below, so a wrong count must stop the test.
    ASSERT_EQ(points.size(), 3u);
    for (const auto& p : points) {
        // The outermost pins land right on the inset, so the bounds allow for rounding.
        EXPECT_GE(p.x(), 24 - 1e-6);
        EXPECT_LE(p.x(), 376 + 1e-6);
        EXPECT_GE(p.y(), 24 - 1e-6);
        EXPECT_LE(p.y(), 176 + 1e-6);
    }
    // West to east and north to south keep their order on screen.
    EXPECT_LT(points[2].x(), points[1].x());
    EXPECT_LT(points[1].x(), points[0].x());
    EXPECT_LT(points[0].y(), points[1].y());
    // The spread fills the usable area along its tighter axis.
    const double spreadX = points[0].x() - points[2].x();
    const double spreadY = std::max({points[0].y(), points[1].y(), points[2].y()}) -
                           std::min({points[0].y(), points[1].y(), points[2].y()});
    // The usable area is 400 - 2 * 24 = 352 wide and 200 - 2 * 24 = 152 high. One scale serves
    // both axes, so only the tighter one has to be filled.
    EXPECT_TRUE(std::abs(spreadX - 352) < 1e-6 || std::abs(spreadY - 152) < 1e-6)
        << spreadX << " " << spreadY;

    // A lone pin (or pins on one spot) sits in the middle, with no division by zero.
    const auto lone = fitPins({pins[0], pins[0]}, 300, 100, 24);
    // Two equal pins have no spread to scale by, so both go to the centre of the 300 by 100 view.
    EXPECT_DOUBLE_EQ(lone[0].x(), 150);
    EXPECT_DOUBLE_EQ(lone[1].y(), 50);
    EXPECT_TRUE(fitPins({}, 300, 100, 24).empty());
    // Near the poles the projection is held at its edge.
    const auto polar = fitPins({{89.9, 0, {}, {}}, {-89.9, 0, {}, {}}}, 100, 100, 10);
    // The Mercator formula grows without bound towards the poles, so latitudes are clamped before
    // projecting.
    EXPECT_TRUE(std::isfinite(polar[0].y()) && std::isfinite(polar[1].y()));
}

TEST(MapWidgetModel, APinOpensItsPlaceThroughTheOpener) {
    std::vector<QUrl> opened;
    WidgetOpener opener([&](const QUrl& url) { opened.push_back(url); });
    // The opener is installed by pointer and is a local, so it is taken out again before the test
    // ends.
    WidgetOpener::install(&opener);

    MapWidgetModel m;
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(map(
        R"j({"pins":[{"lat":60.1699,"lon":24.9384,"title":"Helsinki"},{"lat":"x"}],"url":"javascript:alert(1)"})j"))));
    m.setViewWidth(300);
    m.setViewHeight(200);
    // The second pin has text for its latitude and is dropped, which is why opening index 1 fails
    // below.
    ASSERT_EQ(m.pins().size(), 1);
    // A single pin is centred: half of the width 300.
    EXPECT_DOUBLE_EQ(m.pins()[0].toMap().value(q("pinX")).toDouble(), 150);
    EXPECT_TRUE(m.mapUrl().isEmpty()); // only web addresses are offered

    EXPECT_TRUE(m.openPin(0));
    EXPECT_FALSE(m.openPin(1));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), q("https"));
    const QUrlQuery query(opened[0]);
    // Coordinates are written with six decimals, so 60.1699 is padded to 60.169900.
    EXPECT_EQ(query.queryItemValue(q("mlat")), q("60.169900"));
    EXPECT_EQ(query.queryItemValue(q("mlon")), q("24.938400"));

    // This size hides the labels, and full content brings them back without a change of size.
    m.setSize(1);
    EXPECT_FALSE(m.showsLabels());
    m.setFullContent(true);
    EXPECT_TRUE(m.showsLabels());
    WidgetOpener::install(nullptr);
}

} // namespace
