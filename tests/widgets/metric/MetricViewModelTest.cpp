/*
 * Checks what a metric tile derives from its payload and size: trend row, colours, sparkline
 * visibility and spacing, and when a change of tone is signalled. The tests build a payload from
 * one fixed metric plus a JSON fragment, set it on a view model and read the results back. The
 * sparkline tests attach a line to such a model to see its values follow, and check the geometry
 * of the smoothed path directly.
 */
#include "widgets/metric/MetricViewModel.h"
#include "widgets/metric/Sparkline.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The fragment is pasted between the last member and the closing brace, so it must be empty or
// start with a comma. For example, a fragment adding a trend yields an object with type, label,
// value and trend.
WidgetPayload metric(const char* extra) {
    return WidgetPayload::fromJson(
        QByteArray(QByteArray(R"({"type":"metric","label":"Users","value":"12")") + extra + "}"));
}

TEST(MetricViewModel, TrendRowAndItsColour) {
    struct Case {
        const char* extra;
        bool row;
        const char* icon;
        const char* color;
    };
    // The row depends on trendValue alone, while the icon and colour depend on trend alone: the
    // last case has an arrow and green but no row. Matching is case-sensitive, so "Up" counts as
    // unknown and gets no icon and the neutral grey, yet keeps its row.
    const Case cases[] = {
        {R"(,"trend":"up","trendValue":"+5%")", true, "arrow.up.right", "#3fb950"},
        {R"(,"trend":"down","trendValue":"-5%")", true, "arrow.down.right", "#f85149"},
        {R"(,"trend":"flat","trendValue":"0%")", true, "arrow.right", "#8b949e"},
        {R"(,"trend":"Up","trendValue":"+5%")", true, "", "#8b949e"},
        {R"(,"trendValue":"+5%")", true, "", "#8b949e"},
        {R"(,"trend":"up")", false, "arrow.up.right", "#3fb950"},
    };
    for (const auto& c : cases) {
        MetricViewModel vm;
        vm.setPayload(metric(c.extra));
        EXPECT_EQ(vm.showsTrend(), c.row) << c.extra;
        EXPECT_EQ(vm.trendIcon(), QString::fromUtf8(c.icon)) << c.extra;
        EXPECT_EQ(vm.trendColor().name(), QString::fromUtf8(c.color)) << c.extra;
    }
}

TEST(MetricViewModel, ColoursWithoutAndWithThePayloadsColour) {
    MetricViewModel vm;
    vm.setPayload(metric(""));
    EXPECT_EQ(vm.iconColor().name(), u"#8b949e"_s);
    EXPECT_FALSE(vm.hasColor());
    // The payload's colour comes without a leading hash and in upper case; QColor::name gives it
    // back with the hash and in lower case.
    vm.setPayload(metric(R"(,"color":"4285F4")"));
    EXPECT_EQ(vm.iconColor().name(), u"#4285f4"_s);
    EXPECT_EQ(vm.valueColor().name(), u"#4285f4"_s);
    EXPECT_TRUE(vm.hasColor());
}

TEST(MetricViewModel, SparklineNeedsTwoValuesAndALargerSize) {
    struct Case {
        const char* extra;
        model::WidgetSize size;
        bool shown;
    };
    // One value is too few even at the large size, and two are enough at medium. Small hides the
    // line despite two values, whereas icon shows it.
    const Case cases[] = {
        {R"(,"sparkline":[1,2])", model::WidgetSize::medium, true},
        {R"(,"sparkline":[1,2])", model::WidgetSize::small, false},
        {R"(,"sparkline":[1])", model::WidgetSize::large, false},
        {R"(,"sparkline":[])", model::WidgetSize::large, false},
        {"", model::WidgetSize::large, false},
        {R"(,"sparkline":[1,2,3])", model::WidgetSize::icon, true},
    };
    for (const auto& c : cases) {
        MetricViewModel vm;
        vm.setPayload(metric(c.extra));
        vm.setSize(int(c.size));
        EXPECT_EQ(vm.showsSparkline(), c.shown) << c.extra << " " << int(c.size);
    }
}

// The symbol, colours and arrow are told only when the payload changes one of them, and the values
// read then are the new payload's.
TEST(MetricViewModel, ToneToldOnlyWhenItChanges) {
    MetricViewModel vm;
    int told = 0;
    QObject::connect(&vm, &MetricViewModel::toneChanged, [&told] { ++told; });
    struct Step {
        const char* extra;
        int told;
        const char* trendColor;
        const char* iconColor;
    };
    // The counts are running totals over one model. The second step changes just the trend's text,
    // so the total stays 1; the fourth drops that text but adds a colour, which makes 3; the last
    // adds only a sparkline and leaves it at 4.
    const Step steps[] = {
        {R"(,"trend":"up","trendValue":"+5%")", 1, "#3fb950", "#8b949e"},
        {R"(,"trend":"up","trendValue":"+6%")", 1, "#3fb950", "#8b949e"},
        {R"(,"trend":"down","trendValue":"+6%")", 2, "#f85149", "#8b949e"},
        {R"(,"trend":"down","color":"4285F4")", 3, "#f85149", "#4285f4"},
        {R"(,"trend":"down","color":"4285F4","icon":"person")", 4, "#f85149", "#4285f4"},
        {R"(,"trend":"down","color":"4285F4","icon":"person","sparkline":[1,2])", 4, "#f85149", "#4285f4"},
    };
    for (const Step& step : steps) {
        vm.setPayload(metric(step.extra));
        EXPECT_EQ(told, step.told) << step.extra;
        EXPECT_EQ(vm.trendColor().name(), QString::fromUtf8(step.trendColor)) << step.extra;
        EXPECT_EQ(vm.iconColor().name(), QString::fromUtf8(step.iconColor)) << step.extra;
    }
}

// A sparkline given a metric draws the metric's values as each payload comes, and ignores values
// written to it meanwhile.
TEST(Sparkline, FollowsItsMetricsValues) {
    MetricViewModel vm;
    vm.setPayload(metric(R"(,"sparkline":[1,2,3])"));
    Sparkline line;
    line.setValues({9, 9});
    // Attaching takes over the metric's current values at once, replacing the 9, 9 written before,
    // without waiting for the next payload. The model is declared first, so it outlives the line
    // that points to it.
    line.setMetric(&vm);
    EXPECT_EQ(line.values(), (QList<double>{1, 2, 3}));
    vm.setPayload(metric(R"(,"sparkline":[4,5])"));
    EXPECT_EQ(line.values(), (QList<double>{4, 5}));
    line.setValues({9, 9});
    EXPECT_EQ(line.values(), (QList<double>{4, 5}));
    // A payload without a sparkline clears the line; neither the former values nor the ignored 9,
    // 9 come back.
    vm.setPayload(metric(""));
    EXPECT_TRUE(line.values().isEmpty());
}

TEST(MetricViewModel, SmallSizeTightensTheSpacing) {
    MetricViewModel vm;
    vm.setSize(int(model::WidgetSize::small));
    EXPECT_EQ(vm.spacing(), 4);
    // The same model is reused after the small size, so this also shows that the spacing returns
    // to 8.
    for (auto s : {model::WidgetSize::icon, model::WidgetSize::row, model::WidgetSize::medium,
                   model::WidgetSize::xlarge}) {
        vm.setSize(int(s));
        EXPECT_EQ(vm.spacing(), 8);
    }
}

TEST(Sparkline, SmoothPathPassesThroughEveryPoint) {
    const QList<QPointF> points{{0, 10}, {10, 0}, {20, 5}, {30, 5}};
    const QPainterPath path = smoothPath(points);
    // The path is one move followed by a cubic curve per further point, and a cubic takes three
    // elements: two control points and its end. Four points give 1 + 3 × 3 = 10 elements, with the
    // given points at 0, 3, 6 and 9.
    ASSERT_EQ(path.elementCount(), 1 + 3 * 3);
    EXPECT_EQ(QPointF(path.elementAt(0)), points[0]);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(QPointF(path.elementAt(3 * i)), points[i]);
    EXPECT_TRUE(smoothPath({}).isEmpty());
}

} // namespace
} // namespace tarvik::widgets
