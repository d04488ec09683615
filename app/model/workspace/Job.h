#pragma once

#include "ScheduleConfig.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

    // Copied, moved and destroyed in many files; made once, in Job.cpp.
    Job() noexcept;
    Job(const Job&);
    Job(Job&&) noexcept;
    Job& operator=(const Job&);
    Job& operator=(Job&&) noexcept;
    ~Job();

    TK_RECORD(Job, TK_FIELD(id, required), TK_FIELD(sceneId, required), TK_FIELD(title, required),
              TK_FIELD(status, required), TK_FIELD(messageCount, required), TK_FIELD(runStatus, optional),
              TK_FIELD(parentJobId, optional), TK_FIELD(agentId, optional), TK_FIELD(autoApprove, required),
              TK_FIELD(isArchived, required), TK_FIELD(schedule, optional), TK_FIELD(prompt, optional),
              TK_FIELD(assetIds, optional), TK_FIELD(affectedAssetIds, optional),
              TK_FIELD(lastMessage, optional), TK_FIELD(userId, optional), TK_FIELD(userName, optional),
              TK_FIELD(userAvatarUrl, optional), TK_FIELD(agentIcon, optional),
              TK_FIELD(agentColor, optional), TK_FIELD(agentName, optional), TK_FIELD(origin, optional),
              TK_FIELD(nextRunAt, optional), TK_FIELD(layerId, optional), TK_FIELD(promotedAt, optional),
              TK_FIELD(promotedBy, optional), TK_FIELD(createdAt, required), TK_FIELD(updatedAt, required))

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
