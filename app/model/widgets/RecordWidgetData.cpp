/*
 * Reads and writes the record payload together with its highlights and items.
 * RecordWidgetData::decode reads the members one by one, and the nested lists are decoded through
 * their own element types. Highlights and items look their keys up by position and pack their
 * texts at the end. Keys with an underscore are accepted only in that spelling, by a bit mask in
 * the key tables and by snakeKeyOnly in the outer record.
 */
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
    // "trend_value" is read only under its own spelling.
    static const RecordKeys keys(
        std::array<std::string_view, 6>{"label", "value", "trend", "trend_value", "color", "icon"}, 1U << 3);
    // The mask 1U << 3 has only bit 3 set, and position 3 in the array is "trend_value". If that
    // key moves, the bit and the lookup number below have to move with it.
    const KeyedLookup l(r, keys);
    TextPack<TextCount>::Texts texts;
    texts[Label] = l.utf8(0);
    texts[Value] = l.utf8(1);
    texts[Trend] = l.optionalUtf8(2);
    texts[TrendValue] = l.optionalUtf8(3);
    texts[Color] = l.optionalUtf8(4);
    texts[Icon] = l.optionalUtf8(5);
    RecordHighlight h;
    // Packed only after every lookup, so a missing label or value ends the decode before a pack is
    // built.
    h.m_texts = TextPack<TextCount>(texts, r);
    return h;
}

void RecordHighlight::encode(KeyedWriter& w) const {
    m_texts.write(w, "label", Label);
    m_texts.write(w, "value", Value);
    m_texts.writeIfPresent(w, "trend", Trend);
    m_texts.writeIfPresent(w, "color", Color);
    m_texts.writeIfPresent(w, "icon", Icon);
    m_texts.writeIfPresent(w, "trend_value", TrendValue);
}

RecordItem RecordItem::decode(const KeyedReader& r) {
    // "avatar_url" is read only under its own spelling.
    static const RecordKeys keys(std::array<std::string_view, 8>{"id", "title", "subtitle", "detail", "icon",
                                                                 "avatar_url", "badge", "url"},
                                 1U << 5);
    // As with the highlights, the mask follows the position: bit 5 stands for "avatar_url", the
    // sixth key.
    const KeyedLookup l(r, keys);
    TextPack<TextCount>::Texts texts;
    // Held apart from texts at first, because the fallback needs the title and subtitle, which are
    // read after it.
    const auto id = l.optionalUtf8(0);
    texts[Title] = l.utf8(1);
    texts[Subtitle] = l.optionalUtf8(2);
    texts[Detail] = l.optionalUtf8(3);
    texts[Icon] = l.optionalUtf8(4);
    texts[AvatarUrl] = l.optionalUtf8(5);
    RecordItem i;
    i.badge = l.optional<ListWidgetBadge>(6);
    texts[Url] = l.optionalUtf8(7);
    // Without an id, the title and the subtitle joined.
    std::string joined;
    // Only an absent id leads to the fallback. An empty one is kept as the id, unlike in
    // KanbanItem::decode.
    if (id) {
        texts[Id] = *id;
    } else {
        // Reserves the exact number of bytes, so the appends need no further allocation. The title
        // "Ada" and the subtitle "Dev" reserve 6 bytes and give "AdaDev", with nothing in between;
        // without a subtitle the id is "Ada".
        joined.reserve(texts[Title]->size() + (texts[Subtitle] ? texts[Subtitle]->size() : 0));
        joined.append(*texts[Title]);
        if (texts[Subtitle])
            joined.append(*texts[Subtitle]);
        // The string is declared outside this branch so that it still exists when the pack is
        // built from texts below.
        texts[Id] = joined;
    }
    i.m_texts = TextPack<TextCount>(texts, r);
    return i;
}

// The id is written even when decode derived it, so reading the output back gives the same id, now
// as a received one.
void RecordItem::encode(KeyedWriter& w) const {
    m_texts.write(w, "id", Id);
    m_texts.write(w, "title", Title);
    m_texts.writeIfPresent(w, "subtitle", Subtitle);
    m_texts.writeIfPresent(w, "detail", Detail);
    m_texts.writeIfPresent(w, "icon", Icon);
    w.encode("badge", badge);
    m_texts.writeIfPresent(w, "url", Url);
    m_texts.writeIfPresent(w, "avatar_url", AvatarUrl);
}

// No member is required here: an empty object decodes to a record with nothing set. Inside a list
// that is present, the elements still have their own required members, such as a highlight's
// label.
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
    // This key and "items_title" must stay in snake_case, as snakeKeyOnly would not find them
    // under another spelling when the record is read back.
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
