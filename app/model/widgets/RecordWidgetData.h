#pragma once

#include "KeyValuePair.h"
#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"
#include "model/coding/TextPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::model {

// A headline figure of a record; its id is "<label>:<value>" and is never written. Its texts are kept
// as UTF-8 in one buffer and made into QStrings as they are asked for.
class RecordHighlight {
  public:
    QString id() const { return label() + QLatin1Char(':') + value(); }
    QString label() const { return m_texts.text(Label); }
    QString value() const { return m_texts.text(Value); }
    std::optional<QString> trend() const { return m_texts.optional(Trend); }
    std::optional<QString> trendValue() const { return m_texts.optional(TrendValue); }
    std::optional<QString> color() const { return m_texts.optional(Color); }
    std::optional<QString> icon() const { return m_texts.optional(Icon); }

    TK_RECORD_FIELDS(RecordHighlight, m_texts)

    static RecordHighlight decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

  private:
    enum Text : std::uint8_t { Label, Value, Trend, TrendValue, Color, Icon, TextCount };
    TextPack<TextCount> m_texts;
};

// An entry of a record's item list; without an id its title and subtitle joined make one. Its texts
// are kept as UTF-8 in one buffer and made into QStrings as they are asked for.
class RecordItem {
  public:
    QString id() const { return m_texts.text(Id); }
    QString title() const { return m_texts.text(Title); }
    std::optional<QString> subtitle() const { return m_texts.optional(Subtitle); }
    std::optional<QString> detail() const { return m_texts.optional(Detail); }
    std::optional<QString> icon() const { return m_texts.optional(Icon); }
    std::optional<QString> avatarUrl() const { return m_texts.optional(AvatarUrl); }
    std::optional<QString> url() const { return m_texts.optional(Url); }

    std::optional<ListWidgetBadge> badge;

    TK_RECORD_FIELDS(RecordItem, m_texts, badge)

    static RecordItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

  private:
    enum Text : std::uint8_t { Id, Title, Subtitle, Detail, Icon, AvatarUrl, Url, TextCount };
    TextPack<TextCount> m_texts;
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
