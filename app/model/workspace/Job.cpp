#include "Job.h"

#include "ISODateFormatter.h"

namespace tarvik::model {

Job Job::decode(const KeyedReader& r) {
    using Texts = std::vector<QString>;
    Job j;
    j.id = r.decode<QString>("id");
    j.sceneId = r.decode<QString>("sceneId");
    j.title = r.decode<QString>("title");
    j.status = r.decode<JobStatus>("status");
    j.messageCount = r.decode<qint64>("messageCount");
    j.runStatus = r.optional<QString>("runStatus");
    j.parentJobId = r.optional<QString>("parentJobId");
    j.agentId = r.optional<QString>("agentId");
    j.autoApprove = r.decode<bool>("autoApprove");
    j.isArchived = r.decode<bool>("isArchived");
    j.schedule = r.optional<ScheduleConfig>("schedule");
    j.prompt = r.optional<QString>("prompt");
    j.assetIds = r.optional<Texts>("assetIds");
    j.affectedAssetIds = r.optional<Texts>("affectedAssetIds");
    j.lastMessage = r.optional<QString>("lastMessage");
    j.userId = r.optional<QString>("userId");
    j.userName = r.optional<QString>("userName");
    j.userAvatarUrl = r.optional<QString>("userAvatarUrl");
    j.agentIcon = r.optional<QString>("agentIcon");
    j.agentColor = r.optional<QString>("agentColor");
    j.agentName = r.optional<QString>("agentName");
    j.origin = r.optional<QString>("origin");
    j.nextRunAt = r.optional<TKDate>("nextRunAt");
    j.layerId = r.optional<QString>("layerId");
    j.promotedAt = r.optional<TKDate>("promotedAt");
    j.promotedBy = r.optional<QString>("promotedBy");
    j.createdAt = r.decode<TKDate>("createdAt");
    j.updatedAt = r.decode<TKDate>("updatedAt");
    return j;
}

void Job::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("sceneId", sceneId);
    w.encode("title", title);
    w.encode("status", status);
    w.encode("messageCount", messageCount);
    w.encode("runStatus", runStatus);
    w.encode("parentJobId", parentJobId);
    w.encode("agentId", agentId);
    w.encode("autoApprove", autoApprove);
    w.encode("isArchived", isArchived);
    w.encode("schedule", schedule);
    w.encode("prompt", prompt);
    w.encode("assetIds", assetIds);
    w.encode("affectedAssetIds", affectedAssetIds);
    w.encode("lastMessage", lastMessage);
    w.encode("userId", userId);
    w.encode("userName", userName);
    w.encode("userAvatarUrl", userAvatarUrl);
    w.encode("agentIcon", agentIcon);
    w.encode("agentColor", agentColor);
    w.encode("agentName", agentName);
    w.encode("origin", origin);
    w.encode("nextRunAt", nextRunAt);
    w.encode("layerId", layerId);
    w.encode("promotedAt", promotedAt);
    w.encode("promotedBy", promotedBy);
    w.encode("createdAt", createdAt);
    w.encode("updatedAt", updatedAt);
}

namespace {
enum class RunState { waiting, completed, failed, running, other };

RunState runState(const std::optional<QString>& s) {
    if (!s)
        return RunState::other;
    if (*s == u"waiting")
        return RunState::waiting;
    if (*s == u"completed")
        return RunState::completed;
    if (*s == u"failed")
        return RunState::failed;
    if (*s == u"running" || *s == u"streaming")
        return RunState::running;
    return RunState::other;
}
} // namespace

bool Job::isDone() const {
    switch (runState(runStatus)) {
    case RunState::waiting:
    case RunState::completed:
        return true;
    case RunState::failed:
        return false;
    default:
        return status == JobStatus::done;
    }
}

bool Job::isFinished() const {
    switch (runState(runStatus)) {
    case RunState::waiting:
    case RunState::completed:
    case RunState::failed:
        return true;
    default:
        return status == JobStatus::done;
    }
}

bool Job::isRunning() const {
    return runState(runStatus) == RunState::running;
}

TKDate Job::parseDate(const std::optional<QString>& text, TKDate now) {
    if (!text)
        return now;
    if (auto d = sharedISOFormatter().date(*text))
        return *d;
    // Server times also come without a fraction; those are real times, not "now".
    if (auto d = parseISO8601(*text, false))
        return *d;
    return now;
}

} // namespace tarvik::model
