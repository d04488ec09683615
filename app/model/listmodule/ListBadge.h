#pragma once

#include "model/coding/Hashing.h"

#include <QString>

#include <optional>

// The records of the list widget module: what the module's list widget draws. The application's
// list payload converts into them (ListWidgetData::listData); they hold nothing of the application.
namespace tarvik::model::listmodule {

// A small coloured label of a list or of one item.
struct ListBadge {
    QString text;
    std::optional<QString> textSmall;
    std::optional<QString> color; // hex colour
    std::optional<QString> icon;  // system symbol name
    std::optional<QString> date;  // ISO 8601 date-time

    TK_RECORD_FIELDS(ListBadge, text, textSmall, color, icon, date)
};

} // namespace tarvik::model::listmodule

TK_STD_HASH(tarvik::model::listmodule::ListBadge)
