#pragma once

#include "model/coding/TKDate.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace tarvik::jobs::schedules {

// The distance between two moments in its two largest units, abbreviated: "2 hr, 5 min", "45 sec",
// "3 days, 4 hr". What a live countdown shows, and before " ago" what a past run shows.
QString relativeDistance(model::TKDate date, model::TKDate now);
// The moment in the short date and time formats of the locale, in `zone`.
QString shortDateTime(model::TKDate date, const QLocale& locale = QLocale(),
                      const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tarvik::jobs::schedules
