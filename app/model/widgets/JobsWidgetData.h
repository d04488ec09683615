#pragma once

#include "ListWidgetBadge.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

// One job summary of a jobs payload.
struct JobsWidgetItem {
    QString id;
    QString title;
    std::optional<QString> preview;
    std::optional<QString> detail; // an ISO 8601 timestamp with fractional seconds
    std::optional<qint64> count;
    std::optional<QString> state; // the job's run status
    std::optional<ListWidgetBadge> badge;
    std::optional<std::vector<JobsWidgetIcon>> icons;
    std::optional<std::vector<JobsWidgetAvatar>> avatars;
    std::optional<QString> externalId;

    TK_RECORD(JobsWidgetItem, TK_FIELD(id, required), TK_FIELD(title, required), TK_FIELD(preview, optional),
              TK_FIELD(detail, optional), TK_FIELD(count, optional), TK_FIELD(state, optional),
              TK_FIELD(badge, optional), TK_FIELD(icons, optional), TK_FIELD(avatars, optional),
              TK_FIELD(externalId, optional))

    // The job that a medium job card draws for this item. `now` stands in for a missing or
    // unreadable detail date.
    Job asJob(const QString& sceneId, TKDate now) const;
    Job asJob(const QString& sceneId) const;
    // Placeholder cells that carry the item's icons for the card; never stored or sent.
    std::vector<Asset> iconAssets(TKDate now) const;
    std::vector<Asset> iconAssets() const;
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
