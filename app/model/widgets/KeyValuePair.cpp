#include "KeyValuePair.h"

#include "model/coding/Formatting.h"

#include <utility>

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
    w.member("key").utf8(m_texts.utf8(Key));
    w.member("value").utf8(m_texts.utf8(Value));
    for (const auto& [text, key] :
         {std::pair{Icon, "icon"}, std::pair{Type, "type"}, std::pair{Color, "color"}})
        if (m_texts.has(text))
            w.member(key).utf8(m_texts.utf8(text));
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
