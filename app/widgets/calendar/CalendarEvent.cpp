/*
 * Reads calendar events out of raw JSON and groups them into days. CalendarEvent::read takes its
 * times from whenOf, which gives a moment, a bare date or neither. groupByDay sorts the events,
 * trims the list and starts a new day wherever the date changes. Sorting and splitting both take
 * the date from localDay, so they agree on where a day begins.
 */
#include "widgets/calendar/CalendarEvent.h"

#include "widgets/payload/RawFields.h"

#include <algorithm>
#include <map>

namespace tarvik::widgets {

namespace {

struct When {
    std::optional<model::TKDate> moment;
    std::optional<QDate> day;
};

// A date-time with its zone ("2025-03-04T10:00:00Z"), a bare date ("2025-03-04", a whole day), or
// a number of Unix seconds.
When whenOf(const boost::json::value* v) {
    if (!v)
        return {};
    if (v->is_number())
        return {model::TKDate::fromUnix(v->to_number<double>()), std::nullopt};
    if (!v->is_string())
        return {};
    const QString text = rawText(v->get_string()).trimmed();
    if (auto moment = model::parseISO8601Flexible(text))
        return {moment, std::nullopt};
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return {std::nullopt, date};
    }
    return {};
}

} // namespace

QDate CalendarEvent::localDay(const QTimeZone& zone) const {
    if (day)
        return *day;
    if (start)
        return start->toDateTime().toTimeZone(zone).date();
    return {};
}

std::optional<CalendarEvent> CalendarEvent::read(const boost::json::value& raw) {
    const auto r = RawFields::of(raw);
    if (!r)
        return std::nullopt;
    CalendarEvent event;
    // A "start" that is found but unreadable does not fall back to "date"; the event is dropped.
    const When start = whenOf(r->member("start") ? r->member("start") : r->member("date"));
    if (!start.moment && !start.day)
        return std::nullopt;
    event.start = start.moment;
    event.day = start.day;
    // Only a moment counts as an end; a bare end date leaves it empty.
    event.end = whenOf(r->member("end")).moment;
    event.allDay = start.day.has_value() || r->flag("allDay");
    // With allDay set, 2025-03-04T00:00:00Z stays on 4 March even for a reader in New York, where
    // that moment is still 3 March.
    if (event.allDay && !event.day && event.start)
        event.day = event.start->toDateTime().date(); // an all-day moment names its UTC date
    event.title = r->text({"title", "name", "summary"}).trimmed();
    event.location = r->text({"location"}).trimmed();
    event.color = r->text({"color", "colour"}).trimmed();
    return event;
}

std::vector<CalendarDay> groupByDay(std::vector<CalendarEvent> events, const QTimeZone& zone,
                                    std::optional<int> limit) {
    const auto key = [&](const CalendarEvent& e) {
        // All-day events sort before the timed events of their day.
        const double seconds = e.allDay || !e.start ? -1e18 : e.start->secondsSinceReferenceDate;
        return std::pair(e.localDay(zone), seconds);
    };
    std::stable_sort(events.begin(), events.end(),
                     [&](const CalendarEvent& a, const CalendarEvent& b) { return key(a) < key(b); });
    // The cut comes after the sort, so the earliest events stay. A negative limit keeps none.
    if (limit && events.size() > static_cast<std::size_t>(qMax(*limit, 0)))
        events.resize(static_cast<std::size_t>(qMax(*limit, 0)));

    std::vector<CalendarDay> days;
    for (auto& event : events) {
        const QDate date = event.localDay(zone);
        // Events of one date are neighbours after the sort, so comparing with the last day is
        // enough.
        if (days.empty() || days.back().date != date)
            days.push_back({date, {}});
        days.back().events.push_back(std::move(event));
    }
    return days;
}

} // namespace tarvik::widgets
