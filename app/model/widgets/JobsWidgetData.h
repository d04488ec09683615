#pragma once

#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/TextPack.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::model {

struct Asset;
struct Job;

// A cell that a job touched, drawn as one of the job card's icons.
struct JobsWidgetIcon {
    QString id;
    std::optional<QString> icon;
    std::optional<QString> color;

    TK_RECORD(JobsWidgetIcon, TK_FIELD(id, required), TK_FIELD(icon, optional), TK_FIELD(color, optional))
};

// A participant of a job: an agent when it has an icon, else a person.
struct JobsWidgetAvatar {
    std::optional<QString> name;
    std::optional<QString> icon;
    std::optional<QString> color;

    TK_RECORD(JobsWidgetAvatar, TK_FIELD(name, optional), TK_FIELD(icon, optional), TK_FIELD(color, optional))
};

// One job summary of a jobs payload. Its texts are kept as UTF-8 in one buffer and made into QStrings
// as they are asked for.
class JobsWidgetItem {
  public:
    QString id() const { return m_texts.text(Id); }
    QString title() const { return m_texts.text(Title); }
    std::optional<QString> preview() const { return m_texts.optional(Preview); }
    std::optional<QString> detail() const { return m_texts.optional(Detail); } // an ISO 8601 timestamp
    std::optional<QString> state() const { return m_texts.optional(State); }   // the job's run status
    std::optional<QString> externalId() const { return m_texts.optional(ExternalId); }

    void setId(const QString& id) { m_texts.set(Id, std::optional<QString>(id)); }
    void setTitle(const QString& title) { m_texts.set(Title, std::optional<QString>(title)); }
    void setPreview(const std::optional<QString>& preview) { m_texts.set(Preview, preview); }
    void setDetail(const std::optional<QString>& detail) { m_texts.set(Detail, detail); }
    void setState(const std::optional<QString>& state) { m_texts.set(State, state); }
    void setExternalId(const std::optional<QString>& externalId) { m_texts.set(ExternalId, externalId); }

    std::optional<qint64> count;
    std::optional<ListWidgetBadge> badge;
    std::optional<std::vector<JobsWidgetIcon>> icons;
    std::optional<std::vector<JobsWidgetAvatar>> avatars;

    TK_RECORD_FIELDS(JobsWidgetItem, m_texts, count, badge, icons, avatars)
    static JobsWidgetItem decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The job that a medium job card draws for this item. `now` stands in for a missing or
    // unreadable detail date.
    Job asJob(const QString& sceneId, TKDate now) const;
    Job asJob(const QString& sceneId) const;
    // Placeholder cells that carry the item's icons for the card; never stored or sent.
    std::vector<Asset> iconAssets(TKDate now) const;
    std::vector<Asset> iconAssets() const;

  private:
    enum Text : std::uint8_t { Id, Title, Preview, Detail, State, ExternalId, TextCount };
    TextPack<TextCount> m_texts;
};

// The payload of the "jobs" kind: job summaries with optional counters for the whole set.
struct JobsWidgetData {
    std::vector<JobsWidgetItem> items;
    std::optional<QString> title;
    std::optional<qint64> totalItems;
    std::optional<qint64> totalOpen;
    std::optional<qint64> totalDone;
    std::optional<qint64> totalBlocked;
    std::optional<qint64> totalRunning;
    std::optional<qint64> totalPrivateHidden;

    TK_RECORD(JobsWidgetData, TK_FIELD(items, required), TK_FIELD(title, optional),
              TK_FIELD(totalItems, optional), TK_FIELD(totalOpen, optional), TK_FIELD(totalDone, optional),
              TK_FIELD(totalBlocked, optional), TK_FIELD(totalRunning, optional),
              TK_FIELD(totalPrivateHidden, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::JobsWidgetIcon)
TK_STD_HASH(tarvik::model::JobsWidgetAvatar)
TK_STD_HASH(tarvik::model::JobsWidgetItem)
TK_STD_HASH(tarvik::model::JobsWidgetData)
