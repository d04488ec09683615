#include "widgets/keyvalue/KeyValueViewModel.h"

#include "widgets/common/WidgetLook.h"

#include <algorithm>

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

void KeyValueViewModel::setMaxVisibleListItems(int n) {
    if (n == m_maxVisible)
        return;
    m_maxVisible = n;
    Q_EMIT changed();
}

int KeyValueViewModel::shownCount() const {
    const int total = int(m_data.pairs.size());
    if (fullContent())
        return total;
    return std::min(total, std::max(1, 2 * m_maxVisible));
}

QVariantList KeyValueViewModel::pairs() const {
    return pairRows(m_data.pairs, shownCount());
}

} // namespace tarvik::widgets
