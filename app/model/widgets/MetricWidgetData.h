#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(MetricWidgetData, value, label, trend, trendValue, sparkline, icon, color, url)

    static MetricWidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MetricWidgetData)
