/*
 * Turns the distance between two moments into a localized phrase through ICU. The sign of the
 * difference gives the direction and its size picks the unit. Below seven days the units are fixed
 * lengths in seconds; from there on, months and years are counted on the calendar, with weeks for
 * what is shorter than a month. Two shared formatters differ only in unit style, and the locale
 * comes with each call.
 */
#include "RelativeDateFormatter.h"

#include <QDate>
#include <QDateTime>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>

namespace tarvik::model {

namespace {

// Whole calendar months from `from` to `to` (to >= from), in UTC.
qint64 wholeMonths(const QDateTime& from, const QDateTime& to) {
    const QDate a = from.date();
    const QDate b = to.date();
    qint64 months = (b.year() - a.year()) * 12 + (b.month() - a.month());
    // Takes back a month that is not complete yet: 31 January to 1 March counts 2 by month
    // numbers, but day 1 is before day 31, so the result is 1.
    if (months > 0 && (b.day() < a.day() || (b.day() == a.day() && to.time() < from.time())))
        --months;
    return months;
}

} // namespace

QString RelativeDateFormatter::string(TKDate date, TKDate now, const QLocale& locale) const {
    const double seconds = date.secondsSince(now);
    // A non-finite distance has no unit or amount, so the phrase is empty.
    if (!std::isfinite(seconds))
        return {};
    const bool past = seconds < 0;
    const double magnitude = std::fabs(seconds);

    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    double amount = std::trunc(magnitude);
    // The checks run from small to large and each match overwrites the one before, so the largest
    // unit wins: 7300 seconds passes as minutes, then ends as 2 hours.
    if (magnitude >= 60) {
        unit = UDAT_REL_UNIT_MINUTE;
        amount = std::trunc(magnitude / 60);
    }
    if (magnitude >= 3600) {
        unit = UDAT_REL_UNIT_HOUR;
        amount = std::trunc(magnitude / 3600);
    }
    if (magnitude >= 86400) {
        unit = UDAT_REL_UNIT_DAY;
        amount = std::trunc(magnitude / 86400);
    }
    if (magnitude >= 7 * 86400) {
        // wholeMonths needs the earlier moment first, so the two swap places for a future date.
        const QDateTime a = (past ? date : now).toDateTime();
        const QDateTime b = (past ? now : date).toDateTime();
        const qint64 months = wholeMonths(a, b);
        if (months >= 12) {
            unit = UDAT_REL_UNIT_YEAR;
            amount = static_cast<double>(months / 12);
        } else if (months >= 1) {
            unit = UDAT_REL_UNIT_MONTH;
            amount = static_cast<double>(months);
        } else {
            // 1 to 31 January is 30 days but no whole month, which gives 4 weeks.
            unit = UDAT_REL_UNIT_WEEK;
            amount = std::trunc(magnitude / (7 * 86400));
        }
    }

    UErrorCode status = U_ZERO_ERROR;
    // The C locale (LANG=C or unset) reads as ICU's root, which has no singular ("1 weeks ago"):
    // it is plain English.
    const QByteArray localeName =
        locale.language() == QLocale::C ? QByteArrayLiteral("en_US_POSIX") : locale.name().toUtf8();
    icu::RelativeDateTimeFormatter formatter(icu::Locale(localeName.constData()), nullptr,
                                             m_style == UnitStyle::full ? UDAT_STYLE_LONG : UDAT_STYLE_SHORT,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    // Direction travels in the sign of the amount. Half a second ago truncates to -0.0, which ICU
    // still phrases as past.
    formatter.formatNumeric(past ? -amount : amount, unit, out, status);
    if (U_FAILURE(status))
        return {};
    // Both sides hold UTF-16. The length is passed because the ICU buffer need not end in a null,
    // and QString copies the text before `out` goes away.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

const RelativeDateFormatter& sharedRelativeFormatter() {
    static const RelativeDateFormatter formatter(RelativeDateFormatter::UnitStyle::abbreviated);
    return formatter;
}

const RelativeDateFormatter& fullRelativeFormatter() {
    static const RelativeDateFormatter formatter(RelativeDateFormatter::UnitStyle::full);
    return formatter;
}

} // namespace tarvik::model
