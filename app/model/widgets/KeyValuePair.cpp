#include "KeyValuePair.h"

#include "model/coding/Formatting.h"

namespace tarvik::model {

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
