// The conversions of a jobs payload item into what a medium job card draws.
#include "JobsWidgetData.h"

#include "model/assets/Asset.h"
#include "model/workspace/Job.h"

namespace tarvik::model {

Job JobsWidgetItem::asJob(const QString& sceneId) const {
    return asJob(sceneId, TKDate::systemNow());
}

Job JobsWidgetItem::asJob(const QString& sceneId, TKDate now) const {
    Job job;
    const auto state = this->state();
    const auto preview = this->preview();
    job.id = id();
    job.sceneId = sceneId;
    job.title = title();
    // A failed job counts as done; a missing state or any other text, such as "running", leaves it
    // active. The exact state still travels in runStatus.
    const bool finished =
        state && (*state == QLatin1String("completed") || *state == QLatin1String("failed"));
    job.status = finished ? JobStatus::done : JobStatus::active;
    job.messageCount = count.value_or(0);
    job.runStatus = state;
    job.autoApprove = false;
    job.isArchived = false;
    job.prompt = preview;
    // An absent list leaves affectedAssetIds as Job sets it up, while a present but empty one
    // stores an empty list.
    if (icons) {
        std::vector<QString> ids;
        ids.reserve(icons->size());
        for (const auto& icon : *icons)
            ids.push_back(icon.id);
        job.affectedAssetIds = std::move(ids);
    }
    job.lastMessage = preview;
    if (avatars) {
        // The first avatar without an icon decides, even when it has no name: for a nameless
        // person followed by "Ann", userName stays unset.
        for (const auto& avatar : *avatars)
            if (!avatar.icon) {
                job.userName = avatar.name;
                break;
            }
        // A separate pass, so the agent is found whether it comes before or after the person.
        for (const auto& avatar : *avatars)
            if (avatar.icon) {
                job.agentIcon = avatar.icon;
                job.agentColor = avatar.color;
                break;
            }
    }
    job.createdAt = Job::parseDate(detail(), now);
    job.updatedAt = job.createdAt;
    return job;
}

std::vector<Asset> JobsWidgetItem::iconAssets() const {
    return iconAssets(TKDate::systemNow());
}

std::vector<Asset> JobsWidgetItem::iconAssets(TKDate now) const {
    std::vector<Asset> cells;
    if (!icons)
        return cells;
    cells.reserve(icons->size());
    for (const auto& icon : *icons) {
        Asset cell;
        // The same ids in the same order as asJob puts in affectedAssetIds, so the card's job and
        // these cells can be matched.
        cell.id = icon.id;
        cell.icon = icon.icon;
        cell.color = icon.color;
        cell.createdAt = now;
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace tarvik::model
