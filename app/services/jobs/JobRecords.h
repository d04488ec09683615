#pragma once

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

    static UsageLimitResponse decode(const model::KeyedReader& r);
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

    static JobData decode(const model::KeyedReader& r);
};

// One message of a job.
struct MessageData {
    QString id;
    QString role; // "user" for the user, anything else for the agent side
    std::optional<QString> content;
    std::optional<std::vector<QString>> fileUrls;
    QString createdAt;

    static MessageData decode(const model::KeyedReader& r);
};

struct JobResponse {
    JobData job;
    std::vector<MessageData> messages;

    static JobResponse decode(const model::KeyedReader& r);
};

// The answer of POST "/api/schedule/preview".
struct PreviewResponse {
    std::optional<std::vector<QString>> runs;

    static PreviewResponse decode(const model::KeyedReader& r);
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

    static SubscriptionResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::services
