#include "KanbanWidgetData.h"

namespace tarvik::model {

KanbanItem KanbanItem::decode(const KeyedReader& r) {
    KanbanItem i;
    i.title = r.decode<QString>("title");
    const auto id = r.optional<QString>("id");
    i.id = id && !id->isEmpty() ? *id : i.title;
    i.subtitle = r.optional<QString>("subtitle");
    i.detail = r.optional<QString>("detail");
    i.icon = r.optional<QString>("icon");
    i.url = r.optional<QString>("url");
    i.badge = r.optional<ListWidgetBadge>("badge");
    return i;
}

void KanbanItem::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("title", title);
    w.encode("subtitle", subtitle);
    w.encode("detail", detail);
    w.encode("icon", icon);
    w.encode("badge", badge);
    w.encode("url", url);
}

} // namespace tarvik::model
