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
std::optional<std::string_view> snakeKeyOnlyUtf8(const KeyedReader& r, std::string_view key) {
    if (!r.hasExactMember(key))
        return std::nullopt;
    return r.optionalUtf8(key);
}

// Writes a text of a pack that is present under its key.
template <std::size_t N>
void writeText(KeyedWriter& w, std::string_view key, const TextPack<N>& texts, std::size_t t) {
    if (texts.has(t))
        w.member(key).utf8(texts.utf8(t));
}

} // namespace

RecordHighlight RecordHighlight::decode(const KeyedReader& r) {
    TextPack<TextCount>::Texts texts;
    texts[Label] = r.at("label").utf8();
    texts[Value] = r.at("value").utf8();
    texts[Trend] = r.optionalUtf8("trend");
    texts[TrendValue] = snakeKeyOnlyUtf8(r, "trend_value");
    texts[Color] = r.optionalUtf8("color");
    texts[Icon] = r.optionalUtf8("icon");
    RecordHighlight h;
    h.m_texts = TextPack<TextCount>(texts);
    return h;
}

void RecordHighlight::encode(KeyedWriter& w) const {
    writeText(w, "label", m_texts, Label);
    writeText(w, "value", m_texts, Value);
    writeText(w, "trend", m_texts, Trend);
    writeText(w, "color", m_texts, Color);
    writeText(w, "icon", m_texts, Icon);
    writeText(w, "trend_value", m_texts, TrendValue);
}

RecordItem RecordItem::decode(const KeyedReader& r) {
    TextPack<TextCount>::Texts texts;
    const auto id = r.optionalUtf8("id");
    texts[Title] = r.at("title").utf8();
    texts[Subtitle] = r.optionalUtf8("subtitle");
    texts[Detail] = r.optionalUtf8("detail");
    texts[Icon] = r.optionalUtf8("icon");
    texts[AvatarUrl] = snakeKeyOnlyUtf8(r, "avatar_url");
    RecordItem i;
    i.badge = r.optional<ListWidgetBadge>("badge");
    texts[Url] = r.optionalUtf8("url");
    // Without an id, the title and the subtitle joined.
    std::string joined;
    if (id) {
        texts[Id] = *id;
    } else {
        joined.reserve(texts[Title]->size() + (texts[Subtitle] ? texts[Subtitle]->size() : 0));
        joined.append(*texts[Title]);
        if (texts[Subtitle])
            joined.append(*texts[Subtitle]);
        texts[Id] = joined;
    }
    i.m_texts = TextPack<TextCount>(texts);
    return i;
}

void RecordItem::encode(KeyedWriter& w) const {
    writeText(w, "id", m_texts, Id);
    writeText(w, "title", m_texts, Title);
    writeText(w, "subtitle", m_texts, Subtitle);
    writeText(w, "detail", m_texts, Detail);
    writeText(w, "icon", m_texts, Icon);
    w.encode("badge", badge);
    writeText(w, "url", m_texts, Url);
    writeText(w, "avatar_url", m_texts, AvatarUrl);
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
