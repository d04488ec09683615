#pragma once

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>

namespace tarvik::scene::grid {

// One property of a QML item, followed by name: each change of it calls a slot of the follower,
// which reads the new value. An item without the property reads as the type's empty value.
class ItemProperty {
  public:
    ItemProperty() = default;
    ItemProperty(const ItemProperty&) = delete;
    ItemProperty& operator=(const ItemProperty&) = delete;
    ~ItemProperty() { QObject::disconnect(m_follow); }

    // Follows `name` of `item` (nothing for null), calling `slot` (a slot's signature, "read()")
    // of `receiver` at each change; what was followed before is let go.
    void follow(QObject* item, const char* name, QObject* receiver, const char* slot);

    template <typename T> T read() const {
        return m_item && m_property.isValid() ? m_property.read(m_item).value<T>() : T();
    }

  private:
    QPointer<QObject> m_item;
    QMetaProperty m_property;
    QMetaObject::Connection m_follow;
};

} // namespace tarvik::scene::grid
