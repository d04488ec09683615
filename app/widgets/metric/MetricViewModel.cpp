/*
 * Holds one metric payload and works out from it the colours, trend look and sparkline that the
 * view reads. The data is replaced whole by readPayload() or setData(), and recompute() compares
 * its symbol, colour and trend with those last told, so the tone signal goes out only on a
 * difference.
 */
#include "widgets/metric/MetricViewModel.h"

#include "widgets/common/WidgetLook.h"

namespace tarvik::widgets {

MetricViewModel::MetricViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void MetricViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::MetricWidgetData>();
    // Without metric data the cell falls back to an empty metric, not the previous figures.
    m_data = data ? *data : model::MetricWidgetData{};
}

void MetricViewModel::recompute() {
    if (m_data.icon == m_toldIcon && m_data.color == m_toldColor && m_data.trend == m_toldTrend)
        return;
    // Stored before the signal, so a slot that leads back here finds nothing new to tell.
    m_toldIcon = m_data.icon;
    m_toldColor = m_data.color;
    m_toldTrend = m_data.trend;
    Q_EMIT toneChanged();
}

void MetricViewModel::setData(model::MetricWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

QColor MetricViewModel::iconColor() const {
    return payloadColor(m_data.color, QStringLiteral("8B949E"));
}

QColor MetricViewModel::valueColor() const {
    // White in both appearances when the payload gives no colour.
    return payloadColor(m_data.color, QStringLiteral("FFFFFF"));
}

QString MetricViewModel::trendIcon() const {
    return trendLook(m_data.trend).icon;
}

QColor MetricViewModel::trendColor() const {
    return trendLook(m_data.trend).color;
}

bool MetricViewModel::showsSparkline() const {
    // One value makes no line, and paintSparkline() draws nothing below two.
    return m_data.sparkline && m_data.sparkline->size() >= 2 && !small();
}

QList<double> MetricViewModel::sparkline() const {
    if (!m_data.sparkline)
        return {};
    return QList<double>(m_data.sparkline->begin(), m_data.sparkline->end());
}

} // namespace tarvik::widgets
