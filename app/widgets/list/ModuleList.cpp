/*
 * Carries a list payload over to the module's list and resolves the ids that come back to the
 * application's items and actions. Nothing is remembered between calls: each lookup searches the
 * payload it is handed, so an id from an older payload may find nothing.
 */
#include "widgets/list/ModuleList.h"

#include "widgets/common/WidgetItem.h"

#include "model/widgets/ListWidgetData.h"

#include <algorithm>

namespace tarvik::widgets {

namespace {

// Returns a pointer to an element of the payload's list, not a copy, so callers use it at once. If
// ids repeat, the first match wins.
const model::ListWidgetItem* findItem(const WidgetPayload& payload, const QString& itemId) {
    const auto* list = payload.as<model::ListWidgetData>();
    if (!list)
        return nullptr;
    const auto found = std::find_if(list->items.begin(), list->items.end(),
                                    [&](const model::ListWidgetItem& item) { return item.id() == itemId; });
    return found == list->items.end() ? nullptr : &*found;
}

} // namespace

panewright::QmlListData ModuleList::data(const WidgetPayload& payload) const {
    const auto* list = payload.as<model::ListWidgetData>();
    return list ? panewright::QmlListData(list->listData()) : panewright::QmlListData();
}

QVariant ModuleList::ownItem(const WidgetPayload& payload, const QString& itemId) const {
    const model::ListWidgetItem* item = findItem(payload, itemId);
    // An invalid QVariant is what QML sees as undefined.
    return item ? QVariant::fromValue(WidgetItem(*item)) : QVariant();
}

QVariant ModuleList::ownAction(const WidgetPayload& payload, const QString& itemId,
                               const QString& actionId) const {
    const model::ListWidgetItem* item = findItem(payload, itemId);
    // An unknown item and an item without actions end alike, in undefined.
    if (!item || !item->actions)
        return {};
    const auto& actions = *item->actions;
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&](const model::ListWidgetItemAction& a) { return a.id == actionId; });
    return found == actions.end() ? QVariant() : QVariant::fromValue(WidgetItemAction(*found));
}

} // namespace tarvik::widgets
