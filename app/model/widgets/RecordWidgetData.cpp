#include "RecordWidgetData.h"

#include "model/coding/CodingJSON.h"

namespace tarvik::model {

namespace {

// The text under exactly this snake_case key. A decoder that converts keys would also take the
// camelCase spelling ("avatarUrl"), which this payload ignores like any other unlisted key.
std::optional<QString> snakeKeyOnly(const KeyedReader& r, std::string_view key) {
    if (!r.hasExactMember(key))
        return std::nullopt;
    return r.optional<QString>(key);
}

} // namespace

RecordHighlight RecordHighlight::decode(const KeyedReader& r) {
    RecordHighlight h;
    h.label = r.decode<QString>("label");
    h.value = r.decode<QString>("value");
    h.trend = r.optional<QString>("trend");
    h.trendValue = snakeKeyOnly(r, "trend_value");
    h.color = r.optional<QString>("color");
    h.icon = r.optional<QString>("icon");
    h.id = h.label + QLatin1Char(':') + h.value;
    return h;
}

void RecordHighlight::encode(KeyedWriter& w) const {
    w.encode("label", label);
    w.encode("value", value);
    w.encode("trend", trend);
    w.encode("color", color);
    w.encode("icon", icon);
    w.encode("trend_value", trendValue);
}

RecordItem RecordItem::decode(const KeyedReader& r) {
    RecordItem i;
    const auto id = r.optional<QString>("id");
    i.title = r.decode<QString>("title");
    i.subtitle = r.optional<QString>("subtitle");
    i.detail = r.optional<QString>("detail");
    i.icon = r.optional<QString>("icon");
    i.avatarUrl = snakeKeyOnly(r, "avatar_url");
    i.badge = r.optional<ListWidgetBadge>("badge");
    i.url = r.optional<QString>("url");
    i.id = id ? *id : i.title + i.subtitle.value_or(QString());
    return i;
}

void RecordItem::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("title", title);
    w.encode("subtitle", subtitle);
    w.encode("detail", detail);
    w.encode("icon", icon);
    w.encode("badge", badge);
    w.encode("url", url);
    w.encode("avatar_url", avatarUrl);
}

RecordWidgetData RecordWidgetData::decode(const KeyedReader& r) {
    RecordWidgetData d;
    d.title = r.optional<QString>("title");
    d.subtitle = r.optional<QString>("subtitle");
    d.icon = r.optional<QString>("icon");
    d.avatarUrl = snakeKeyOnly(r, "avatar_url");
    d.url = r.optional<QString>("url");
    d.badge = r.optional<ListWidgetBadge>("badge");
    d.highlights = r.optional<std::vector<RecordHighlight>>("highlights");
    d.pairs = r.optional<std::vector<KeyValuePair>>("pairs");
    d.itemsTitle = snakeKeyOnly(r, "items_title");
    d.items = r.optional<std::vector<RecordItem>>("items");
    d.footer = r.optional<std::vector<RecordFooterEntry>>("footer");
    return d;
}

void RecordWidgetData::encode(KeyedWriter& w) const {
    w.encode("title", title);
    w.encode("subtitle", subtitle);
    w.encode("icon", icon);
    w.encode("avatar_url", avatarUrl);
    w.encode("url", url);
    w.encode("badge", badge);
    w.encode("highlights", highlights);
    w.encode("pairs", pairs);
    w.encode("items_title", itemsTitle);
    w.encode("items", items);
    w.encode("footer", footer);
}

} // namespace tarvik::model
