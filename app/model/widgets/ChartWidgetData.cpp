#include "ChartWidgetData.h"

#include <algorithm>

namespace tarvik::model {

ChartDataPoint ChartDataPoint::decode(const KeyedReader& r) {
    ChartDataPoint p;
    p.x = r.decode<double>("x");
    p.y = r.decode<double>("y");
    p.label = r.optional<QString>("label");
    return p;
}

void ChartDataPoint::encode(KeyedWriter& w) const {
    w.encode("x", x);
    w.encode("y", y);
    w.encode("label", label);
}

ChartSeries ChartSeries::decode(const KeyedReader& r) {
    ChartSeries s;
    s.label = r.decode<QString>("label");
    s.id = s.label;
    s.color = r.optional<QString>("color");
    s.dataPoints = r.decode<std::vector<ChartDataPoint>>("dataPoints");
    return s;
}

void ChartSeries::encode(KeyedWriter& w) const {
    w.encode("label", label);
    w.encode("color", color);
    w.encode("dataPoints", dataPoints);
}

ChartWidgetData ChartWidgetData::decode(const KeyedReader& r) {
    ChartWidgetData d;
    d.chartType = r.decode<QString>("chartType");
    d.series = r.decode<std::vector<ChartSeries>>("series");
    d.xAxisLabel = r.optional<QString>("xAxisLabel");
    d.yAxisLabel = r.optional<QString>("yAxisLabel");
    d.yAxisFormat = r.optional<QString>("yAxisFormat");
    d.title = r.optional<QString>("title");
    d.url = r.optional<QString>("url");
    return d;
}

void ChartWidgetData::encode(KeyedWriter& w) const {
    w.encode("chartType", chartType);
    w.encode("series", series);
    w.encode("xAxisLabel", xAxisLabel);
    w.encode("yAxisLabel", yAxisLabel);
    w.encode("yAxisFormat", yAxisFormat);
    w.encode("title", title);
    w.encode("url", url);
}

ChartYDomain ChartWidgetData::yDomain() const {
    if (yAxisFormat && *yAxisFormat == QLatin1String("percent"))
        return {0, 1};
    bool any = false;
    double low = 0;
    double high = 1;
    for (const auto& s : series)
        for (const auto& p : s.dataPoints) {
            if (!any) {
                low = high = p.y;
                any = true;
            } else {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
    const double pad = (high - low) * 0.1;
    const double upper = high + pad;
    double lower = low - pad >= 0 ? low - pad : 0;
    // With every value far enough below 0 the floor at 0 would invert the range: follow the data.
    if (upper < lower)
        lower = low - pad;
    return {lower, upper};
}

} // namespace tarvik::model
