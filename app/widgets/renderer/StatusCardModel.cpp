/*
 * Holds the status look drawn from a payload: readPayload replaces it whole, and recompute emits
 * colorChanged only when its colour differs from the last one told.
 */
#include "widgets/renderer/StatusCardModel.h"

#include "kit/colour/HexColor.h"

namespace tarvik::widgets {

StatusCardModel::StatusCardModel(QObject* parent)
    : WidgetViewModel(parent) {}

void StatusCardModel::readPayload(const WidgetPayload& payload) {
    const auto* status = payload.as<model::StatusWidgetData>();
    m_look = status ? statusCardLook(*status) : StatusCardLook();
}

void StatusCardModel::recompute() {
    if (m_look.colorHex == m_toldColorHex)
        return;
    // Stored before the signal, so a handler that leads back here finds the colour already told.
    m_toldColorHex = m_look.colorHex;
    Q_EMIT colorChanged();
}

QColor StatusCardModel::color() const {
    return kit::hexColor(m_look.colorHex);
}

QColor StatusCardModel::badgeFill() const {
    return kit::withAlpha(color(), 0.12);
}

} // namespace tarvik::widgets
