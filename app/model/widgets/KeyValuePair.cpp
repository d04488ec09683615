#include "KeyValuePair.h"

#include "model/coding/Formatting.h"

namespace tarvik::model {

KeyValuePair KeyValuePair::decode(const KeyedReader& r) {
    KeyValuePair p;
    p.key = r.decode<QString>("key");
    p.value = r.decode<QString>("value");
    p.icon = r.optional<QString>("icon");
    p.type = r.optional<QString>("type");
    p.color = r.optional<QString>("color");
    p.id = p.key;
    return p;
}

void KeyValuePair::encode(KeyedWriter& w) const {
    w.encode("key", key);
    w.encode("value", value);
    w.encode("icon", icon);
    w.encode("type", type);
    w.encode("color", color);
}

QString KeyValuePair::displayValue() const {
    return displayValue(TKDate::systemNow());
}

QString KeyValuePair::displayValue(TKDate now, const QLocale& locale, const QTimeZone& zone) const {
    const bool mayBeDate = !type || *type == QLatin1String("timestamp") || *type == QLatin1String("text");
    if (!mayBeDate)
        return value;
    if (auto date = parseISO8601Flexible(value))
        return relativeTimeAgo(*date, now, locale, zone);
    return value;
}

} // namespace tarvik::model
