#include "JobsWidgetData.h"

namespace tarvik::model {

JobsWidgetItem JobsWidgetItem::decode(const KeyedReader& r) {
    // Read in the order of the members, so that the first failure is the one it always was.
    TextPack<TextCount>::Texts texts;
    texts[Id] = r.at("id").utf8();
    texts[Title] = r.at("title").utf8();
    texts[Preview] = r.optionalUtf8("preview");
    texts[Detail] = r.optionalUtf8("detail");
    JobsWidgetItem item;
    item.count = r.optional<qint64>("count");
    texts[State] = r.optionalUtf8("state");
    item.badge = r.optional<ListWidgetBadge>("badge");
    item.icons = r.optional<std::vector<JobsWidgetIcon>>("icons");
    item.avatars = r.optional<std::vector<JobsWidgetAvatar>>("avatars");
    texts[ExternalId] = r.optionalUtf8("externalId");
    item.m_texts = TextPack<TextCount>(texts);
    return item;
}

void JobsWidgetItem::encode(KeyedWriter& w) const {
    m_texts.write(w, "id", Id);
    m_texts.write(w, "title", Title);
    m_texts.writeIfPresent(w, "preview", Preview);
    m_texts.writeIfPresent(w, "detail", Detail);
    w.encode("count", count);
    m_texts.writeIfPresent(w, "state", State);
    w.encode("badge", badge);
    w.encode("icons", icons);
    w.encode("avatars", avatars);
    m_texts.writeIfPresent(w, "externalId", ExternalId);
}

} // namespace tarvik::model
