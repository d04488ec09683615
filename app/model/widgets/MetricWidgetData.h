#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "metric" kind: one headline figure, held as text.
struct MetricWidgetData {
    QString value;
    QString label;
    std::optional<QString> trend; // "up", "down", "flat"; other texts are kept and mean no direction
    std::optional<QString> trendValue;
    std::optional<std::vector<double>> sparkline;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> url;

    TK_RECORD(MetricWidgetData, TK_FIELD(value, required), TK_FIELD(label, required),
              TK_FIELD(trend, optional), TK_FIELD(trendValue, optional), TK_FIELD(sparkline, optional),
              TK_FIELD(icon, optional), TK_FIELD(color, optional), TK_FIELD(url, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MetricWidgetData)
