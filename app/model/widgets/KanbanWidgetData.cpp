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
    const auto text = [&](std::string_view key, Text t) {
        if (m_texts.has(t))
            w.member(key).utf8(m_texts.utf8(t));
    };
    text("id", Id);
    text("title", Title);
    text("subtitle", Subtitle);
    text("detail", Detail);
    text("icon", Icon);
    w.encode("badge", badge);
    text("url", Url);
}

} // namespace tarvik::model
