#pragma once

#include "KeyValuePair.h"
#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"
#include "model/coding/TextPack.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace panewright {
class ListItem;
}

namespace tarvik::model {

// An action that a list item offers in its menu.
struct ListWidgetItemAction {
    QString id;
    QString name;
    QString icon;
    std::optional<QString> confirm;
    std::optional<bool> destructive;

    TK_RECORD(ListWidgetItemAction, TK_FIELD(id, required), TK_FIELD(name, required),
              TK_FIELD(icon, required), TK_FIELD(confirm, optional), TK_FIELD(destructive, optional))
};

// One item of a list payload. Its texts are kept as UTF-8 in one buffer (a scene holds far more items
// than it shows at once) and made into QStrings as they are asked for. Its id is never read from or
// written to JSON: it is the external id when the item has one, else `fallbackId` of its title and url.
class ListWidgetItem {
  public:
    QString id() const;
    QString title() const { return m_texts.text(Title); }
    std::optional<QString> externalId() const { return m_texts.optional(ExternalId); }
    std::optional<QString> subtitle() const { return m_texts.optional(Subtitle); }
    std::optional<QString> detail() const { return m_texts.optional(Detail); }
    std::optional<QString> content() const { return m_texts.optional(Content); }
    std::optional<QString> icon() const { return m_texts.optional(Icon); }
    std::optional<QString> iconColor() const { return m_texts.optional(IconColor); }
    std::optional<QString> url() const { return m_texts.optional(Url); }
    std::optional<QString> targetAssetId() const { return m_texts.optional(TargetAssetId); }

    void setTitle(const QString& title);
    void setExternalId(const std::optional<QString>& externalId);
    void setSubtitle(const std::optional<QString>& subtitle) { m_texts.set(Subtitle, subtitle); }
    void setDetail(const std::optional<QString>& detail) { m_texts.set(Detail, detail); }
    void setContent(const std::optional<QString>& content) { m_texts.set(Content, content); }
    void setIcon(const std::optional<QString>& icon) { m_texts.set(Icon, icon); }
    void setIconColor(const std::optional<QString>& iconColor) { m_texts.set(IconColor, iconColor); }
    void setUrl(const std::optional<QString>& url);
    void setTargetAssetId(const std::optional<QString>& targetAssetId) {
        m_texts.set(TargetAssetId, targetAssetId);
    }

    std::optional<bool> unread;
    SharedOptional<ListWidgetBadge> badge; // most items have none
    std::optional<std::vector<KeyValuePair>> details;
    std::optional<std::vector<ListWidgetItemAction>> actions;

    // The id follows from the texts, so it takes no part.
    TK_RECORD_FIELDS(ListWidgetItem, m_texts, unread, badge, details, actions)

    static ListWidgetItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The list module's item: every field but the icon colour and the target asset, the badge,
    // details and actions copied field by field. Its id comes out equal to this item's.
    panewright::ListItem listItem() const;

    // The id of an item without an external id: the list module's item identity of the title and
    // the url (one function for both), a fixed digest, so the same item keeps its id across runs.
    static QString fallbackId(const QString& title, const std::optional<QString>& url);

  private:
    enum Text : std::uint8_t {
        Title,
        ExternalId,
        Subtitle,
        Detail,
        Content,
        Icon,
        IconColor,
        Url,
        TargetAssetId,
        TextCount
    };
    // The digits of the fallback id, from the texts' UTF-8.
    static std::uint64_t fallbackNumber(std::string_view title, std::optional<std::string_view> url);
    void deriveId() { m_derivesId = true; }

    TextPack<TextCount> m_texts;
    // Whether an item without an external id has the id derived from its title and address, made
    // when it is asked for (most items' ids never are): set when the item is read, or when its title,
    // address or external id is set. Until then its id is empty.
    bool m_derivesId = false;
};

// The text shown for a text that may be a timestamp: the relative time of an internet date-time
// (with, then without fractional seconds), else the text unchanged.
QString relativeTimeText(const QString& text);
QString relativeTimeText(const QString& text, TKDate now, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetItemAction)
TK_STD_HASH(tarvik::model::ListWidgetItem)
