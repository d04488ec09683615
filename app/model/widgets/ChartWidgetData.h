#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

struct ChartDataPoint {
    double x = 0; // seconds since 1970-01-01 UTC
    double y = 0;
    std::optional<QString> label;

    TK_RECORD(ChartDataPoint, TK_FIELD(x, required), TK_FIELD(y, required), TK_FIELD(label, optional))
};

// A series is identified by its label: `id` is set to the label on decoding and never written.
struct ChartSeries {
    QString id;
    QString label;
    std::optional<QString> color; // hex; drawn as "007AFF" when absent
    std::vector<ChartDataPoint> dataPoints;

    TK_RECORD(ChartSeries, TK_FIELD(label, required), TK_FIELD(color, optional),
              TK_FIELD(dataPoints, required))
    static void tkAfterDecode(const KeyedReader&, ChartSeries& s) { s.id = s.label; }
};

// The closed range of y values a chart shows.
struct ChartYDomain {
    double lower = 0;
    double upper = 1;
    // The range of these values padded by a tenth of their span, held at 0 below unless the whole
    // padded range lies below 0; 0 to 1 for no values or a percent axis.
    static ChartYDomain of(const std::vector<double>& values, bool percent);
    friend bool operator==(const ChartYDomain&, const ChartYDomain&) = default;
};

// The payload of the "chart" kind.
struct ChartWidgetData {
    QString chartType; // "bar", "area", anything else draws lines
    std::vector<ChartSeries> series;
    std::optional<QString> xAxisLabel;
    std::optional<QString> yAxisLabel;
    std::optional<QString> yAxisFormat;
    std::optional<QString> title;
    std::optional<QString> url;

    TK_RECORD(ChartWidgetData, TK_FIELD(chartType, required), TK_FIELD(series, required),
              TK_FIELD(xAxisLabel, optional), TK_FIELD(yAxisLabel, optional), TK_FIELD(yAxisFormat, optional),
              TK_FIELD(title, optional), TK_FIELD(url, optional))

    // 0 to 1 for "percent"; otherwise the data's range padded by a tenth of its span, the lower
    // bound held at 0 unless the whole padded range lies below 0, where it follows the data.
    ChartYDomain yDomain() const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ChartDataPoint)
TK_STD_HASH(tarvik::model::ChartSeries)
TK_STD_HASH(tarvik::model::ChartWidgetData)
