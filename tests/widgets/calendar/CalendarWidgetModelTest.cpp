/*
 * Checks how calendar events read from JSON are sorted into days, first through the free grouping
 * function and then through the widget model that a view reads. The first test reads raw events
 * and groups one list in three time zones, so a difference between the results comes from the zone
 * alone. The second decodes a whole widget payload, fixes the zone and today's date, and then
 * changes the size class to see how many events stay visible.
 */
#include "widgets/calendar/CalendarWidgetModel.h"

#include "model/assets/WidgetData.h"
#include "model/coding/CodingJSON.h"
#include "model/widgets/CalendarWidgetData.h"

#include <gtest/gtest.h>

namespace {

using tarvik::model::CalendarWidgetData;
using tarvik::model::WidgetData;
using tarvik::widgets::CalendarEvent;
using tarvik::widgets::CalendarWidgetModel;
using tarvik::widgets::groupByDay;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

std::vector<CalendarEvent> events(std::string_view json) {
    std::vector<CalendarEvent> out;
    // Kept in a named variable because as_array() returns a reference into it, which the loop
    // below reads.
    const boost::json::value parsed = tarvik::model::parseJSON(json);
    for (const auto& raw : parsed.as_array())
        if (auto e = CalendarEvent::read(raw))
            out.push_back(*e);
    return out;
}

QTimeZone zone(const char* id) {
    return QTimeZone(QByteArray(id));
}

TEST(CalendarEvents, GroupedByTheirDayInTheReadersZone) {
    const auto list = events(R"([
        {"title":"Late call","start":"2025-01-03T23:30:00Z","end":"2025-01-04T00:30:00Z"},
        {"title":"Holiday","start":"2025-01-04","all_day":true},
        {"title":"Breakfast","start":"2025-01-04T07:00:00+01:00"},
        {"title":"Moment all day","start":"2025-01-03T00:00:00Z","allDay":true},
        {"title":"No start"},
        {"title":"Bad start","start":"tomorrow"},
        "not an event"
    ])");
    // Three of the seven entries are dropped without failing the rest: the one with no start, the
    // one whose start is not a date, and the bare string.
    ASSERT_EQ(list.size(), 4u);

    // Within a day, all-day events come first and the others follow by start time, whatever the
    // input order. An event is listed only under the day it starts: in UTC the late call runs past
    // midnight but stays on the 3rd.
    struct Case {
        const char* zone;
        std::vector<std::pair<QDate, QStringList>> days;
    } cases[] = {
        {"UTC",
         {{QDate(2025, 1, 3), {q("Moment all day"), q("Late call")}},
          {QDate(2025, 1, 4), {q("Holiday"), q("Breakfast")}}}},
        // Two hours ahead: the late call moves to the 4th; all-day dates never move.
        {"Europe/Helsinki",
         {{QDate(2025, 1, 3), {q("Moment all day")}},
          {QDate(2025, 1, 4), {q("Holiday"), q("Late call"), q("Breakfast")}}}},
        // Eight hours behind: breakfast (06:00 UTC) is the evening before.
        {"America/Los_Angeles",
         {{QDate(2025, 1, 3), {q("Moment all day"), q("Late call"), q("Breakfast")}},
          {QDate(2025, 1, 4), {q("Holiday")}}}},
    };
    for (const auto& c : cases) {
        const auto days = groupByDay(list, zone(c.zone));
        std::vector<std::pair<QDate, QStringList>> got;
        for (const auto& d : days) {
            QStringList titles;
            for (const auto& e : d.events)
                titles << e.title;
            got.emplace_back(d.date, titles);
        }
        EXPECT_EQ(got, c.days) << c.zone;
    }
    EXPECT_EQ(groupByDay(list, zone("UTC"), 1).size(), 1u);
    // A limit of 0 means no events, not an unlimited number.
    EXPECT_TRUE(groupByDay(list, zone("UTC"), 0).empty());
}

TEST(CalendarWidgetModel, TimesInTheZoneAndTheSizeClassLimit) {
    const auto data = tarvik::model::sharedJSONDecoder().decode<CalendarWidgetData>(std::string_view(R"({
        "title":"Week","events":[
        {"title":"Standup","start":"2025-01-06T09:00:00Z","end":"2025-01-06T09:15:00Z","location":"Room 1"},
        {"title":"Review","start":"2025-01-07T14:00:00Z"},
        {"start":"2025-01-08"},
        {"title":"Four","start":"2025-01-09T10:00:00Z"}]})"));
    CalendarWidgetModel m;
    m.setTimeZone(zone("Europe/Helsinki"));
    // A fixed today keeps the Today and Tomorrow labels independent of the clock.
    m.setToday(QDate(2025, 1, 6));
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(data)));
    m.setSize(2); // small: three events
    EXPECT_EQ(m.title(), q("Week"));
    // Stops the test here if days are missing, since the lines below index up to the third.
    ASSERT_EQ(m.days().size(), 3);
    const auto first = m.days()[0].toMap();
    EXPECT_EQ(first.value(q("label")).toString(), q("Today"));
    EXPECT_TRUE(first.value(q("isToday")).toBool());
    const auto standup = first.value(q("events")).toList()[0].toMap();
    // Helsinki is two hours ahead of UTC in January, so 09:00 to 09:15 UTC reads 11:00 to 11:15.
    EXPECT_EQ(standup.value(q("time")).toString(), q("11:00–11:15"));
    EXPECT_EQ(standup.value(q("location")).toString(), q("Room 1"));
    EXPECT_EQ(m.days()[1].toMap().value(q("label")).toString(), q("Tomorrow"));
    // This event has a bare date, no all-day flag and no title, so both texts are fallbacks.
    const auto third = m.days()[2].toMap().value(q("events")).toList()[0].toMap();
    EXPECT_EQ(third.value(q("time")).toString(), q("All day"));
    EXPECT_EQ(third.value(q("title")).toString(), q("Untitled event"));
    EXPECT_EQ(m.hiddenCount(), 1);

    // The payload is not set again: a new size alone changes what is shown.
    m.setSize(1); // row: one event
    EXPECT_EQ(m.days().size(), 1);
    m.setSize(4);
    EXPECT_EQ(m.hiddenCount(), 0);
    m.setPayload({});
    EXPECT_TRUE(m.isEmpty());
}

} // namespace
