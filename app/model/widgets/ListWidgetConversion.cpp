/*
 * Turns a decoded list payload into the list module's records. listData calls listItem for each
 * item, and both hand their badges to the listBadge overloads. The payload is only read, and an
 * optional list that is absent stays absent in the result, while one that is present but empty
 * stays present and empty.
 */
#include "ListWidgetData.h"
#include "ListWidgetItem.h"

#include "panewright/data/ListRecords.h"

namespace tarvik::model {

namespace {

// The braces fill the badge by position. The last four values share one type, so swapping two of
// them would still compile.
panewright::ListBadge listBadge(const ListWidgetBadge& badge) {
    return {badge.text, badge.textSmall, badge.color, badge.icon, badge.date};
}

std::optional<panewright::ListBadge> listBadge(const SharedOptional<ListWidgetBadge>& badge) {
    if (!badge)
        return std::nullopt;
    // The dereferenced badge is a plain ListWidgetBadge, so this picks the overload above and does
    // not recurse.
    return listBadge(*badge);
}

} // namespace

panewright::ListItem ListWidgetItem::listItem() const {
    std::optional<std::vector<panewright::KeyValuePair>> pairs;
    if (details) {
        // Done before the loop so that an empty details list still comes over as a list with no
        // pairs and not as nullopt.
        pairs.emplace();
        pairs->reserve(details->size());
        for (const KeyValuePair& pair : *details)
            pairs->emplace_back(pair.key(), pair.value(), pair.icon(), pair.type(), pair.color());
    }
    std::optional<std::vector<panewright::ListItemAction>> moduleActions;
    if (actions) {
        moduleActions.emplace();
        moduleActions->reserve(actions->size());
        for (const ListWidgetItemAction& action : *actions)
            moduleActions->push_back(
                {action.id, action.name, action.icon, action.confirm, action.destructive});
    }
    // The arguments go by position, and several neighbours have the same type, so their order has
    // to follow the constructor's. The two vectors are moved, since they are not used again.
    return panewright::ListItem(title(), externalId(), subtitle(), detail(), content(), icon(), unread,
                                listBadge(badge), std::move(pairs), std::move(moduleActions), url());
}

panewright::ListData ListWidgetData::listData() const {
    panewright::ListData list;
    list.items.reserve(items.size());
    for (const ListWidgetItem& item : items)
        list.items.push_back(item.listItem());
    list.title = title;
    list.totalItems = totalItems;
    list.badge = listBadge(badge);
    if (badges) {
        list.badges.emplace();
        list.badges->reserve(badges->size());
        for (const ListWidgetBadge& one : *badges)
            list.badges->push_back(listBadge(one));
    }
    list.icon = icon;
    list.iconColor = iconColor;
    list.url = url;
    return list;
}

} // namespace tarvik::model
