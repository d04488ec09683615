#pragma once

#include "model/coding/Record.h"

#include "model/coding/Coding.h"
#include "model/workspace/ScheduleConfig.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::services {

// The body of a 402 answer to a job start.
struct UsageLimitResponse {
    QString error;
    std::optional<QString> message;
    std::optional<QString> plan;
    std::optional<qint64> remainingCents;
    std::optional<QString> resetsAt; // passed on as text, never parsed
    std::optional<bool> isByok;

    TK_RECORD(UsageLimitResponse, TK_FIELD(error, required), TK_FIELD(message, optional),
              TK_FIELD(plan, optional), TK_FIELD(remainingCents, optional), TK_FIELD(resetsAt, optional),
              TK_FIELD(isByok, optional))
};

// One job as GET "/api/jobs/<id>" describes it. Times stay text.
struct JobData {
    QString id;
    std::optional<QString> title;
    std::optional<QString> sceneId;
    QString userId;
    std::optional<QString> orgId;
    QString status;
    std::optional<QString> agentId;
    std::optional<double> totalCost;
    std::optional<qint64> totalInputTokens;
    std::optional<qint64> totalOutputTokens;
    std::optional<QString> parentJobId;
    std::optional<model::ScheduleConfig> schedule;
    QString createdAt;
    std::optional<QString> completedAt;

    TK_RECORD(JobData, TK_FIELD(id, required), TK_FIELD(title, optional), TK_FIELD(sceneId, optional),
              TK_FIELD(userId, required), TK_FIELD(orgId, optional), TK_FIELD(status, required),
              TK_FIELD(agentId, optional), TK_FIELD(totalCost, optional),
              TK_FIELD(totalInputTokens, optional), TK_FIELD(totalOutputTokens, optional),
              TK_FIELD(parentJobId, optional), TK_FIELD(schedule, optional), TK_FIELD(createdAt, required),
              TK_FIELD(completedAt, optional))
};

// One message of a job.
struct MessageData {
    QString id;
    QString role; // "user" for the user, anything else for the agent side
    std::optional<QString> content;
    std::optional<std::vector<QString>> fileUrls;
    QString createdAt;

    TK_RECORD(MessageData, TK_FIELD(id, required), TK_FIELD(role, required), TK_FIELD(content, optional),
              TK_FIELD(fileUrls, optional), TK_FIELD(createdAt, required))
};

struct JobResponse {
    JobData job;
    std::vector<MessageData> messages;

    TK_RECORD(JobResponse, TK_FIELD(job, required), TK_FIELD(messages, required))
};

// The answer of POST "/api/schedule/preview".
struct PreviewResponse {
    std::optional<std::vector<QString>> runs;

    TK_RECORD(PreviewResponse, TK_FIELD(runs, optional))
};

// A subscription as the server answers a create or an update: {"subscription": {...}}. The run
// holds the prompt and the schedule object that was sent.
struct SubscriptionRecord {
    QString id;
    std::optional<QString> stream;
    std::optional<bool> enabled;
    std::optional<QString> prompt;                 // "run"."prompt"
    std::optional<model::ScheduleConfig> schedule; // "run"."schedule"

    static SubscriptionRecord decode(const model::KeyedReader& r);
};

struct SubscriptionResponse {
    SubscriptionRecord subscription;

    TK_RECORD(SubscriptionResponse, TK_FIELD(subscription, required))
};

} // namespace tarvik::services
