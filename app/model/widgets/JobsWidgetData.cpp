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
    const auto text = [&](std::string_view key, Text t) {
        if (m_texts.has(t))
            w.member(key).utf8(m_texts.utf8(t));
    };
    w.member("id").utf8(m_texts.utf8(Id));
    w.member("title").utf8(m_texts.utf8(Title));
    text("preview", Preview);
    text("detail", Detail);
    w.encode("count", count);
    text("state", State);
    w.encode("badge", badge);
    w.encode("icons", icons);
    w.encode("avatars", avatars);
    text("externalId", ExternalId);
}

} // namespace tarvik::model
