/*
 * Ties a named property's notify signal to a receiver's slot through the meta-object system,
 * holding one connection at a time.
 */
#include "scene/grid/ItemProperty.h"

#include <QMetaMethod>

namespace tarvik::scene::grid {

void ItemProperty::follow(QObject* item, const char* name, QObject* receiver, const char* slot) {
    QObject::disconnect(m_follow);
    m_follow = {};
    m_item = item;
    m_property = {};
    if (!item)
        return;
    const int index = item->metaObject()->indexOfProperty(name);
    if (index < 0)
        return;
    m_property = item->metaObject()->property(index);
    // A property without a notify signal can still be read, but its changes call nothing.
    if (m_property.hasNotifySignal()) {
        const QMetaObject* meta = receiver->metaObject();
        m_follow = QObject::connect(item, m_property.notifySignal(), receiver,
                                    meta->method(meta->indexOfSlot(slot)));
    }
}

} // namespace tarvik::scene::grid
