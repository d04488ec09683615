#include "JobRecords.h"

namespace tarvik::services {

using model::KeyedReader;

UsageLimitResponse UsageLimitResponse::decode(const KeyedReader& r) {
    UsageLimitResponse u;
    u.error = r.decode<QString>("error");
    u.message = r.optional<QString>("message");
    u.plan = r.optional<QString>("plan");
    u.remainingCents = r.optional<qint64>("remainingCents");
    u.resetsAt = r.optional<QString>("resetsAt");
    u.isByok = r.optional<bool>("isByok");
    return u;
}

JobData JobData::decode(const KeyedReader& r) {
    JobData j;
    j.id = r.decode<QString>("id");
    j.title = r.optional<QString>("title");
    j.sceneId = r.optional<QString>("sceneId");
    j.userId = r.decode<QString>("userId");
    j.orgId = r.optional<QString>("orgId");
    j.status = r.decode<QString>("status");
    j.agentId = r.optional<QString>("agentId");
    j.totalCost = r.optional<double>("totalCost");
    j.totalInputTokens = r.optional<qint64>("totalInputTokens");
    j.totalOutputTokens = r.optional<qint64>("totalOutputTokens");
    j.parentJobId = r.optional<QString>("parentJobId");
    j.schedule = r.optional<model::ScheduleConfig>("schedule");
    j.createdAt = r.decode<QString>("createdAt");
    j.completedAt = r.optional<QString>("completedAt");
    return j;
}

MessageData MessageData::decode(const KeyedReader& r) {
    MessageData m;
    m.id = r.decode<QString>("id");
    m.role = r.decode<QString>("role");
    m.content = r.optional<QString>("content");
    m.fileUrls = r.optional<std::vector<QString>>("fileUrls");
    m.createdAt = r.decode<QString>("createdAt");
    return m;
}

JobResponse JobResponse::decode(const KeyedReader& r) {
    return {r.decode<JobData>("job"), r.decode<std::vector<MessageData>>("messages")};
}

PreviewResponse PreviewResponse::decode(const KeyedReader& r) {
    return {r.optional<std::vector<QString>>("runs")};
}

SubscriptionRecord SubscriptionRecord::decode(const KeyedReader& r) {
    SubscriptionRecord s;
    s.id = r.decode<QString>("id");
    s.stream = r.optional<QString>("stream");
    s.enabled = r.optional<bool>("enabled");
    if (r.hasValue("run")) {
        const KeyedReader run = r.nested("run");
        s.prompt = run.optional<QString>("prompt");
        s.schedule = run.optional<model::ScheduleConfig>("schedule");
    }
    return s;
}

SubscriptionResponse SubscriptionResponse::decode(const KeyedReader& r) {
    return {r.decode<SubscriptionRecord>("subscription")};
}

} // namespace tarvik::services
