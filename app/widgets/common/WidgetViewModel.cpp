#include "widgets/common/WidgetViewModel.h"

namespace tarvik::widgets {

void WidgetViewModel::setPayload(const WidgetPayload& payload) {
    if (payload == m_payload)
        return;
    m_payload = payload;
    readPayload(payload);
    Q_EMIT changed();
}

void WidgetViewModel::setSize(int size) {
    assign(m_size, size);
}

void WidgetViewModel::recordSet() {
    m_payload = {};
    Q_EMIT changed();
}

} // namespace tarvik::widgets
