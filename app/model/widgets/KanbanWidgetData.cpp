#include "KanbanWidgetData.h"

namespace tarvik::model {

KanbanItem KanbanItem::decode(const KeyedReader& r) {
    TextPack<TextCount>::Texts texts;
    texts[Title] = r.at("title").utf8();
    const auto id = r.optionalUtf8("id");
    texts[Id] = id && !id->empty() ? *id : *texts[Title];
    texts[Subtitle] = r.optionalUtf8("subtitle");
    texts[Detail] = r.optionalUtf8("detail");
    texts[Icon] = r.optionalUtf8("icon");
    texts[Url] = r.optionalUtf8("url");
    KanbanItem i;
    i.badge = r.optional<ListWidgetBadge>("badge");
    i.m_texts = TextPack<TextCount>(texts);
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
