/*
 * Works out when a five-field cron text fires next, as UTC times after a given moment. The text is
 * split into fields, with an optional TZ= zone in front, and each field becomes a bit set of the
 * values it allows. The search then walks days, hours and minutes in that zone and keeps the times
 * that pass the sets. A text that does not read gives no list at all, which differs from an empty
 * list.
 */
#include "CronSchedule.h"

#include <QStringList>
#include <QTimeZone>

#include <array>
#include <bitset>

namespace tarvik::testing {

namespace {

using namespace Qt::Literals::StringLiterals;

// Minutes, 0 to 59, need the most bits; a value is its own bit index.
constexpr int kMaxValues = 60;
using Values = std::bitset<kMaxValues>;

// A field's number or name; -1 when it is neither.
int valueOf(const QString& text, const QStringList& names) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        return n;
    const qsizetype index = names.indexOf(text.toUpper());
    // Twelve names mean months, which count from 1, so JAN is 1; weekdays count from 0, so SUN is
    // 0. The -1 lies below any field's low bound, so readField() refuses it.
    return index < 0 ? -1 : int(index) + (names.size() == 12 ? 1 : 0);
}

// The values a field allows within [low, high]; none when it does not read.
std::optional<Values> readField(const QString& field, int low, int high, const QStringList& names = {}) {
    Values values;
    // Items add up: "1-5/2,10" allows 1, 3, 5 and 10.
    for (const QString& item : field.split(u',')) {
        QString range = item;
        int step = 1;
        if (const qsizetype slash = item.indexOf(u'/'); slash >= 0) {
            bool ok = false;
            step = item.mid(slash + 1).toInt(&ok);
            if (!ok || step <= 0)
                return std::nullopt;
            range = item.left(slash);
        }
        int from = low;
        int to = high;
        if (range != u"*"_s) {
            const qsizetype dash = range.indexOf(u'-');
            from = valueOf(dash < 0 ? range : range.left(dash), names);
            // A single value with a step runs on to the top of the field: "5/15" in minutes gives
            // 5, 20, 35 and 50. Without a step it stands for itself alone.
            to = dash < 0 ? (item.contains(u'/') ? high : from) : valueOf(range.mid(dash + 1), names);
        }
        // Also refuses ranges that wrap round, such as FRI-MON, which reads as 5 to 1.
        if (from < low || to > high || from > to)
            return std::nullopt;
        for (int v = from; v <= to; v += step)
            values.set(std::size_t(v));
    }
    return values;
}

} // namespace

std::optional<QList<QDateTime>> cronRuns(const QString& cron, const QDateTime& after, int count) {
    QStringList fields = cron.split(u' ', Qt::SkipEmptyParts);
    QTimeZone zone = QTimeZone::utc();
    if (!fields.isEmpty() && fields.front().startsWith(u"TZ="_s)) {
        zone = QTimeZone(fields.takeFirst().mid(3).toUtf8());
        if (!zone.isValid())
            return std::nullopt;
    }
    if (fields.size() != 5)
        return std::nullopt;
    static const QStringList months{u"JAN"_s, u"FEB"_s, u"MAR"_s, u"APR"_s, u"MAY"_s, u"JUN"_s,
                                    u"JUL"_s, u"AUG"_s, u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DEC"_s};
    static const QStringList days{u"SUN"_s, u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s};
    const auto minutes = readField(fields[0], 0, 59);
    const auto hours = readField(fields[1], 0, 23);
    const auto monthDays = readField(fields[2], 1, 31);
    const auto monthsAllowed = readField(fields[3], 1, 12, months);
    auto weekDays = readField(fields[4], 0, 7, days);
    if (!minutes || !hours || !monthDays || !monthsAllowed || !weekDays)
        return std::nullopt;
    // Sunday may be written as 0 or 7. Qt numbers it 7 and the day loop takes that modulo 7, so
    // only bit 0 is looked at.
    if (weekDays->test(7))
        weekDays->set(0);
    const bool anyMonthDay = fields[2].startsWith(u'*');
    const bool anyWeekDay = fields[4].startsWith(u'*');

    QList<QDateTime> runs;
    // The first day is the date in the schedule's zone, which can differ from the UTC date.
    const QDate first = after.toTimeZone(zone).date();
    // Four years and a day reach every day a cron text can name (the 29th of February).
    for (QDate day = first; runs.size() < count && day <= first.addDays(4 * 366); day = day.addDays(1)) {
        if (!monthsAllowed->test(std::size_t(day.month())))
            continue;
        const bool byMonthDay = monthDays->test(std::size_t(day.day()));
        const bool byWeekDay = weekDays->test(std::size_t(day.dayOfWeek() % 7));
        const bool fires = anyMonthDay && anyWeekDay ? true
                           : anyMonthDay             ? byWeekDay
                           : anyWeekDay              ? byMonthDay
                                                     : byMonthDay || byWeekDay;
        if (!fires)
            continue;
        for (int hour = 0; hour < 24 && runs.size() < count; ++hour) {
            if (!hours->test(std::size_t(hour)))
                continue;
            for (int minute = 0; minute < 60 && runs.size() < count; ++minute) {
                if (!minutes->test(std::size_t(minute)))
                    continue;
                const QDateTime at(day, QTime(hour, minute), zone);
                // A time the clocks skip over does not happen that day.
                if (!at.isValid() || at.time() != QTime(hour, minute) || at <= after)
                    continue;
                runs.append(at.toUTC());
            }
        }
    }
    // May hold fewer than `count` runs: "0 0 30 2 *" reads well but names no real day, so the list
    // is empty.
    return runs;
}

} // namespace tarvik::testing
