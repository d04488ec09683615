/*
 * Builds, reads and writes a key-value pair and picks the text drawn for its value. The
 * constructor goes through the setters, while decode fills the text pack at once; displayValue
 * then works from the packed type and value.
 */
#include "KeyValuePair.h"

#include "model/coding/Formatting.h"

namespace tarvik::model {

KeyValuePair::KeyValuePair(const QString& key, const QString& value) {
    setKey(key);
    setValue(value);
}

KeyValuePair KeyValuePair::decode(const KeyedReader& r) {
    static const RecordKeys keys(std::array<std::string_view, 5>{"key", "value", "icon", "type", "color"});
    const KeyedLookup l(r, keys);
    KeyValuePair p;
    // The list fills the pack by position, so it has to follow the order of the Text enum: Key,
    // Value, Icon, Type, Color.
    p.m_texts = TextPack<TextCount>(TextPack<TextCount>::Texts{l.utf8(0), l.utf8(1), l.optionalUtf8(2),
                                                               l.optionalUtf8(3), l.optionalUtf8(4)},
                                    r);
    return p;
}

void KeyValuePair::encode(KeyedWriter& w) const {
    m_texts.write(w, "key", Key);
    m_texts.write(w, "value", Value);
    m_texts.writeIfPresent(w, "icon", Icon);
    m_texts.writeIfPresent(w, "type", Type);
    m_texts.writeIfPresent(w, "color", Color);
}

QString KeyValuePair::displayValue() const {
    // The clock is read at each call, so the same pair can give a different text later.
    return displayValue(TKDate::systemNow());
}

QString KeyValuePair::displayValue(TKDate now, const QLocale& locale, const QTimeZone& zone) const {
    const std::string_view type = m_texts.utf8(Type);
    // The match is exact and the type is checked before any parsing: with the type "number", a
    // value that looks like a date is still returned as it stands.
    const bool mayBeDate = !m_texts.has(Type) || type == "timestamp" || type == "text";
    const QString text = value();
    if (!mayBeDate)
        return text;
    if (auto date = parseISO8601Flexible(text))
        return relativeTimeAgo(*date, now, locale, zone);
    return text;
}

} // namespace tarvik::model
