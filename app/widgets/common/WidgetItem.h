#pragma once

#include "model/widgets/ListWidgetItem.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tarvik::widgets {

// A list item (or a table row made into one) as list and table views hand it to their owner for
// selection, annotation and actions. Shared and read-only; the owner reads the record with item().
class WidgetItem {
    Q_GADGET
    QML_VALUE_TYPE(widgetItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The external id, or null.
    Q_PROPERTY(QVariant externalId READ externalId CONSTANT)
    Q_PROPERTY(QVariant targetAssetId READ targetAssetId CONSTANT)
    Q_PROPERTY(bool valid READ valid CONSTANT)

  public:
    WidgetItem() = default;
    explicit WidgetItem(model::ListWidgetItem item)
        : m_item(std::make_shared<const model::ListWidgetItem>(std::move(item))) {}

    bool valid() const { return m_item != nullptr; }
    const model::ListWidgetItem* item() const { return m_item.get(); }
    QString id() const { return m_item ? m_item->id() : QString(); }
    QString title() const { return m_item ? m_item->title() : QString(); }
    QVariant externalId() const;
    QVariant targetAssetId() const;

    friend bool operator==(const WidgetItem& a, const WidgetItem& b) {
        return a.m_item == b.m_item || (a.m_item && b.m_item && *a.m_item == *b.m_item);
    }

  private:
    std::shared_ptr<const model::ListWidgetItem> m_item;
};

// One of an item's actions, as handed to the owner with the item.
class WidgetItemAction {
    Q_GADGET
    QML_VALUE_TYPE(widgetItemAction)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QVariant confirm READ confirm CONSTANT)
    Q_PROPERTY(bool destructive READ destructive CONSTANT)

  public:
    WidgetItemAction() = default;
    explicit WidgetItemAction(model::ListWidgetItemAction action)
        : m_action(std::move(action)) {}

    const model::ListWidgetItemAction& action() const { return m_action; }
    QString id() const { return m_action.id; }
    QString name() const { return m_action.name; }
    QString icon() const { return m_action.icon; }
    QVariant confirm() const { return m_action.confirm ? QVariant(*m_action.confirm) : QVariant(); }
    bool destructive() const { return m_action.destructive.value_or(false); }

    friend bool operator==(const WidgetItemAction& a, const WidgetItemAction& b) {
        return a.m_action == b.m_action;
    }

  private:
    model::ListWidgetItemAction m_action;
};

} // namespace tarvik::widgets

Q_DECLARE_METATYPE(tarvik::widgets::WidgetItem)
Q_DECLARE_METATYPE(tarvik::widgets::WidgetItemAction)
