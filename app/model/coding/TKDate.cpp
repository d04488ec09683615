#include "TKDate.h"

#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace tarvik::model {

namespace {

// Milliseconds since 1970 when they fit in 64 bits; a non-finite or far-off date has none.
std::optional<qint64> unixMillisecondsOf(double unixSeconds) {
    const double ms = std::round(unixSeconds * 1000.0);
    // 2^63 is exactly representable and is the first value past the range.
    if (!std::isfinite(ms) || ms < -9223372036854775808.0 || ms >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(ms);
}

} // namespace

qint64 TKDate::unixMilliseconds() const {
    const auto ms = unixMillisecondsOf(unixSeconds());
    if (ms)
        return *ms;
    if (std::isnan(unixSeconds()))
        return 0;
    return unixSeconds() < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QDateTime TKDate::toDateTime() const {
    const auto ms = unixMillisecondsOf(unixSeconds());
    if (!ms)
        return {};
    return QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc());
}

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

struct CivilDate {
    qint64 year;
    unsigned month;
    unsigned day;
};

// The civil date (proleptic Gregorian, astronomical years: 0 is 1 BC) of a day count from 1970-01-01.
CivilDate civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<qint64>(yoe) + era * 400 + (m <= 2), m, d};
}

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(qint64 y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(qint64 y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Whether `unixSecond` is 23:59:59 UTC on 30 June or 31 December: the only seconds a leap second is
// ever inserted after.
bool isLeapSecondSlot(qint64 unixSecond) {
    if (unixSecond - floorDiv(unixSecond, 86400) * 86400 != 86399)
        return false;
    const CivilDate next = civilFromDays(floorDiv(unixSecond, 86400) + 1);
    return next.day == 1 && (next.month == 7 || next.month == 1);
}

// Reads the characters of a text, UTF-16 units or the bytes of its UTF-8: every character of a time
// is ASCII, so a byte past it is no digit and no literal and fails the read as its character would.
template <class Char> class Scanner {
  public:
    Scanner(const Char* text, qsizetype size)
        : text(text)
        , size(size) {}
    unsigned at(qsizetype i) const { return static_cast<std::make_unsigned_t<Char>>(text[i]); }
    bool digits(int count, int& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= size)
                return false;
            const unsigned c = at(pos);
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + static_cast<int>(c - '0');
            ++pos;
        }
        return true;
    }
    bool literal(char c) {
        if (pos < size && at(pos) == static_cast<unsigned char>(c)) {
            ++pos;
            return true;
        }
        return false;
    }
    bool literalAnyCase(char upper) {
        return literal(upper) || literal(static_cast<char>(upper + ('a' - 'A')));
    }
    bool atEnd() const { return pos == size; }
    bool peekDigit() const { return pos < size && at(pos) >= '0' && at(pos) <= '9'; }
    const Char* text;
    qsizetype size;
    qsizetype pos = 0;
};

enum class Fraction { required, none, either };

template <class Char>
std::optional<TKDate> parseInternetTime(const Char* text, qsizetype size, Fraction rule) {
    Scanner<Char> s(text, size);
    int year, month, day, hour, minute, second;
    if (!s.digits(4, year) || !s.literal('-') || !s.digits(2, month) || !s.literal('-') || !s.digits(2, day))
        return std::nullopt;
    if (!s.literalAnyCase('T'))
        return std::nullopt;
    if (!s.digits(2, hour) || !s.literal(':') || !s.digits(2, minute) || !s.literal(':') ||
        !s.digits(2, second))
        return std::nullopt;
    double fraction = 0;
    // The fractional form has a full stop and at least one digit; the plain form has none; either
    // form reads both, in one look.
    const bool stop = rule != Fraction::none && s.literal('.');
    if (rule == Fraction::required && !stop)
        return std::nullopt;
    if (stop) {
        if (!s.peekDigit())
            return std::nullopt;
        double scale = 0.1;
        while (s.peekDigit()) {
            fraction += scale * static_cast<double>(s.at(s.pos) - '0');
            scale /= 10;
            ++s.pos;
        }
    }
    int offsetSeconds = 0;
    if (s.literalAnyCase('Z')) {
        // UTC
    } else if (s.pos < s.size && (s.at(s.pos) == '+' || s.at(s.pos) == '-')) {
        const int sign = s.at(s.pos) == '-' ? -1 : 1;
        ++s.pos;
        int oh, om;
        if (!s.digits(2, oh) || !s.literal(':') || !s.digits(2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    if (!s.atEnd())
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    const qint64 days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const qint64 whole = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // A 60th second exists only as a leap second: the last second of 30 June or 31 December in UTC,
    // whatever the offset it is written in. It reads as the midnight that follows it.
    if (second == 60 && !isLeapSecondSlot(whole - 1))
        return std::nullopt;
    return TKDate::fromUnix(static_cast<double>(whole) + fraction);
}

} // namespace

std::optional<TKDate> parseISO8601(QStringView text, bool withFractionalSeconds) {
    return parseInternetTime(text.utf16(), text.size(),
                             withFractionalSeconds ? Fraction::required : Fraction::none);
}

std::optional<TKDate> parseISO8601Flexible(QStringView text) {
    return parseInternetTime(text.utf16(), text.size(), Fraction::either);
}

std::optional<TKDate> parseISO8601Flexible(std::string_view utf8) {
    return parseInternetTime(utf8.data(), static_cast<qsizetype>(utf8.size()), Fraction::either);
}

QString formatISO8601(TKDate date, bool withFractionalSeconds) {
    const auto ms = unixMillisecondsOf(date.unixSeconds());
    if (!ms)
        return {};
    const qint64 days = floorDiv(*ms, 86400000);
    const qint64 msOfDay = *ms - days * 86400000;
    const CivilDate c = civilFromDays(days);
    // The parser reads years of four digits (0000 is 1 BC): nothing is written that it could not read.
    if (c.year < 0 || c.year > 9999)
        return {};
    const qint64 seconds = msOfDay / 1000;
    char buffer[48];
    const int n =
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld",
                      static_cast<long long>(c.year), c.month, c.day, static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    QString out = QString::fromLatin1(buffer, n);
    if (withFractionalSeconds)
        out += QStringLiteral(".%1").arg(msOfDay % 1000, 3, 10, QLatin1Char('0'));
    out += QLatin1Char('Z');
    return out;
}

} // namespace tarvik::model
