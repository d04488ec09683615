#include "MetricWidgetData.h"

namespace tarvik::model {

MetricWidgetData MetricWidgetData::decode(const KeyedReader& r) {
    MetricWidgetData d;
    d.value = r.decode<QString>("value");
    d.label = r.decode<QString>("label");
    d.trend = r.optional<QString>("trend");
    d.trendValue = r.optional<QString>("trendValue");
    d.sparkline = r.optional<std::vector<double>>("sparkline");
    d.icon = r.optional<QString>("icon");
    d.color = r.optional<QString>("color");
    d.url = r.optional<QString>("url");
    return d;
}

void MetricWidgetData::encode(KeyedWriter& w) const {
    w.encode("value", value);
    w.encode("label", label);
    w.encode("trend", trend);
    w.encode("trendValue", trendValue);
    w.encode("sparkline", sparkline);
    w.encode("icon", icon);
    w.encode("color", color);
    w.encode("url", url);
}

} // namespace tarvik::model
