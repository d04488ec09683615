#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(ListWidgetBadge, text, textSmall, color, icon, date)

    static ListWidgetBadge decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetBadge)
