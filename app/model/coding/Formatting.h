#pragma once

#include "TKDate.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace tarvik::model {

// The short relative time of a past moment: "now", "5m ago", "3h ago", "6d ago", "2w ago", then the
// month and day ("Mar 4") in the given locale and time zone.
QString relativeTimeAgo(TKDate date, TKDate now, const QLocale& locale = QLocale(),
                        const QTimeZone& zone = QTimeZone::systemTimeZone());
// Against the system clock, in the user's locale.
QString relativeTimeAgo(TKDate date);

// The computer's display name: the pretty host name the system holds, else the host name.
QString deviceDisplayName();
// Reads the pretty name from a machine-info file ("PRETTY_HOSTNAME=..."); empty when it has none.
QString prettyHostNameFrom(const QByteArray& machineInfo);

// True only when TARVIK_PERF_BASELINE is exactly "1". Read once.
bool isPerfBaseline();
bool perfBaselineFromValue(const char* value);

} // namespace tarvik::model
