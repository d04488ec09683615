/*
 * Hands QML the wrapped actions of an item, and the items of a list by index.
 */
#include "ListValues.h"

namespace panewright {

QVariantList QmlListItem::actions() const {
    QVariantList out;
    if (m_item && m_item->actions())
        for (const ListItemAction& action : *m_item->actions())
            out.push_back(QVariant::fromValue(QmlListItemAction(action)));
    return out;
}

QmlListItem QmlListData::item(int index) const {
    // Out of range gives an item whose valid() is false.
    if (index < 0 || index >= count())
        return QmlListItem();
    return QmlListItem(m_data->items[static_cast<std::size_t>(index)]);
}

} // namespace panewright
