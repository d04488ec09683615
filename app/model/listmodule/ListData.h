#pragma once

#include "ListBadge.h"
#include "ListItem.h"

#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model::listmodule {

// A whole list: its items in display order and the list's own fields, which are carried but not
// drawn.
struct ListData {
    std::vector<ListItem> items;
    std::optional<QString> title;
    std::optional<qint64> totalItems;
    std::optional<ListBadge> badge;
    std::optional<std::vector<ListBadge>> badges;
    std::optional<QString> icon;
    std::optional<QString> iconColor;
    std::optional<QString> url;

    TK_RECORD_FIELDS(ListData, items, title, totalItems, badge, badges, icon, iconColor, url)
};

} // namespace tarvik::model::listmodule

TK_STD_HASH(tarvik::model::listmodule::ListData)
