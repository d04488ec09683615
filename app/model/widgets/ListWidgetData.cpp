/*
 * Reads and writes the list payload member by member; only the items are required, so a payload
 * without them fails to decode.
 */
#include "ListWidgetData.h"

namespace tarvik::model {

ListWidgetData ListWidgetData::decode(const KeyedReader& r) {
    ListWidgetData d;
    d.items = r.decode<std::vector<ListWidgetItem>>("items");
    d.title = r.optional<QString>("title");
    // Kept as sent and not compared with the items read: a total of 120 may stand beside 20 items.
    d.totalItems = r.optional<qint64>("totalItems");
    d.badge = r.optional<ListWidgetBadge>("badge");
    // Independent of the single badge above; a payload may carry both, and both are kept.
    d.badges = r.optional<std::vector<ListWidgetBadge>>("badges");
    d.icon = r.optional<QString>("icon");
    d.iconColor = r.optional<QString>("iconColor");
    d.url = r.optional<QString>("url");
    return d;
}

void ListWidgetData::encode(KeyedWriter& w) const {
    w.encode("items", items);
    w.encode("title", title);
    w.encode("totalItems", totalItems);
    w.encode("badge", badge);
    w.encode("badges", badges);
    w.encode("icon", icon);
    w.encode("iconColor", iconColor);
    w.encode("url", url);
}

} // namespace tarvik::model
