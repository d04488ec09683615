#pragma once

#include "KeyValuePair.h"
#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// A headline figure of a record; its id is "<label>:<value>" and is never written.
struct RecordHighlight {
    QString id;
    QString label;
    QString value;
    std::optional<QString> trend;
    std::optional<QString> trendValue;
    std::optional<QString> color;
    std::optional<QString> icon;

    TK_RECORD_FIELDS(RecordHighlight, id, label, value, trend, trendValue, color, icon)

    static RecordHighlight decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// An entry of a record's item list; without an id its title and subtitle joined make one.
struct RecordItem {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> detail;
    std::optional<QString> icon;
    std::optional<QString> avatarUrl;
    std::optional<ListWidgetBadge> badge;
    std::optional<QString> url;

    TK_RECORD_FIELDS(RecordItem, id, title, subtitle, detail, icon, avatarUrl, badge, url)

    static RecordItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// A label-value row under a record's divider; its id is its label and is never written.
struct RecordFooterEntry {
    QString id;
    QString label;
    QString value;
    std::optional<bool> emphasized;

    TK_RECORD(RecordFooterEntry, TK_FIELD(label, required), TK_FIELD(value, required),
              TK_FIELD(emphasized, optional))
    static void tkAfterDecode(const KeyedReader&, RecordFooterEntry& f) { f.id = f.label; }
};

// The payload of the "record" kind. Every field is optional; a present value of the wrong kind,
// anywhere inside, fails the whole payload.
struct RecordWidgetData {
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> icon;
    std::optional<QString> avatarUrl;
    std::optional<QString> url;
    SharedOptional<ListWidgetBadge> badge; // apart: in place it would add its size to every payload
    std::optional<std::vector<RecordHighlight>> highlights;
    std::optional<std::vector<KeyValuePair>> pairs;
    std::optional<QString> itemsTitle;
    std::optional<std::vector<RecordItem>> items;
    std::optional<std::vector<RecordFooterEntry>> footer;

    TK_RECORD_FIELDS(RecordWidgetData, title, subtitle, icon, avatarUrl, url, badge, highlights, pairs,
                     itemsTitle, items, footer)

    static RecordWidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::RecordHighlight)
TK_STD_HASH(tarvik::model::RecordItem)
TK_STD_HASH(tarvik::model::RecordFooterEntry)
TK_STD_HASH(tarvik::model::RecordWidgetData)
