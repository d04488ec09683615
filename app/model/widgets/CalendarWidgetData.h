#pragma once

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "calendar" kind. Its events are kept as they came, untouched, until the
// calendar view gives them a shape; a missing or null list is none.
struct CalendarWidgetData {
    std::optional<QString> title;
    std::vector<AnyCodable> events;
    std::optional<QString> url;

    TK_RECORD(CalendarWidgetData, TK_FIELD(title, optional), TK_FIELD(events, default),
              TK_FIELD(url, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::CalendarWidgetData)
