#include "TKDate.h"

#include <QTimeZone>

#include <cmath>

namespace tarvik::model {

qint64 TKDate::unixMilliseconds() const {
    return static_cast<qint64>(std::llround(unixSeconds() * 1000.0));
}

QDateTime TKDate::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(unixMilliseconds(), QTimeZone::utc());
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

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

class Scanner {
  public:
    explicit Scanner(QStringView t)
        : text(t) {}
    bool digits(int count, int& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= text.size())
                return false;
            const QChar c = text[pos];
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + (c.unicode() - u'0');
            ++pos;
        }
        return true;
    }
    bool literal(char16_t c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool literalAnyCase(char16_t upper) {
        return literal(upper) || literal(static_cast<char16_t>(upper + (u'a' - u'A')));
    }
    bool atEnd() const { return pos == text.size(); }
    bool peekDigit() const { return pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; }
    QStringView text;
    qsizetype pos = 0;
};

} // namespace

std::optional<TKDate> parseISO8601(QStringView text, bool withFractionalSeconds) {
    Scanner s(text);
    int year, month, day, hour, minute, second;
    if (!s.digits(4, year) || !s.literal(u'-') || !s.digits(2, month) || !s.literal(u'-') ||
        !s.digits(2, day))
        return std::nullopt;
    if (!s.literalAnyCase(u'T'))
        return std::nullopt;
    if (!s.digits(2, hour) || !s.literal(u':') || !s.digits(2, minute) || !s.literal(u':') ||
        !s.digits(2, second))
        return std::nullopt;
    double fraction = 0;
    if (withFractionalSeconds) {
        if (!s.literal(u'.') || !s.peekDigit())
            return std::nullopt;
        double scale = 0.1;
        while (s.peekDigit()) {
            fraction += scale * (s.text[s.pos].unicode() - u'0');
            scale /= 10;
            ++s.pos;
        }
    }
    int offsetSeconds = 0;
    if (s.literalAnyCase(u'Z')) {
        // UTC
    } else if (s.pos < s.text.size() && (s.text[s.pos] == u'+' || s.text[s.pos] == u'-')) {
        const int sign = s.text[s.pos] == u'-' ? -1 : 1;
        ++s.pos;
        int oh, om;
        if (!s.digits(2, oh) || !s.literal(u':') || !s.digits(2, om) || oh > 23 || om > 59)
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
    const double unix =
        static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds) + fraction;
    return TKDate::fromUnix(unix);
}

std::optional<TKDate> parseISO8601Flexible(QStringView text) {
    if (auto d = parseISO8601(text, true))
        return d;
    return parseISO8601(text, false);
}

QString formatISO8601(TKDate date, bool withFractionalSeconds) {
    const QDateTime dt = date.toDateTime();
    return dt.toString(withFractionalSeconds ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")
                                             : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace tarvik::model
