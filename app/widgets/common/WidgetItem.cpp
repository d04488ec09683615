/*
 * An item without a record and a record without the id both give an invalid QVariant.
 */
#include "widgets/common/WidgetItem.h"

namespace tarvik::widgets {

QVariant WidgetItem::externalId() const {
    return m_item && m_item->externalId() ? QVariant(*m_item->externalId()) : QVariant();
}

QVariant WidgetItem::targetAssetId() const {
    return m_item && m_item->targetAssetId() ? QVariant(*m_item->targetAssetId()) : QVariant();
}

} // namespace tarvik::widgets
