#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/TextPack.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>

namespace tarvik::model {

// One labelled value of the key-value, list-item, table-row, record and status payloads. A pair takes
// its key as its id, so two pairs with the same key share one identity. Its texts are kept as UTF-8 in
// one buffer and made into QStrings as they are asked for.
class KeyValuePair {
  public:
    KeyValuePair() = default;
    KeyValuePair(const QString& key, const QString& value);

    QString id() const { return key(); }
    QString key() const { return m_texts.text(Key); }
    QString value() const { return m_texts.text(Value); }
    std::optional<QString> icon() const { return m_texts.optional(Icon); }
    std::optional<QString> type() const { return m_texts.optional(Type); }
    std::optional<QString> color() const { return m_texts.optional(Color); }

    void setKey(const QString& key) { m_texts.set(Key, std::optional<QString>(key)); }
    void setValue(const QString& value) { m_texts.set(Value, std::optional<QString>(value)); }
    void setIcon(const std::optional<QString>& icon) { m_texts.set(Icon, icon); }
    void setType(const std::optional<QString>& type) { m_texts.set(Type, type); }
    void setColor(const std::optional<QString>& color) { m_texts.set(Color, color); }

    TK_RECORD_FIELDS(KeyValuePair, m_texts)
    static KeyValuePair decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The text drawn for the value: a relative time when the kind allows a date ("timestamp",
    // "text" or no kind) and the value reads as an internet date-time; the value unchanged otherwise.
    QString displayValue() const;
    QString displayValue(TKDate now, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

  private:
    enum Text : std::uint8_t { Key, Value, Icon, Type, Color, TextCount };
    TextPack<TextCount> m_texts;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::KeyValuePair)
