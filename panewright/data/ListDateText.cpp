/*
 * Turns a timestamp into a short age such as "5m ago", or a month and day once it is 30 days old.
 * Parsing moves one cursor through the text from left to right and normalises the result to UTC;
 * the age is then computed from two instants, so the time zone matters only for the calendar date.
 * The shorter overloads supply the current time and the system's locale and zone.
 */
#include "ListDateText.h"

namespace panewright {

namespace {

// Reads `count` decimal digits at `at`, moving past them; -1 when they are not all digits.
int digits(QStringView text, qsizetype& at, int count) {
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    at += count;
    return value;
}

// Moves past c only when it matches; a mismatch leaves the cursor in place, so the caller can try
// another character there.
bool expect(QStringView text, qsizetype& at, char16_t c) {
    if (at >= text.size() || text[at].unicode() != c)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(QStringView text, bool withFraction) {
    qsizetype at = 0;
    const int year = digits(text, at, 4);
    if (year < 0 || !expect(text, at, u'-'))
        return std::nullopt;
    const int month = digits(text, at, 2);
    if (month < 0 || !expect(text, at, u'-'))
        return std::nullopt;
    const int day = digits(text, at, 2);
    if (day < 0 || !expect(text, at, u'T'))
        return std::nullopt;
    const int hour = digits(text, at, 2);
    if (hour < 0 || !expect(text, at, u':'))
        return std::nullopt;
    const int minute = digits(text, at, 2);
    if (minute < 0 || !expect(text, at, u':'))
        return std::nullopt;
    const int second = digits(text, at, 2);
    if (second < 0)
        return std::nullopt;
    int millis = 0;
    const bool hasFraction = at < text.size() && text[at] == u'.';
    // The fraction must be present exactly when asked for, so a caller that accepts both forms has
    // to parse twice, as label does.
    if (hasFraction != withFraction)
        return std::nullopt;
    if (hasFraction) {
        ++at;
        const qsizetype first = at;
        double scale = 100;
        // isDigit also accepts digits of other scripts; the ASCII test keeps the subtraction
        // within 0 to 9. The scale runs 100, 10, 1, 0.1, and each product is truncated, so ".1239"
        // gives 123 ms and further digits are read but add nothing.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80) {
            millis += static_cast<int>((text[at].unicode() - u'0') * scale);
            scale /= 10;
            ++at;
        }
        if (at == first)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (expect(text, at, u'Z')) {
    } else if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        const int sign = text[at] == u'-' ? -1 : 1;
        ++at;
        const int offsetHours = digits(text, at, 2);
        if (offsetHours < 0 || !expect(text, at, u':'))
            return std::nullopt;
        const int offsetMinutes = digits(text, at, 2);
        if (offsetMinutes < 0 || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // "+05:30" gives 19800 seconds, so 12:00 at that offset becomes 06:30 UTC.
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    // Trailing characters refuse the whole text.
    if (at != text.size())
        return std::nullopt;
    // The digit reader checks only the form; impossible values such as month 13, 30 February or
    // second 60 are refused here.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result(date, time, Qt::OffsetFromUTC, offsetSeconds);
    if (!result.isValid())
        return std::nullopt;
    return result.toUTC();
}

namespace ListDateText {

QString relative(const QDateTime& date, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    // A date later than now gives a negative age and so reads "now".
    const double elapsed = static_cast<double>(date.msecsTo(now)) / 1000.0;
    if (elapsed < 60)
        return QStringLiteral("now");
    if (elapsed < 3600)
        return QString::number(static_cast<qint64>(elapsed / 60)) + QStringLiteral("m ago");
    if (elapsed < 86400)
        return QString::number(static_cast<qint64>(elapsed / 3600)) + QStringLiteral("h ago");
    // Units are truncated, not rounded: 3599 seconds is "59m ago", 13 days is "1w ago" and 29 days
    // is "4w ago".
    const auto days = static_cast<qint64>(elapsed / 86400);
    if (days <= 6)
        return QString::number(days) + QStringLiteral("d ago");
    if (days <= 29)
        return QString::number(days / 7) + QStringLiteral("w ago");
    return locale.toString(date.toTimeZone(zone).date(), QStringLiteral("MMM d"));
}

QString relative(const QDateTime& date) {
    return relative(date, QDateTime::currentDateTimeUtc(), QLocale::system(), QTimeZone::systemTimeZone());
}

QString label(const QString& text, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    std::optional<QDateTime> date = parseInternetDateTime(text, true);
    if (!date)
        date = parseInternetDateTime(text, false);
    // Text that parses in neither form is shown unchanged.
    return date ? relative(*date, now, locale, zone) : text;
}

QString label(const QString& text) {
    return label(text, QDateTime::currentDateTimeUtc(), QLocale::system(), QTimeZone::systemTimeZone());
}

} // namespace ListDateText

} // namespace panewright
