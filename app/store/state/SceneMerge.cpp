/*
 * Builds a scene's next state from the held state and a fetched answer, without changing the held
 * one. A snapshot starts from nothing, while any other answer builds on the held cells and keeps
 * held jobs and members where it brings none. Jobs made from schedule cells are laid over the
 * result, so cells must be complete first; the group order and the reason for the change are
 * worked out from the finished parts. Both public overloads share one template and differ only in
 * whether cells are copied or moved.
 */
#include "SceneMerge.h"

#include "store/derived/DerivedSceneData.h"

#include <type_traits>

namespace tarvik::store {

namespace {

const QString kNewJobTitle = QStringLiteral("New Job");

// Equal but for the times a rebuilt schedule job takes from the clock.
bool sameScheduleJob(model::Job a, const model::Job& b) {
    a.createdAt = b.createdAt;
    a.updatedAt = b.updatedAt;
    return a == b;
}

// `Fetched` is the answer, const when its cells are copied, else they are moved.
template <class Fetched>
MergedScene merge(const std::optional<SceneState>& held, model::TKScene scene, Fetched& fetched,
                  const QSet<QString>& pendingJobs, const QString& hostName, model::TKDate now) {
    MergedScene result;
    SceneState& next = result.state;
    const QString sceneId = scene.id;

    if (!fetched.isSnapshot && held)
        next.assets = held->assets;
    for (auto& cell : fetched.assetsChanged) {
        if constexpr (std::is_const_v<Fetched>) {
            next.assets.insert(cell.id, cell);
        } else {
            // The key is copied first, because moving the cell would take its id along.
            const QString id = cell.id;
            next.assets.insert(id, Cell(std::move(cell)));
        }
    }
    // Removals come after the changes, so an id named in both ends up absent.
    for (const QString& id : fetched.assetsRemoved)
        next.assets.remove(id);

    if (fetched.jobs) {
        for (const model::Job& job : *fetched.jobs) {
            const model::Job* heldJob = nullptr;
            if (held) {
                const auto it = held->jobs.constFind(job.id);
                if (it != held->jobs.cend())
                    heldJob = &it.value();
            }
            model::Job merged = job;
            // A job with a pending write keeps its held status and archived flag, so an answer
            // that doesn't know of the write can't turn them back. Its other fields come from the
            // answer.
            if (heldJob && pendingJobs.contains(job.id)) {
                merged.status = heldJob->status;
                merged.isArchived = heldJob->isArchived;
            } else if (heldJob && heldJob->title != kNewJobTitle && job.title == kNewJobTitle) {
                // The placeholder never replaces a real title: held "Paint wall" against fetched
                // "New Job" stays "Paint wall".
                merged.title = heldJob->title;
            }
            next.jobs.insert(merged.id, std::move(merged));
        }
    } else if (held && !fetched.isSnapshot) {
        next.jobs = held->jobs;
    }
    // Runs after the fetched jobs, so a job built from a schedule cell replaces a fetched one with
    // the same id.
    for (const Cell& shared : std::as_const(next.assets)) {
        const model::Asset& cell = *shared;
        if (!cell.type || *cell.type != derived::kScheduleType)
            continue;
        auto job = derived::jobFromScheduleAsset(cell, sceneId, now);
        if (!job)
            continue;
        if (held) {
            const auto it = held->jobs.constFind(job->id);
            // When only the clock times differ, the held job is reused with its old times;
            // otherwise each merge would make an unchanged schedule look edited.
            if (it != held->jobs.cend() && sameScheduleJob(*job, it.value())) {
                next.jobs.insert(job->id, it.value());
                continue;
            }
        }
        next.jobs.insert(job->id, std::move(*job));
    }

    if (fetched.members) {
        for (const model::SceneMember& member : *fetched.members)
            next.members.insert(member.id, member);
    } else if (held && !fetched.isSnapshot) {
        next.members = held->members;
    }

    // Counts aren't carried over from the held state: an answer without them leaves the default,
    // and a missing optional count becomes 0.
    if (fetched.jobCounts) {
        const auto& c = *fetched.jobCounts;
        next.jobCounts = JobCounts{c.open,
                                   c.done,
                                   c.archived,
                                   c.blocked.value_or(0),
                                   c.activity.value_or(0),
                                   c.privateHidden.value_or(0)};
    }
    next.assetGroupOrder = derived::defaultAssetGroupOrder(next.assets);
    next.layers = fetched.layers;
    next.layerDestinations = fetched.layerDestinations;
    next.myRole = fetched.myRole;
    next.scene = std::move(scene);

    // Reads the scene from `next`, since the parameter has been moved from. A world gets "root"
    // whether or not it was held; the comparison with the held state needs every field above
    // filled in.
    if (next.scene.isWorld())
        result.reason = QStringLiteral("root");
    else if (!held)
        result.reason = QStringLiteral("first-load");
    else
        result.reason = held->firstDifference(next);
    result.localWorkstationCellId = derived::localWorkstationCell(next.assets, hostName);
    return result;
}

} // namespace

MergedScene mergeFetchedScene(const std::optional<SceneState>& held, model::TKScene scene,
                              const api::AppliedFetch& fetched, const QSet<QString>& pendingJobs,
                              const QString& hostName, model::TKDate now) {
    return merge(held, std::move(scene), fetched, pendingJobs, hostName, now);
}

MergedScene mergeFetchedScene(const std::optional<SceneState>& held, model::TKScene scene,
                              api::AppliedFetch&& fetched, const QSet<QString>& pendingJobs,
                              const QString& hostName, model::TKDate now) {
    // The named parameter is a non-const lvalue here, so the template picks its moving branch and
    // the caller's changed cells are left moved from.
    return merge(held, std::move(scene), fetched, pendingJobs, hostName, now);
}

} // namespace tarvik::store
