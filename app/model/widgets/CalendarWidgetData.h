#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "calendar" kind. Its events are kept as they came, untouched, until the
// calendar view gives them a shape; a missing or null list is none.
struct CalendarWidgetData {
    std::optional<QString> title;
    std::vector<boost::json::value> events;
    std::optional<QString> url;

    TK_RECORD_FIELDS(CalendarWidgetData, title, events, url)

    static CalendarWidgetData decode(const KeyedReader& r) {
        CalendarWidgetData d;
        d.title = r.optional<QString>("title");
        d.events = r.value<std::vector<boost::json::value>>("events", {});
        d.url = r.optional<QString>("url");
        return d;
    }
    void encode(KeyedWriter& w) const {
        w.encode("title", title);
        w.encode("events", events);
        w.encode("url", url);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::CalendarWidgetData)
