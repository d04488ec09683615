/*
 * Wraps list records in read-only value types that QML can hold, compare and read property by
 * property. A list hands out its items by index, and an item hands out its badge and its actions,
 * each wrapped around a copy of that part of the record. Badges and actions hold their record
 * directly, while items and lists hold a shared pointer to a const one, so copying those copies
 * only a pointer. An absent optional reads as an empty string or false.
 */
#pragma once

#include "panewright/data/ListRecords.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The records as QML values. Each wraps the record unchanged, so a callback hands the host exactly
// what the module drew (`record()`); "has…" tells an absent optional from an empty one.
namespace panewright {

// No member changes the record after construction, which is what lets the properties be CONSTANT
// and do without change signals.
class QmlListBadge {
    Q_GADGET
    QML_VALUE_TYPE(panewrightBadge)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString textSmall READ textSmall CONSTANT)
    Q_PROPERTY(bool hasTextSmall READ hasTextSmall CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(bool hasColor READ hasColor CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    Q_PROPERTY(QString date READ date CONSTANT)
    Q_PROPERTY(bool hasDate READ hasDate CONSTANT)

  public:
    QmlListBadge() = default;
    explicit QmlListBadge(ListBadge badge)
        : m_badge(std::move(badge)) {}
    const ListBadge& record() const { return m_badge; }

    QString text() const { return m_badge.text; }
    // An absent small text and an empty one both read as empty here; of the two, hasTextSmall() is
    // true for the empty one.
    QString textSmall() const { return m_badge.textSmall.value_or(QString()); }
    bool hasTextSmall() const { return m_badge.textSmall.has_value(); }
    QString color() const { return m_badge.color.value_or(QString()); }
    bool hasColor() const { return m_badge.color.has_value(); }
    QString icon() const { return m_badge.icon.value_or(QString()); }
    bool hasIcon() const { return m_badge.icon.has_value(); }
    QString date() const { return m_badge.date.value_or(QString()); }
    bool hasDate() const { return m_badge.date.has_value(); }
    bool operator==(const QmlListBadge&) const = default;

  private:
    ListBadge m_badge;
};

class QmlListItemAction {
    Q_GADGET
    QML_VALUE_TYPE(panewrightAction)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString confirm READ confirm CONSTANT)
    Q_PROPERTY(bool hasConfirm READ hasConfirm CONSTANT)
    Q_PROPERTY(bool destructive READ destructive CONSTANT)

  public:
    QmlListItemAction() = default;
    explicit QmlListItemAction(ListItemAction action)
        : m_action(std::move(action)) {}
    const ListItemAction& record() const { return m_action; }

    QString id() const { return m_action.id; }
    QString name() const { return m_action.name; }
    QString icon() const { return m_action.icon; }
    // An empty confirm text still counts as one: hasConfirm() is then true while this is empty.
    QString confirm() const { return m_action.confirm.value_or(QString()); }
    bool hasConfirm() const { return m_action.confirm.has_value(); }
    // Absent reads as false, and QML cannot tell it from an explicit false.
    bool destructive() const { return m_action.destructive.value_or(false); }
    bool operator==(const QmlListItemAction&) const = default;

  private:
    ListItemAction m_action;
};

// An item may hold no record: a default one, as QmlListData::item() returns for a bad index, has a
// null pointer. The property getters check for that and answer with an empty string, false, a
// default badge or an empty list; record() does not check.
class QmlListItem {
    Q_GADGET
    QML_VALUE_TYPE(panewrightItem)
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString externalId READ externalId CONSTANT)
    Q_PROPERTY(bool hasExternalId READ hasExternalId CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    Q_PROPERTY(bool unread READ unread CONSTANT)
    Q_PROPERTY(bool hasBadge READ hasBadge CONSTANT)
    Q_PROPERTY(panewright::QmlListBadge badge READ badge CONSTANT)
    Q_PROPERTY(QVariantList actions READ actions CONSTANT)

  public:
    QmlListItem() = default;
    // Moves the item into a const record on the heap that copies of this value share; it is freed
    // with the last of them.
    explicit QmlListItem(ListItem item)
        : m_item(std::make_shared<const ListItem>(std::move(item))) {}
    bool valid() const { return m_item != nullptr; }
    // The item as the module holds it; valid() must hold.
    const ListItem& record() const { return *m_item; }

    QString id() const { return m_item ? m_item->id() : QString(); }
    QString title() const { return m_item ? m_item->title() : QString(); }
    // Empty in two cases: there is no record, or the record has no external id.
    QString externalId() const { return m_item ? m_item->externalId().value_or(QString()) : QString(); }
    bool hasExternalId() const { return m_item && m_item->externalId(); }
    QString subtitle() const { return m_item ? m_item->subtitle().value_or(QString()) : QString(); }
    bool hasSubtitle() const { return m_item && m_item->subtitle(); }
    // There is no has-property for the detail, so QML sees an absent one and an empty one alike.
    QString detail() const { return m_item ? m_item->detail().value_or(QString()) : QString(); }
    QString icon() const { return m_item ? m_item->icon().value_or(QString()) : QString(); }
    bool hasIcon() const { return m_item && m_item->icon(); }
    bool unread() const { return m_item && m_item->unread().value_or(false); }
    bool hasBadge() const { return m_item && m_item->badge(); }
    // hasBadge() covers both the null record and the absent badge, so it has to come before the
    // two dereferences.
    QmlListBadge badge() const { return hasBadge() ? QmlListBadge(*m_item->badge()) : QmlListBadge(); }
    QVariantList actions() const;
    // Two copies of one value, or two items without a record, are equal by pointer alone.
    // Otherwise both need a record and the records must be equal, so an item without one never
    // equals an item with one.
    bool operator==(const QmlListItem& other) const {
        return m_item == other.m_item || (m_item && other.m_item && *m_item == *other.m_item);
    }

  private:
    std::shared_ptr<const ListItem> m_item;
};

// Unlike an item, a list gets a record from both constructors, which is why record(), count() and
// the comparison dereference without a null check.
class QmlListData {
    Q_GADGET
    QML_VALUE_TYPE(panewrightList)
    Q_PROPERTY(int count READ count CONSTANT)

  public:
    QmlListData()
        : m_data(std::make_shared<const ListData>()) {}
    explicit QmlListData(ListData data)
        : m_data(std::make_shared<const ListData>(std::move(data))) {}
    // The reference stays good as long as some copy of this list holds the record.
    const ListData& record() const { return *m_data; }

    int count() const { return static_cast<int>(m_data->items.size()); }
    Q_INVOKABLE panewright::QmlListItem item(int index) const;
    bool operator==(const QmlListData& other) const {
        // Copies of one list match by pointer; lists built separately are compared by their
        // records.
        return m_data == other.m_data || *m_data == *other.m_data;
    }

  private:
    std::shared_ptr<const ListData> m_data;
};

} // namespace panewright
