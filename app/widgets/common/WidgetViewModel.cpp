#include "widgets/common/WidgetViewModel.h"

namespace tarvik::widgets {

void WidgetViewModel::setPayload(const WidgetPayload& payload) {
    if (payload == m_payload)
        return;
    m_payload = payload;
    readPayload(payload);
    notifyChanged();
}

void WidgetViewModel::setSize(int size) {
    assign(m_size, size);
}

void WidgetViewModel::setFullContent(bool on) {
    assign(m_fullContent, on);
}

void WidgetViewModel::notifyChanged() {
    recompute();
    Q_EMIT changed();
}

void WidgetViewModel::recordSet() {
    m_payload = {};
    notifyChanged();
}

} // namespace tarvik::widgets
