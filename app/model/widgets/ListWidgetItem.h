#pragma once

#include "KeyValuePair.h"
#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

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

// One item of a list payload. `id` is never read from or written to JSON: it is the external id
// when the item has one, else `fallbackId` of its title and url.
struct ListWidgetItem {
    QString id;
    QString title;
    std::optional<QString> externalId;
    std::optional<QString> subtitle;
    std::optional<QString> detail;
    std::optional<QString> content;
    std::optional<QString> icon;
    std::optional<QString> iconColor;
    std::optional<bool> unread;
    SharedOptional<ListWidgetBadge> badge; // most items have none
    std::optional<std::vector<KeyValuePair>> details;
    std::optional<std::vector<ListWidgetItemAction>> actions;
    std::optional<QString> url;
    std::optional<QString> targetAssetId;

    TK_RECORD_FIELDS(ListWidgetItem, id, title, externalId, subtitle, detail, content, icon, iconColor,
                     unread, badge, details, actions, url, targetAssetId)

    static ListWidgetItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The id of an item without an external id: "item-" and decimal digits, computed from the title
    // and the url alone with a fixed digest, so the same item keeps its id across runs.
    static QString fallbackId(const QString& title, const std::optional<QString>& url);
};

// The text shown for a text that may be a timestamp: the relative time of an internet date-time
// (with, then without fractional seconds), else the text unchanged.
QString relativeTimeText(const QString& text);
QString relativeTimeText(const QString& text, TKDate now, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ListWidgetItemAction)
TK_STD_HASH(tarvik::model::ListWidgetItem)
