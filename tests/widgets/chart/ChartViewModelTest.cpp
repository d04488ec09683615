/*
 * Feeds JSON payloads to a ChartViewModel and checks what it derives from them: marks, height,
 * axes and legend, series colours and the y domain. The size is handed in separately from the
 * payload, so the same chart can be tried at several sizes. The last two tests call axisTicks and
 * separatedLabels, free functions on plain numbers that need neither a model nor a scene.
 */
#include "widgets/chart/ChartViewModel.h"
#include "widgets/chart/ChartPlot.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using Marks = ChartViewModel::Marks;

// The extra text lands behind the series array, so it must bring its own leading comma, as the
// title below does.
WidgetPayload chart(const char* type, const char* series, const char* extra = "") {
    return WidgetPayload::fromJson(QByteArray(QByteArray("{\"type\":\"chart\",\"chartType\":\"") + type +
                                              "\",\"series\":[" + series + "]" + extra + "}"));
}

const char* kOne = R"({"label":"A","dataPoints":[{"x":0,"y":10},{"x":1,"y":20}]})";
const char* kTwo =
    R"({"label":"A","dataPoints":[{"x":0,"y":10}]},{"label":"B","color":"FF0000","dataPoints":[{"x":0,"y":5}]})";

// An unknown word and a known one in the wrong case both fall back to lines.
TEST(ChartViewModel, ChartTypePicksTheMarksCaseSensitively) {
    const std::pair<const char*, Marks> cases[] = {
        {"bar", Marks::Bar},  {"area", Marks::Area}, {"line", Marks::Line},
        {"Bar", Marks::Line}, {"pie", Marks::Line},
    };
    for (const auto& [type, marks] : cases) {
        ChartViewModel vm;
        vm.setPayload(chart(type, kOne));
        EXPECT_EQ(vm.marks(), marks) << type;
    }
}

TEST(ChartViewModel, SizeDecidesHeightAxesAndLegend) {
    struct Case {
        int size;
        const char* series;
        double height;
        bool axes;
        bool legend;
    };
    // Among these sizes, small alone halves the height to 80 and hides axes and legend; in the
    // others the legend also needs a second series.
    const Case cases[] = {
        {int(model::WidgetSize::small), kTwo, 80, false, false},
        {int(model::WidgetSize::small), kOne, 80, false, false},
        {int(model::WidgetSize::medium), kTwo, 160, true, true},
        {int(model::WidgetSize::medium), kOne, 160, true, false},
        {int(model::WidgetSize::icon), kTwo, 160, true, true},
        {int(model::WidgetSize::row), kOne, 160, true, false},
        {int(model::WidgetSize::xlarge), kTwo, 160, true, true},
    };
    for (const auto& c : cases) {
        ChartViewModel vm;
        vm.setPayload(chart("line", c.series));
        vm.setSize(c.size);
        EXPECT_EQ(vm.chartHeight(), c.height) << c.size;
        EXPECT_EQ(vm.axesVisible(), c.axes) << c.size;
        EXPECT_EQ(vm.legendVisible(), c.legend) << c.size;
    }
}

TEST(ChartViewModel, EmptySeriesShowNoDataButKeepTheTitle) {
    ChartViewModel vm;
    vm.setPayload(chart("bar", "", R"(,"title":"Sales")"));
    EXPECT_TRUE(vm.empty());
    EXPECT_TRUE(vm.hasTitle());
    EXPECT_EQ(vm.title(), u"Sales"_s);
    // Series without points are not empty: an empty chart over 0...1.1.
    vm.setPayload(chart("bar", R"({"label":"A","dataPoints":[]})"));
    // Emptiness counts series, not points. With no values the domain ends a tenth above 1, while
    // its lower end stays at 0.
    EXPECT_FALSE(vm.empty());
    EXPECT_DOUBLE_EQ(vm.yLower(), 0);
    EXPECT_DOUBLE_EQ(vm.yUpper(), 1.1);
}

TEST(ChartViewModel, SeriesColourDefaultsAndLabelsShareOneLegendEntry) {
    ChartViewModel vm;
    vm.setPayload(chart("line",
                        R"({"label":"A","dataPoints":[]},{"label":"A","color":"00FF00","dataPoints":[]},)"
                        R"({"label":"B","color":"80FF0000","dataPoints":[]})"));
    ASSERT_EQ(vm.series().size(), 3u);
    EXPECT_EQ(vm.series()[0].color.name(), u"#007aff"_s);
    // Eight digits carry the alpha first: 0x80 is 128, so the alpha is 128/255, about 0.502. The
    // tolerance covers rounding inside QColor.
    EXPECT_NEAR(vm.series()[2].color.alphaF(), 128.0 / 255.0, 1e-3);
    const auto legend = vm.legend();
    // The two series labelled A share an entry, which keeps the first one's default blue and not
    // the second one's 00FF00.
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].label, u"A"_s);
    EXPECT_EQ(legend[0].color.name(), u"#007aff"_s);
    EXPECT_EQ(legend[1].label, u"B"_s);
}

TEST(ChartViewModel, StackingMarksWidenTheDomainToTheStacksTops) {
    struct Case {
        const char* type;
        double lower;
        double upper;
    };
    // Two series at one x, 10 and 5: lines span 5...10, stacked bars and areas reach 15.
    const Case cases[] = {{"line", 4.5, 10.5}, {"bar", 4, 16}, {"area", 4, 16}};
    for (const auto& c : cases) {
        ChartViewModel vm;
        vm.setPayload(chart(c.type, kTwo));
        EXPECT_DOUBLE_EQ(vm.yLower(), c.lower) << c.type;
        EXPECT_DOUBLE_EQ(vm.yUpper(), c.upper) << c.type;
    }
    // A percent chart ends at 1 here even though the stack reaches 15.
    ChartViewModel percent;
    percent.setPayload(chart("bar", kTwo, R"(,"yAxisFormat":"percent")"));
    EXPECT_DOUBLE_EQ(percent.yUpper(), 1);
}

TEST(ChartViewModel, APayloadOfAnotherKindDrawsNoData) {
    ChartViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(R"({"type":"metric","label":"A","value":"1"})"));
    EXPECT_TRUE(vm.empty());
    EXPECT_FALSE(vm.hasTitle());
}

TEST(ChartPlot, AxisTicksAreRoundStepsInsideTheDomain) {
    // Ticks are multiples of the step, not offsets from the lower end: 9...21 starts at 10, and
    // 0...55 stops at 40 because 60 lies outside.
    EXPECT_EQ(axisTicks(9, 21), (std::vector<double>{10, 15, 20}));
    EXPECT_EQ(axisTicks(0, 1), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(axisTicks(0, 55), (std::vector<double>{0, 20, 40}));
    EXPECT_TRUE(axisTicks(5, 5).empty());
    EXPECT_TRUE(axisTicks(3, 1).empty());
}

TEST(ChartPlot, DateLabelsThatWouldRunIntoEachOtherAreLeftOut) {
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        Spans spans;
        std::vector<size_t> kept;
    };
    // The first label is kept, then the last, and a middle one needs room on both sides. A gap of
    // 4 is enough (30 to 34) and 2 is not (90 to 92). When the last collides with the first, the
    // first wins.
    const Case cases[] = {
        {"room for all", {{0, 30}, {100, 130}, {200, 230}}, {0, 1, 2}},
        {"the middle one touches the last", {{0, 30}, {60, 90}, {92, 122}}, {0, 2}},
        {"the middle one touches the first", {{0, 30}, {32, 62}, {100, 130}}, {0, 2}},
        {"first and last overlap", {{0, 30}, {10, 40}, {20, 50}}, {0}},
        {"exactly the gap apart", {{0, 30}, {34, 64}}, {0, 1}},
        {"two overlapping", {{0, 30}, {20, 50}}, {0}},
        {"one", {{0, 30}}, {0}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(separatedLabels(c.spans), c.kept) << c.name;
}

} // namespace
} // namespace tarvik::widgets
