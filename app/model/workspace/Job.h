#pragma once

#include "ScheduleConfig.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {

// The stored done mark of a job.
enum class JobStatus { active, done };

template <> struct EnumTraits<JobStatus> {
    static constexpr std::array<EnumText<JobStatus>, 2> table{
        {{JobStatus::active, "active"}, {JobStatus::done, "done"}}};
    static constexpr std::optional<JobStatus> fallback = std::nullopt;
};

// One run of an agent in a scene. Identified by `id`; `id`, `sceneId` and `createdAt` are fixed when
// the record is made, the other fields are edited in place by the data store.
struct Job {
    QString id;
    QString sceneId;
    QString title;
    JobStatus status = JobStatus::active;
    qint64 messageCount = 0;
    std::optional<QString> runStatus;
    std::optional<QString> parentJobId;
    std::optional<QString> agentId;
    bool autoApprove = false;
    bool isArchived = false;
    std::optional<ScheduleConfig> schedule;
    std::optional<QString> prompt;
    std::optional<std::vector<QString>> assetIds;
    std::optional<std::vector<QString>> affectedAssetIds;
    std::optional<QString> lastMessage;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> userAvatarUrl;
    std::optional<QString> agentIcon;
    std::optional<QString> agentColor;
    std::optional<QString> agentName;
    std::optional<QString> origin;
    std::optional<TKDate> nextRunAt;
    std::optional<QString> layerId;
    std::optional<TKDate> promotedAt;
    std::optional<QString> promotedBy;
    TKDate createdAt;
    TKDate updatedAt;

    TK_RECORD_FIELDS(Job, id, sceneId, title, status, messageCount, runStatus, parentJobId, agentId,
                     autoApprove, isArchived, schedule, prompt, assetIds, affectedAssetIds, lastMessage,
                     userId, userName, userAvatarUrl, agentIcon, agentColor, agentName, origin, nextRunAt,
                     layerId, promotedAt, promotedBy, createdAt, updatedAt)

    static Job decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // Run-state predicates: "waiting" and "completed" count as done, "failed" as finished but never
    // done, "running" and "streaming" as running; other states fall back to `status`.
    bool isDone() const;
    bool isFinished() const;
    bool isRunning() const;

    // A server time text as a date: ISO 8601 with or without fractional seconds; `now` for an absent
    // text or one that is no such date.
    static TKDate parseDate(const std::optional<QString>& text, TKDate now = TKDate::systemNow());
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::Job)
