/*
 * Holds one status record and derives the dot's colour, the detail rows and the reconnect button
 * from it on each read.
 */
#include "widgets/status/StatusViewModel.h"

#include "widgets/common/WidgetLook.h"

namespace tarvik::widgets {

StatusViewModel::StatusViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void StatusViewModel::readPayload(const WidgetPayload& payload) {
    // A payload of another type replaces the old status with a placeholder, so no stale state
    // stays on show.
    if (const auto* data = payload.as<model::StatusWidgetData>())
        m_data = *data;
    else
        m_data = {QStringLiteral("unknown"), QStringLiteral("No status"), {}, {}};
}

void StatusViewModel::setData(model::StatusWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void StatusViewModel::setCanReconnect(bool can) {
    if (can == m_canReconnect)
        return;
    m_canReconnect = can;
    Q_EMIT changed();
}

QColor StatusViewModel::dotColor() const {
    return payloadColor(statusColorHex(m_data.state));
}

QVariantList StatusViewModel::details() const {
    return m_data.details ? pairRows(*m_data.details) : QVariantList();
}

// Case is ignored: "Expired" counts as well as "expired".
bool StatusViewModel::showsReconnect() const {
    return m_canReconnect && m_data.state.toLower() == QLatin1String("expired");
}

} // namespace tarvik::widgets
