#include "KeyValuePair.h"

#include "model/coding/Formatting.h"

namespace tarvik::model {

KeyValuePair::KeyValuePair(const QString& key, const QString& value) {
    setKey(key);
    setValue(value);
}

KeyValuePair KeyValuePair::decode(const KeyedReader& r) {
    KeyValuePair p;
    p.m_texts = TextPack<TextCount>(TextPack<TextCount>::Texts{r.at("key").utf8(), r.at("value").utf8(),
                                                               r.optionalUtf8("icon"), r.optionalUtf8("type"),
                                                               r.optionalUtf8("color")});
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
    return displayValue(TKDate::systemNow());
}

QString KeyValuePair::displayValue(TKDate now, const QLocale& locale, const QTimeZone& zone) const {
    const std::string_view type = m_texts.utf8(Type);
    const bool mayBeDate = !m_texts.has(Type) || type == "timestamp" || type == "text";
    const QString text = value();
    if (!mayBeDate)
        return text;
    if (auto date = parseISO8601Flexible(text))
        return relativeTimeAgo(*date, now, locale, zone);
    return text;
}

} // namespace tarvik::model
