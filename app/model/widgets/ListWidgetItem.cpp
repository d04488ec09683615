#include "ListWidgetItem.h"

#include "model/coding/Formatting.h"

#include "panewright/data/ItemIdentity.h"

#include <cstdint>

namespace tarvik::model {

ListWidgetItem ListWidgetItem::decode(const KeyedReader& r) {
    // The texts are read as bytes of the document, in the order the records were always read (so that
    // the first failure is the same), and packed at once.
    TextPack<TextCount>::Texts texts;
    texts[Title] = r.at("title").utf8();
    texts[ExternalId] = r.optionalUtf8("externalId");
    texts[Url] = r.optionalUtf8("url");
    texts[Subtitle] = r.optionalUtf8("subtitle");
    texts[Detail] = r.optionalUtf8("detail");
    texts[Content] = r.optionalUtf8("content");
    texts[Icon] = r.optionalUtf8("icon");
    texts[IconColor] = r.optionalUtf8("iconColor");
    ListWidgetItem item;
    item.unread = r.optional<bool>("unread");
    item.badge = r.optional<ListWidgetBadge>("badge");
    item.details = r.optional<std::vector<KeyValuePair>>("details");
    item.actions = r.optional<std::vector<ListWidgetItemAction>>("actions");
    // The camel-case key wins when it holds a value; the snake-case one is tried only when the
    // camel-case one is absent or null (a wrong type under the camel-case key is an error).
    texts[TargetAssetId] = r.optionalUtf8("targetAssetId");
    if (!texts[TargetAssetId])
        texts[TargetAssetId] = r.optionalUtf8("target_asset_id");
    // A member "id" is never read: an item without an external id gets the derived id.
    if (!texts[ExternalId])
        item.m_fallbackNumber = fallbackNumber(*texts[Title], texts[Url]);
    item.m_texts = TextPack<TextCount>(texts);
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
    return m_fallbackNumber ? panewright::itemIdentityText(*m_fallbackNumber) : QString();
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

void ListWidgetItem::deriveId() {
    if (m_texts.has(ExternalId)) {
        m_fallbackNumber.reset();
        return;
    }
    m_fallbackNumber = fallbackNumber(m_texts.utf8(Title),
                                      m_texts.has(Url) ? std::optional(m_texts.utf8(Url)) : std::nullopt);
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
