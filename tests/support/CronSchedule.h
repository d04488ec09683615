#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvik::testing {

// The next `count` times after `after` at which a cron text fires, as a workspace server previews a
// schedule. The text has five fields (minute, hour, day of the month, month, day of the week), each
// "*", a number, a range "a-b", either with a step "/n", or a list of these joined by ","; months
// and days of the week may be given by their three-letter English names, and Sunday is 0 or 7.
// When both day fields are restricted, a day that matches either fires, as in cron. A leading
// "TZ=<zone> " gives the time zone the fields are read in (UTC without one). The times are in UTC.
// None when the text does not read or names an unknown zone.
std::optional<QList<QDateTime>> cronRuns(const QString& cron, const QDateTime& after, int count);

} // namespace tarvik::testing
