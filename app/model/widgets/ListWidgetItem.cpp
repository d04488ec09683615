#include "ListWidgetItem.h"

#include "model/coding/Formatting.h"

#include "panewright/data/ItemIdentity.h"

#include <cstdint>

namespace tarvik::model {

ListWidgetItem ListWidgetItem::decode(const KeyedReader& r) {
    static const RecordKeys keys(std::array<std::string_view, 14>{
        "title", "externalId", "url", "subtitle", "detail", "content", "icon", "iconColor", "unread", "badge",
        "details", "actions", "targetAssetId", "target_asset_id"});
    const KeyedLookup l(r, keys);
    // The texts are read as bytes of the document, in the order the records were always read (so that
    // the first failure is the same), and packed at once.
    TextPack<TextCount>::Texts texts;
    texts[Title] = l.utf8(0);
    texts[ExternalId] = l.optionalUtf8(1);
    texts[Url] = l.optionalUtf8(2);
    texts[Subtitle] = l.optionalUtf8(3);
    texts[Detail] = l.optionalUtf8(4);
    texts[Content] = l.optionalUtf8(5);
    texts[Icon] = l.optionalUtf8(6);
    texts[IconColor] = l.optionalUtf8(7);
    ListWidgetItem item;
    item.unread = l.optional<bool>(8);
    item.badge = l.optional<ListWidgetBadge>(9);
    item.details = l.optional<std::vector<KeyValuePair>>(10);
    item.actions = l.optional<std::vector<ListWidgetItemAction>>(11);
    // The camel-case key wins when it holds a value; the snake-case one is tried only when the
    // camel-case one is absent or null (a wrong type under the camel-case key is an error).
    texts[TargetAssetId] = l.optionalUtf8(12);
    if (!texts[TargetAssetId])
        texts[TargetAssetId] = l.optionalUtf8(13);
    // A member "id" is never read: an item without an external id gets the derived id.
    item.m_derivesId = true;
    item.m_texts = TextPack<TextCount>(texts, r);
    return item;
}

void ListWidgetItem::encode(KeyedWriter& w) const {
    m_texts.write(w, "title", Title);
    m_texts.writeIfPresent(w, "externalId", ExternalId);
    m_texts.writeIfPresent(w, "subtitle", Subtitle);
    m_texts.writeIfPresent(w, "detail", Detail);
    m_texts.writeIfPresent(w, "content", Content);
    m_texts.writeIfPresent(w, "icon", Icon);
    m_texts.writeIfPresent(w, "iconColor", IconColor);
    w.encode("unread", unread);
    w.encode("badge", badge);
    w.encode("details", details);
    w.encode("actions", actions);
    m_texts.writeIfPresent(w, "url", Url);
    m_texts.writeIfPresent(w, "targetAssetId", TargetAssetId);
}

QString ListWidgetItem::id() const {
    if (m_texts.has(ExternalId))
        return m_texts.text(ExternalId);
    if (!m_derivesId)
        return QString();
    return panewright::itemIdentityText(fallbackNumber(
        m_texts.utf8(Title), m_texts.has(Url) ? std::optional(m_texts.utf8(Url)) : std::nullopt));
}

void ListWidgetItem::setTitle(const QString& title) {
    m_texts.set(Title, std::optional<QString>(title));
    deriveId();
}

void ListWidgetItem::setExternalId(const std::optional<QString>& externalId) {
    m_texts.set(ExternalId, externalId);
    deriveId();
}

void ListWidgetItem::setUrl(const std::optional<QString>& url) {
    m_texts.set(Url, url);
    deriveId();
}

QString ListWidgetItem::fallbackId(const QString& title, const std::optional<QString>& url) {
    return panewright::itemIdentity(title, url);
}

std::uint64_t ListWidgetItem::fallbackNumber(std::string_view title, std::optional<std::string_view> url) {
    return panewright::itemIdentityNumber(title, url);
}

QString relativeTimeText(const QString& text) {
    return relativeTimeText(text, TKDate::systemNow());
}

QString relativeTimeText(const QString& text, TKDate now, const QLocale& locale, const QTimeZone& zone) {
    if (auto date = parseISO8601Flexible(text))
        return relativeTimeAgo(*date, now, locale, zone);
    return text;
}

} // namespace tarvik::model
