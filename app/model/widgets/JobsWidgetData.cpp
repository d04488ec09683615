/*
 * Reads and writes one job summary. Decoding collects the six texts in a local array, reads the
 * other fields straight into the item, then packs the texts together; encoding takes them back out
 * of the pack under the same key names.
 */
#include "JobsWidgetData.h"

namespace tarvik::model {

JobsWidgetItem JobsWidgetItem::decode(const KeyedReader& r) {
    // Read in the order of the members, so that the first failure is the one it always was.
    static const RecordKeys keys(std::array<std::string_view, 10>{
        "id", "title", "preview", "detail", "count", "state", "badge", "icons", "avatars", "externalId"});
    // The numbers passed to l are positions in keys, not Text values: "externalId" is position 9
    // but slot 5. A key added in the middle shifts the numbers after it.
    const KeyedLookup l(r, keys);
    TextPack<TextCount>::Texts texts;
    texts[Id] = l.utf8(0);
    texts[Title] = l.utf8(1);
    texts[Preview] = l.optionalUtf8(2);
    texts[Detail] = l.optionalUtf8(3);
    JobsWidgetItem item;
    item.count = l.optional<qint64>(4);
    texts[State] = l.optionalUtf8(5);
    item.badge = l.optional<ListWidgetBadge>(6);
    item.icons = l.optional<std::vector<JobsWidgetIcon>>(7);
    item.avatars = l.optional<std::vector<JobsWidgetAvatar>>(8);
    texts[ExternalId] = l.optionalUtf8(9);
    // Packed last, once all six slots are filled.
    item.m_texts = TextPack<TextCount>(texts, r);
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
