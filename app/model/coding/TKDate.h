#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace tarvik::model {

// A moment in time, held as seconds (with fraction) since 2001-01-01 00:00:00 UTC: the form in which
// dates travel in the cache files and in numeric wire values.
struct TKDate {
    double secondsSinceReferenceDate = 0;

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kUnixOffset = 978307200.0;

    static TKDate fromReference(double seconds) { return TKDate{seconds}; }
    static TKDate fromUnix(double seconds) { return TKDate{seconds - kUnixOffset}; }
    static TKDate fromUnixMilliseconds(qint64 ms) { return fromUnix(static_cast<double>(ms) / 1000.0); }
    static TKDate fromDateTime(const QDateTime& dt) { return fromUnixMilliseconds(dt.toMSecsSinceEpoch()); }
    // The system's wall-clock time. Code that needs a testable "now" takes it from a Clock.
    static TKDate systemNow() { return fromUnixMilliseconds(QDateTime::currentMSecsSinceEpoch()); }

    double unixSeconds() const { return secondsSinceReferenceDate + kUnixOffset; }
    qint64 unixMilliseconds() const;
    QDateTime toDateTime() const; // UTC

    TKDate addingSeconds(double seconds) const { return TKDate{secondsSinceReferenceDate + seconds}; }
    double secondsSince(TKDate other) const {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }

    friend bool operator==(const TKDate&, const TKDate&) = default;
    friend auto operator<=>(const TKDate&, const TKDate&) = default;
};

// ISO 8601 internet date-time (RFC 3339): "2025-03-04T10:20:30Z", "2025-03-04T10:20:30.123+02:00".
// The fractional form requires a full stop and at least one digit after the seconds; the plain
// form allows none. The zone designator is required in both.
std::optional<TKDate> parseISO8601(QStringView text, bool withFractionalSeconds);
// Either form.
std::optional<TKDate> parseISO8601Flexible(QStringView text);
// The same for a text's UTF-8 bytes: a time is ASCII, so a text with any other byte is none.
std::optional<TKDate> parseISO8601Flexible(std::string_view utf8);
// Formats in UTC with "Z"; with fractional seconds, three digits of milliseconds.
QString formatISO8601(TKDate date, bool withFractionalSeconds);

} // namespace tarvik::model

template <> struct std::hash<tarvik::model::TKDate> {
    std::size_t operator()(const tarvik::model::TKDate& d) const noexcept {
        return std::hash<double>{}(d.secondsSinceReferenceDate == 0 ? 0.0 : d.secondsSinceReferenceDate);
    }
};
