/*
 * Reads and writes one kanban card: decode gathers its texts by key position and packs them in a
 * single step, and encode writes them back around the badge.
 */
#include "KanbanWidgetData.h"

namespace tarvik::model {

KanbanItem KanbanItem::decode(const KeyedReader& r) {
    // The numbers passed to l below are positions in this array, so a reordered key needs its
    // calls renumbered.
    static const RecordKeys keys(
        std::array<std::string_view, 7>{"title", "id", "subtitle", "detail", "icon", "url", "badge"});
    const KeyedLookup l(r, keys);
    TextPack<TextCount>::Texts texts;
    texts[Title] = l.utf8(0);
    const auto id = l.optionalUtf8(1);
    // With "id" as "" and "title" as "Ship", the id becomes "Ship". The title must already be in
    // texts here, and encode writes the derived id out like a received one.
    texts[Id] = id && !id->empty() ? *id : *texts[Title];
    texts[Subtitle] = l.optionalUtf8(2);
    texts[Detail] = l.optionalUtf8(3);
    texts[Icon] = l.optionalUtf8(4);
    texts[Url] = l.optionalUtf8(5);
    KanbanItem i;
    i.badge = l.optional<ListWidgetBadge>(6);
    i.m_texts = TextPack<TextCount>(texts, r);
    return i;
}

void KanbanItem::encode(KeyedWriter& w) const {
    m_texts.write(w, "id", Id);
    m_texts.write(w, "title", Title);
    m_texts.writeIfPresent(w, "subtitle", Subtitle);
    m_texts.writeIfPresent(w, "detail", Detail);
    m_texts.writeIfPresent(w, "icon", Icon);
    w.encode("badge", badge);
    m_texts.writeIfPresent(w, "url", Url);
}

} // namespace tarvik::model
