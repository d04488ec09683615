/*
 * Finds the accent colour for an item by walking up its parents at each read, with nothing cached.
 */
#include "ListAccent.h"

#include "ListPalette.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace panewright {

ListAccent::ListAccent(QObject* owner)
    : QObject(owner) {}

QColor ListAccent::color() const {
    if (m_color.isValid())
        return m_color;
    // The nearest item above that sets one.
    for (QObject* at = parent(); at;) {
        QObject* up = nullptr;
        // The visual parent goes first, as it can differ from the owning object; a root item falls
        // back to its QObject parent.
        if (auto* item = qobject_cast<QQuickItem*>(at))
            up = item->parentItem() ? static_cast<QObject*>(item->parentItem()) : item->parent();
        else
            up = at->parent();
        if (!up)
            break;
        // False keeps the lookup from creating an attached object on each ancestor.
        if (auto* attached = qobject_cast<ListAccent*>(qmlAttachedPropertiesObject<ListAccent>(up, false)))
            if (attached->m_color.isValid())
                return attached->m_color;
        at = up;
    }
    return ListPalette::defaultAccent();
}

void ListAccent::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

void ListAccent::resetColor() {
    // An invalid colour means unset, so reads search the ancestors again.
    setColor(QColor());
}

} // namespace panewright
