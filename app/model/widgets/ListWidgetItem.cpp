#include "ListWidgetItem.h"

#include "model/coding/Formatting.h"

#include <QCryptographicHash>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <charconv>
#include <cstdint>

namespace tarvik::model {

ListWidgetItem ListWidgetItem::decode(const KeyedReader& r) {
    ListWidgetItem item;
    item.title = r.decode<QString>("title");
    item.externalId = r.optional<QString>("externalId");
    item.url = r.optional<QString>("url");
    // A member "id" is never read: an item without an external id gets the derived id.
    item.id = item.externalId ? *item.externalId : fallbackId(item.title, item.url);
    item.subtitle = r.optional<QString>("subtitle");
    item.detail = r.optional<QString>("detail");
    item.content = r.optional<QString>("content");
    item.icon = r.optional<QString>("icon");
    item.iconColor = r.optional<QString>("iconColor");
    item.unread = r.optional<bool>("unread");
    item.badge = r.optional<ListWidgetBadge>("badge");
    item.details = r.optional<std::vector<KeyValuePair>>("details");
    item.actions = r.optional<std::vector<ListWidgetItemAction>>("actions");
    // The camel-case key wins when it holds a value; the snake-case one is tried only when the
    // camel-case one is absent or null (a wrong type under the camel-case key is an error).
    item.targetAssetId = r.optional<QString>("targetAssetId");
    if (!item.targetAssetId)
        item.targetAssetId = r.optional<QString>("target_asset_id");
    return item;
}

void ListWidgetItem::encode(KeyedWriter& w) const {
    w.encode("title", title);
    w.encode("externalId", externalId);
    w.encode("subtitle", subtitle);
    w.encode("detail", detail);
    w.encode("content", content);
    w.encode("icon", icon);
    w.encode("iconColor", iconColor);
    w.encode("unread", unread);
    w.encode("badge", badge);
    w.encode("details", details);
    w.encode("actions", actions);
    w.encode("url", url);
    w.encode("targetAssetId", targetAssetId);
}

namespace {

// Feeds a text's UTF-8 form to the hash through a buffer on the stack for the usual short text.
void addUtf8(QCryptographicHash& hash, const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    QVarLengthArray<char, 256> utf8(encoder.requiredSpace(text.size()));
    const char* end = encoder.appendToBuffer(utf8.data(), text);
    hash.addData(QByteArrayView(utf8.data(), end - utf8.data()));
}

} // namespace

QString ListWidgetItem::fallbackId(const QString& title, const std::optional<QString>& url) {
    // SHA-256 over the canonical texts, each closed by a byte that UTF-8 never holds, and the url
    // behind a presence marker; the first eight bytes make the 64-bit value.
    // One hash object a thread keeps (its state is a block of its own), reset for each id.
    static thread_local QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.reset();
    const char terminator = static_cast<char>(0xFF);
    addUtf8(hash, canonicalText(title));
    hash.addData(QByteArrayView(&terminator, 1));
    if (url) {
        hash.addData(QByteArrayView("\x01", 1));
        addUtf8(hash, canonicalText(*url));
        hash.addData(QByteArrayView(&terminator, 1));
    } else {
        hash.addData(QByteArrayView("\x00", 1));
    }
    const QByteArrayView digest = hash.resultView();
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | static_cast<std::uint8_t>(digest[i]);
    const auto signedValue = static_cast<std::int64_t>(bits);
    // The magnitude without sign; the most negative value gives 9223372036854775808.
    const std::uint64_t magnitude = signedValue < 0 ? static_cast<std::uint64_t>(-(signedValue + 1)) + 1
                                                    : static_cast<std::uint64_t>(signedValue);
    char text[32] = "item-";
    const auto written = std::to_chars(text + 5, text + sizeof text, magnitude);
    return QString::fromLatin1(text, written.ptr - text);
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
