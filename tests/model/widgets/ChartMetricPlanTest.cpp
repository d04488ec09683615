/*
 * Checks the payload types of chart, metric and plan widgets: which JSON they accept, what they
 * derive from it and what they write back. decodes only tells whether a text is accepted, while
 * decodeJSON gives the value whose derived parts (series id, completed count, current step) and
 * round trip are compared. The y range is checked on charts built by hand.
 */
#include "PayloadTesting.h"

#include "model/widgets/ChartWidgetData.h"
#include "model/widgets/MetricWidgetData.h"
#include "model/widgets/PlanWidgetData.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// Builds a chart with exactly one series, even for an empty list, so callers may index series[0].
// The x values count up from 0, and the id equals the label, as in a decoded series.
ChartWidgetData chartWithValues(std::initializer_list<double> ys, std::optional<QString> format = {}) {
    ChartWidgetData d;
    d.chartType = QStringLiteral("line");
    d.yAxisFormat = std::move(format);
    ChartSeries s;
    s.id = s.label = QStringLiteral("s");
    double x = 0;
    for (double y : ys)
        s.dataPoints.push_back({x++, y, {}});
    d.series.push_back(s);
    return d;
}

TEST(ChartWidgetData, YDomain) {
    // Without the percent format, a tenth of the data's spread is added at each end, and the lower
    // end is held at 0 unless every value is negative. So 10 and 20 give 9 to 21, while -5 and 10,
    // with a spread of 15, give 0 to 11.5. No values count as 0 to 1. The format is matched by
    // exact case, so "Percent" is treated as ordinary data.
    struct Case {
        std::vector<double> ys;
        std::optional<const char*> format;
        double lower, upper;
    } cases[] = {
        {{10, 20}, std::nullopt, 9, 21},
        {{0, 50}, std::nullopt, 0, 55},
        {{-5, 10}, std::nullopt, 0, 11.5},
        {{5, 5}, std::nullopt, 5, 5},
        {{}, std::nullopt, 0, 1.1},
        {{3, 250}, "percent", 0, 1},
        {{10, 20}, "Percent", 9, 21},
        // Every value below zero: the range follows the data instead of inverting.
        {{-5, -3}, std::nullopt, -5.2, -2.8},
        {{-4, -4}, std::nullopt, -4, -4},
        {{-10, 0}, std::nullopt, 0, 1},
    };
    for (const auto& c : cases) {
        ChartWidgetData d =
            chartWithValues({}, c.format ? std::optional(QString::fromUtf8(*c.format)) : std::nullopt);
        // All points share x = 0, since the range depends on y alone.
        for (double y : c.ys)
            d.series[0].dataPoints.push_back({0, y, {}});
        const auto domain = d.yDomain();
        // A tenth of the spread is rarely exact in a double, so the bounds are compared with a
        // tolerance.
        EXPECT_NEAR(domain.lower, c.lower, 1e-9) << ::testing::PrintToString(c.ys);
        EXPECT_NEAR(domain.upper, c.upper, 1e-9) << ::testing::PrintToString(c.ys);
        EXPECT_LE(domain.lower, domain.upper);
    }
    EXPECT_EQ(ChartWidgetData{}.yDomain(), (ChartYDomain{0, 1.1})); // no series at all
}

TEST(ChartWidgetData, DecodingIsStrict) {
    const std::string ok = R"({"chartType":"bar","series":[{"label":"a","dataPoints":[{"x":1,"y":2}]}]})";
    // An empty series list is accepted but a missing one is not. Numbers are not read from
    // strings, and an optional field may be null but not of another type.
    struct Case {
        std::string json;
        bool ok;
    } cases[] = {
        {ok, true},
        {R"({"chartType":"bar","series":[]})", true},
        {R"({"series":[]})", false},
        {R"({"chartType":"bar"})", false},
        {R"({"chartType":"bar","series":[{"dataPoints":[]}]})", false},
        {R"({"chartType":"bar","series":[{"label":"a"}]})", false},
        {R"({"chartType":"bar","series":[{"label":"a","dataPoints":[{"y":2}]}]})", false},
        {R"({"chartType":"bar","series":[{"label":"a","dataPoints":[{"x":"1","y":2}]}]})", false},
        {R"({"chartType":"bar","series":[],"title":3})", false},
        {R"({"chartType":"bar","series":[],"title":null,"url":null})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<ChartWidgetData>(c.json), c.ok) << c.json;
}

TEST(ChartWidgetData, SeriesIdIsItsLabelAndIsNeverWritten) {
    const auto d = decodeJSON<ChartWidgetData>(
        R"({"type":"chart","chartType":"area","xAxisLabel":"t","yAxisLabel":"v","yAxisFormat":"percent","title":"T","url":"u",
            "series":[{"label":"cpu","color":"F00","dataPoints":[{"x":1.5,"y":-2,"label":"p"}]},{"label":"cpu","dataPoints":[]}]})");
    EXPECT_EQ(d.series[0].id, QStringLiteral("cpu"));
    // Two series with one label get the same id, so the id does not tell the series of a chart
    // apart.
    EXPECT_EQ(d.series[0].id, d.series[1].id);
    const auto series = encodeObject(d).at("series").as_array()[0].as_object();
    // No id is written. This encoder spells dataPoints as data_points, while the plain encoder in
    // the metric test keeps trendValue as it is.
    EXPECT_EQ(keysOf(series), (std::vector<std::string>{"label", "color", "data_points"}));
    // Equality holds although the id is not written, because decoding takes it from the label
    // again.
    EXPECT_EQ(roundTrip(d), d);
}

TEST(MetricWidgetData, DecodingAndRoundTrip) {
    EXPECT_TRUE(decodes<MetricWidgetData>(R"({"value":"42","label":"Users"})"));
    // The value is text: a bare 42 is refused, not converted.
    EXPECT_FALSE(decodes<MetricWidgetData>(R"({"value":42,"label":"Users"})"));
    EXPECT_FALSE(decodes<MetricWidgetData>(R"({"value":"42"})"));
    EXPECT_FALSE(decodes<MetricWidgetData>(R"({"value":"42","label":"x","sparkline":["1"]})"));
    const auto d = decodeJSON<MetricWidgetData>(
        R"({"value":"42","label":"Users","trend":"Up","trendValue":"+3","sparkline":[1,2.5],"icon":"person","color":"0F0","url":"u"})");
    EXPECT_EQ(d.trend, QStringLiteral("Up")); // kept as sent
    EXPECT_EQ(roundTrip(d), d);
    const auto o = plainJSONEncoder().encodeValue(d).as_object();
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"value", "label", "trend", "trendValue", "sparkline",
                                                   "icon", "color", "url"}));
}

TEST(PlanWidgetData, DerivedValues) {
    const auto plan = decodeJSON<PlanWidgetData>(R"({"title":"P","steps":[
        {"id":"1","label":"a","status":"completed"},
        {"id":"2","label":"b","status":"failed"},
        {"id":"3","label":"c","status":"in_progress"},
        {"id":"4","label":"d","status":"completed","detail":""},
        {"id":"5","label":"e","status":"in_progress"},
        {"id":"6","label":"f","status":"Completed"}]})");
    // Steps 1 and 4 count. Step 6 does not, because "Completed" differs in case.
    EXPECT_EQ(plan.completedCount(), 2);
    ASSERT_TRUE(plan.currentStep());
    // Steps 3 and 5 are both in progress; the first in list order is the current one.
    EXPECT_EQ(plan.currentStep()->id(), QStringLiteral("3"));

    const auto idle = decodeJSON<PlanWidgetData>(
        R"({"title":"P","steps":[{"id":"1","label":"a","status":"In_Progress"}]})");
    EXPECT_FALSE(idle.currentStep());
    EXPECT_EQ(idle.completedCount(), 0);
    EXPECT_EQ(roundTrip(plan), plan);
}

TEST(PlanWidgetData, DecodingIsStrict) {
    EXPECT_FALSE(decodes<PlanWidgetData>(R"({"steps":[]})"));
    EXPECT_FALSE(decodes<PlanWidgetData>(R"({"title":"P","steps":[{"id":"1","label":"a"}]})"));
    EXPECT_FALSE(
        decodes<PlanWidgetData>(R"({"title":"P","steps":[{"id":"1","label":"a","status":"x","detail":1}]})"));
    // The status is free text, so the unknown "x" decodes, and a null detail is accepted where the
    // number above is refused.
    EXPECT_TRUE(decodes<PlanWidgetData>(
        R"({"title":"P","steps":[{"id":"1","label":"a","status":"x","detail":null}]})"));
}

} // namespace
