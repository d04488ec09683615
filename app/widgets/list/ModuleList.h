#pragma once

#include "widgets/common/WidgetPayload.h"

#include "panewright/views/ListValues.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// What a list cell drawn by the Panewright module needs of the application: the payload as the
// module's list, and the way back from what the module hands a callback (its item and action, found
// by id) to the application's own item and action. A lookup that finds nothing gives undefined and
// the callback then does nothing.
class ModuleList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    // The payload's list as the module draws it; an empty list for a payload of another kind.
    Q_INVOKABLE panewright::QmlListData data(const tarvik::widgets::WidgetPayload& payload) const;
    // The first of the payload's items with this id, as a widgetItem, or undefined.
    Q_INVOKABLE QVariant ownItem(const tarvik::widgets::WidgetPayload& payload, const QString& itemId) const;
    // That item's first action with this id, as a widgetItemAction, or undefined.
    Q_INVOKABLE QVariant ownAction(const tarvik::widgets::WidgetPayload& payload, const QString& itemId,
                                   const QString& actionId) const;
};

} // namespace tarvik::widgets
