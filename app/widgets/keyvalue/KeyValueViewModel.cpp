/*
 * Limits a key-value record to the pairs that fit. shownCount is the single source for the cut:
 * pairs() takes that many rows and hidden() the remainder, so the two add up to the whole record.
 */
#include "widgets/keyvalue/KeyValueViewModel.h"

#include "widgets/common/WidgetLook.h"
#include "widgets/renderer/AssetRendering.h"

namespace tarvik::widgets {

KeyValueViewModel::KeyValueViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void KeyValueViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::KeyValueWidgetData>();
    m_data = data ? *data : model::KeyValueWidgetData{};
}

void KeyValueViewModel::setData(model::KeyValueWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

// The early return keeps a binding that writes the same limit from signalling a change.
void KeyValueViewModel::setMaxVisibleListItems(int n) {
    if (n == m_maxVisible)
        return;
    m_maxVisible = n;
    Q_EMIT changed();
}

int KeyValueViewModel::shownCount() const {
    return int(keyValueWindow(qsizetype(m_data.pairs.size()), m_maxVisible, fullContent()).shown);
}

QVariantList KeyValueViewModel::pairs() const {
    return pairRows(m_data.pairs, shownCount());
}

} // namespace tarvik::widgets
