#pragma once

#include "model/coding/TKDate.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// A calendar event as the calendar view reads it out of the raw event value. An event without a
// readable start is left out; nothing else about it is required.
struct CalendarEvent {
    QString title;                      // "title", "name" or "summary"
    std::optional<model::TKDate> start; // a moment (a date-time with its zone)
    std::optional<model::TKDate> end;
    std::optional<QDate> day; // an all-day event's date, as written (no zone applies)
    bool allDay = false;
    QString location;
    QString color; // hex text as sent

    // The day the event falls on for a reader in `zone`.
    QDate localDay(const QTimeZone& zone) const;

    static std::optional<CalendarEvent> read(const boost::json::value& raw);
};

// Events of one day, in order of their start (all-day events first).
struct CalendarDay {
    QDate date;
    std::vector<CalendarEvent> events;
};

// Groups events by their day in `zone`, days in order; `limit` caps the number of events kept.
std::vector<CalendarDay> groupByDay(std::vector<CalendarEvent> events, const QTimeZone& zone,
                                    std::optional<int> limit = std::nullopt);

} // namespace tarvik::widgets
