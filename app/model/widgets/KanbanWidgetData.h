#pragma once

#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/TextPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::model {

// One card of a kanban column. Without an id (or with an empty one) the title is its id. Its texts are
// kept as UTF-8 in one buffer and made into QStrings as they are asked for.
class KanbanItem {
  public:
    QString id() const { return m_texts.text(Id); }
    QString title() const { return m_texts.text(Title); }
    std::optional<QString> subtitle() const { return m_texts.optional(Subtitle); }
    std::optional<QString> detail() const { return m_texts.optional(Detail); }
    std::optional<QString> icon() const { return m_texts.optional(Icon); }
    std::optional<QString> url() const { return m_texts.optional(Url); }

    std::optional<ListWidgetBadge> badge;

    TK_RECORD_FIELDS(KanbanItem, m_texts, badge)

    static KanbanItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

  private:
    enum Text : std::uint8_t { Id, Title, Subtitle, Detail, Icon, Url, TextCount };
    TextPack<TextCount> m_texts;
};

// One column. Only its key is required; label, count and items fall back instead of failing.
struct KanbanColumn {
    QString id; // always the key
    QString key;
    QString label;
    std::optional<QString> color;
    qint64 count = 0; // the server's own figure, not derived from the items
    std::vector<KanbanItem> items;

    // A missing or unreadable label is the key; `id` is the key.
    TK_RECORD(KanbanColumn, TK_FIELD(key, required), TK_FIELD_WRITE(label, "label"),
              TK_FIELD(color, optional), TK_FIELD(count, lenient), TK_FIELD(items, lenient))
    static void tkAfterDecode(const KeyedReader& r, KanbanColumn& c) {
        c.id = c.key;
        c.label = r.lenient<QString>("label", c.key);
    }
};

// The payload of the "kanban" kind. The board is strict: without a readable column list it fails.
struct KanbanWidgetData {
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> groupBy;
    std::vector<KanbanColumn> columns;

    TK_RECORD(KanbanWidgetData, TK_FIELD(title, optional), TK_FIELD(url, optional),
              TK_FIELD(columns, required), TK_FIELD_AS(groupBy, "group_by", optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::KanbanItem)
TK_STD_HASH(tarvik::model::KanbanColumn)
TK_STD_HASH(tarvik::model::KanbanWidgetData)
