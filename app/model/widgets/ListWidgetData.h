#pragma once

#include "ListWidgetBadge.h"
#include "ListWidgetItem.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "list" kind, read from the same object that carries "type".
struct ListWidgetData {
    std::vector<ListWidgetItem> items;
    std::optional<QString> title;
    std::optional<qint64> totalItems;
    std::optional<ListWidgetBadge> badge;
    std::optional<std::vector<ListWidgetBadge>> badges;
    std::optional<QString> icon;
    std::optional<QString> iconColor;
    std::optional<QString> url;

    TK_RECORD_FIELDS(ListWidgetData, items, title, totalItems, badge, badges, icon, iconColor, url)

    static ListWidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetData)
