#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace panewright {

// Reads an internet date-time: full date, "T", hours:minutes:seconds, then a fraction (required with
// `withFraction`, refused without it), then "Z" or a numeric offset with a colon. Anything else, a bare
// date among them, is no date-time.
std::optional<QDateTime> parseInternetDateTime(QStringView text, bool withFraction);

namespace ListDateText {

// How long ago `date` was, seen at `now`: "now" under a minute (and for the future), then "5m ago",
// "3h ago", "6d ago", "4w ago"; from 30 days on the date itself as "MMM d" in the locale and zone.
QString relative(const QDateTime& date, const QDateTime& now, const QLocale& locale, const QTimeZone& zone);
// The same against the current time, the system locale and local time.
QString relative(const QDateTime& date);

// The display text of a detail or badge date: relative when it is an internet date-time (with or
// without a fraction), else the text unchanged.
QString label(const QString& text, const QDateTime& now, const QLocale& locale, const QTimeZone& zone);
QString label(const QString& text);

} // namespace ListDateText

} // namespace panewright
