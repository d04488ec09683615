/*
 * Holds one labelled value as a record that outside code can read but has no setter to change
 * field by field. The id is not stored but read from the key, so the two cannot drift apart.
 */
#pragma once

#include "model/coding/Hashing.h"

#include <QString>

#include <optional>

namespace tarvik::model::listmodule {

// One labelled value of an item's details; its id is always its key.
class KeyValuePair {
  public:
    // Leaves key and value empty and the three optionals unset, so the id is empty too.
    KeyValuePair() = default;
    KeyValuePair(QString key, QString value, std::optional<QString> icon = std::nullopt,
                 std::optional<QString> type = std::nullopt, std::optional<QString> color = std::nullopt)
        : m_key(std::move(key))
        , m_value(std::move(value))
        , m_icon(std::move(icon))
        , m_type(std::move(type))
        , m_color(std::move(color)) {}

    // Pairs that share a key share an id: ("Size", "1") and ("Size", "2") both answer "Size".
    const QString& id() const { return m_key; }
    const QString& key() const { return m_key; }
    const QString& value() const { return m_value; }
    const std::optional<QString>& icon() const { return m_icon; }
    const std::optional<QString>& type() const { return m_type; }
    const std::optional<QString>& color() const { return m_color; }

    TK_RECORD_FIELDS(KeyValuePair, m_key, m_value, m_icon, m_type, m_color)

  private:
    QString m_key;
    QString m_value;
    std::optional<QString> m_icon;
    std::optional<QString> m_type;
    std::optional<QString> m_color;
};

} // namespace tarvik::model::listmodule

TK_STD_HASH(tarvik::model::listmodule::KeyValuePair)
