#include "JobsWidgetData.h"

namespace tarvik::model {

JobsWidgetIcon JobsWidgetIcon::decode(const KeyedReader& r) {
    return {r.decode<QString>("id"), r.optional<QString>("icon"), r.optional<QString>("color")};
}

void JobsWidgetIcon::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("icon", icon);
    w.encode("color", color);
}

JobsWidgetAvatar JobsWidgetAvatar::decode(const KeyedReader& r) {
    return {r.optional<QString>("name"), r.optional<QString>("icon"), r.optional<QString>("color")};
}

void JobsWidgetAvatar::encode(KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("icon", icon);
    w.encode("color", color);
}

JobsWidgetItem JobsWidgetItem::decode(const KeyedReader& r) {
    JobsWidgetItem i;
    i.id = r.decode<QString>("id");
    i.title = r.decode<QString>("title");
    i.preview = r.optional<QString>("preview");
    i.detail = r.optional<QString>("detail");
    i.count = r.optional<qint64>("count");
    i.state = r.optional<QString>("state");
    i.badge = r.optional<ListWidgetBadge>("badge");
    i.icons = r.optional<std::vector<JobsWidgetIcon>>("icons");
    i.avatars = r.optional<std::vector<JobsWidgetAvatar>>("avatars");
    i.externalId = r.optional<QString>("externalId");
    return i;
}

void JobsWidgetItem::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("title", title);
    w.encode("preview", preview);
    w.encode("detail", detail);
    w.encode("count", count);
    w.encode("state", state);
    w.encode("badge", badge);
    w.encode("icons", icons);
    w.encode("avatars", avatars);
    w.encode("externalId", externalId);
}

JobsWidgetData JobsWidgetData::decode(const KeyedReader& r) {
    JobsWidgetData d;
    d.items = r.decode<std::vector<JobsWidgetItem>>("items");
    d.title = r.optional<QString>("title");
    d.totalItems = r.optional<qint64>("totalItems");
    d.totalOpen = r.optional<qint64>("totalOpen");
    d.totalDone = r.optional<qint64>("totalDone");
    d.totalBlocked = r.optional<qint64>("totalBlocked");
    d.totalRunning = r.optional<qint64>("totalRunning");
    d.totalPrivateHidden = r.optional<qint64>("totalPrivateHidden");
    return d;
}

void JobsWidgetData::encode(KeyedWriter& w) const {
    w.encode("items", items);
    w.encode("title", title);
    w.encode("totalItems", totalItems);
    w.encode("totalOpen", totalOpen);
    w.encode("totalDone", totalDone);
    w.encode("totalBlocked", totalBlocked);
    w.encode("totalRunning", totalRunning);
    w.encode("totalPrivateHidden", totalPrivateHidden);
}

} // namespace tarvik::model
