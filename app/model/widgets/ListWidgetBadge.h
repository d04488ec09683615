#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::model {

// The small badge of list items and list payloads; also the badge of jobs, kanban and record payloads.
struct ListWidgetBadge {
    QString text;
    std::optional<QString> textSmall;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> date; // an ISO 8601 timestamp, shown through relativeTimeText

    TK_RECORD(ListWidgetBadge, TK_FIELD(text, required), TK_FIELD(textSmall, optional),
              TK_FIELD(color, optional), TK_FIELD(icon, optional), TK_FIELD(date, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetBadge)
