/*
 * Turns moments into short texts: a distance in at most two units, and a date with a time in a
 * given locale and zone.
 */
#include "jobs/schedules/RelativeText.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace tarvik::jobs::schedules {

using namespace Qt::Literals::StringLiterals;

QString relativeDistance(model::TKDate date, model::TKDate now) {
    // The sign is dropped, so past and future read alike. Rounding comes before the split: 59.6
    // seconds gives "1 min", not "60 sec".
    const auto total = static_cast<qint64>(std::llround(std::fabs(date.secondsSince(now))));
    struct Unit {
        qint64 seconds;
        const char16_t* one;
        const char16_t* many;
    };
    static constexpr Unit units[] = {
        {86400, u"day", u"days"}, {3600, u"hr", u"hr"}, {60, u"min", u"min"}, {1, u"sec", u"sec"}};
    QStringList parts;
    qint64 rest = total;
    for (const Unit& unit : units) {
        const qint64 count = rest / unit.seconds;
        // Units with a zero count are skipped until one fits; seconds are taken even at zero, so
        // equal moments give "0 sec".
        if (count > 0 || (parts.isEmpty() && unit.seconds == 1)) {
            parts << QString::number(count) + u' ' + QString::fromUtf16(count == 1 ? unit.one : unit.many);
            rest -= count * unit.seconds;
        }
        if (parts.size() == 2)
            break;
        // 3605 seconds stops at the empty minutes and gives "1 hr", not "1 hr, 5 sec".
        if (!parts.isEmpty() && count == 0)
            break; // "2 hr" rather than "2 hr, 0 min"
    }
    return parts.join(u", "_s);
}

QString shortDateTime(model::TKDate date, const QLocale& locale, const QTimeZone& zone) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(date.unixMilliseconds(), zone);
    // Hours and minutes only: some locales' short time format carries seconds.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(u":ss"_s);
    return locale.toString(at.date(), QLocale::ShortFormat) + u", "_s +
           locale.toString(at.time(), timeFormat);
}

} // namespace tarvik::jobs::schedules
