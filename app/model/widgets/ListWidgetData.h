#pragma once

#include "ListWidgetBadge.h"
#include "ListWidgetItem.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"

#include <optional>
#include <vector>

namespace panewright {
struct ListData;
}

namespace tarvik::model {

// The payload of the "list" kind, read from the same object that carries "type".
struct ListWidgetData {
    std::vector<ListWidgetItem> items;
    std::optional<QString> title;
    std::optional<qint64> totalItems;
    SharedOptional<ListWidgetBadge> badge; // apart: in place it would add its size to every payload
    std::optional<std::vector<ListWidgetBadge>> badges;
    std::optional<QString> icon;
    std::optional<QString> iconColor;
    std::optional<QString> url;

    TK_RECORD(ListWidgetData, TK_FIELD(items, required), TK_FIELD(title, optional),
              TK_FIELD(totalItems, optional), TK_FIELD(badge, optional), TK_FIELD(badges, optional),
              TK_FIELD(icon, optional), TK_FIELD(iconColor, optional), TK_FIELD(url, optional))

    // The list module's list: every item through ListWidgetItem::listItem, in order, the badges
    // copied field by field and the other fields unchanged.
    panewright::ListData listData() const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetData)
