/*
 * Reads, pages and edits the jobs held per scene in the DataStore. The done and archive changes
 * run through one path: apply records the old flags and writes the new ones, the job id goes into
 * pendingJobMutations, the request is sent, and rollBack undoes the flags on a refusal before the
 * id is taken out again. loadMoreJobs reads that same set and leaves marked jobs alone. Coroutines
 * hold a QPointer to the store and stop after a wait if it has gone.
 */
#include "JobEdits.h"

#include "store/DataStore.h"

#include "api/APIError.h"
#include "api/content/JobCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

} // namespace

// --- reads -----------------------------------------------------------------------------------------

std::vector<model::Job> JobEdits::jobs(const QString& sceneId) const {
    std::vector<model::Job> list;
    const SceneState* held = m_store.state(sceneId);
    if (!held)
        return list;
    // Sorted by reference, then copied once: a job is a large record to move about.
    std::vector<const model::Job*> order;
    // The pointers refer into the held jobs and stay valid because nothing edits the scene before
    // the copies are made. The cast is there because Qt sizes are signed.
    order.reserve(static_cast<std::size_t>(held->jobs.size()));
    for (const model::Job& job : held->jobs)
        order.push_back(&job);
    std::sort(order.begin(), order.end(),
              [](const model::Job* a, const model::Job* b) { return listedBefore(*a, *b); });
    list.reserve(order.size());
    for (const model::Job* job : order)
        list.push_back(*job);
    return list;
}

std::optional<JobCounts> JobEdits::jobCounts(const QString& sceneId) const {
    const SceneState* held = m_store.state(sceneId);
    // Empty in two cases that the caller cannot tell apart: the scene is not held, or it is held
    // without counts.
    return held ? held->jobCounts : std::nullopt;
}

std::optional<model::Job> JobEdits::job(const QString& jobId, const QString& sceneId) const {
    const SceneState* held = m_store.state(sceneId);
    if (!held)
        return std::nullopt;
    const auto it = held->jobs.constFind(jobId);
    return it == held->jobs.cend() ? std::nullopt : std::optional<model::Job>(it.value());
}

// --- paging and edits --------------------------------------------------------------------------------

QCoro::Task<bool> JobEdits::loadMoreJobs(QString sceneId, QString filter, qint64 offset) {
    QPointer<DataStore> store(&m_store);
    // Taken before the request and compared after it. A different generation means the store's
    // data was replaced during the wait, and a page fetched for the old data must not be mixed
    // into the new.
    const auto generation = m_store.dataGeneration();
    api::JobPage page;
    try {
        // With a pageSize of 50, offset 0 asks for the first page and offset 50 for the one after
        // it.
        page = co_await api::fetchJobs(m_store.services().api, sceneId, filter, pageSize, offset);
    } catch (...) {
        const auto failure = std::current_exception();
        // A cancelled request is not worth a log line, but it still gives false like a real
        // failure.
        if (store && !api::isCancellation(failure))
            model::logError(QStringLiteral("[DataStore] loadMoreJobs failed: ") + api::describeError(failure),
                            std::nullopt, kSource);
        co_return false;
    }
    if (!store || generation != m_store.dataGeneration())
        co_return false;
    StoreState& state = m_store.m_state;
    for (const model::Job& job : page.jobs) {
        // The page may have been read on the server before the change in flight arrived there.
        // Inserting it would put the old flag back on screen, so the held job stays as it is.
        if (m_store.pendingJobMutations().contains(job.id))
            continue;
        if (SceneState* held = state.editState(sceneId))
            held->jobs.insert(job.id, job);
    }
    // The mark is kept per filter, so finishing one filter says nothing about the others. It is
    // set even when the last page was empty.
    if (!page.hasMore) {
        if (SceneState* held = state.editState(sceneId))
            held->jobsFullyLoaded.insert(filter);
    }
    m_store.bumpRevision(QStringLiteral("loadMoreJobs(") + sceneId.left(8) + QStringLiteral(", ") + filter +
                         QStringLiteral(", offset=") + QString::number(offset) + QStringLiteral("): ") +
                         QString::number(page.jobs.size()) + QStringLiteral(" jobs"));
    co_return page.hasMore;
}

void JobEdits::upsertJob(const model::Job& job) {
    if (SceneState* held = m_store.m_state.editState(job.sceneId))
        held->jobs.insert(job.id, job);
    m_store.bumpRevision();
}

void JobEdits::renameJob(const model::Job& job, const QString& title) {
    if (SceneState* held = m_store.m_state.editState(job.sceneId)) {
        if (model::Job* heldJob = held->jobs.edit(job.id)) {
            heldJob->title = title;
            // The new time moves the job to the front of the list, since listedBefore puts the
            // latest change first.
            heldJob->updatedAt = m_store.services().clock.now();
        }
    }
    m_store.bumpRevision();
}

void JobEdits::setAutoApprove(const model::Job& job) {
    m_store.activateAccountForScene(job.sceneId);
    // The new value comes from the caller's record, not the held one: a caller showing false sets
    // and sends true, even if the held job has changed since.
    const bool value = !job.autoApprove;
    if (SceneState* held = m_store.m_state.editState(job.sceneId)) {
        if (model::Job* heldJob = held->jobs.edit(job.id))
            heldJob->autoApprove = value;
    }
    m_store.bumpRevision();
    // The lambda captures nothing and takes all it needs as parameters. Those are copied into the
    // coroutine's frame, while captures would die with the lambda object when this method returns.
    auto call = [](QPointer<DataStore> store, QString sceneId, QString jobId,
                   bool autoApprove) -> QCoro::Task<void> {
        bool refused = false;
        try {
            co_await api::setJobAutoApprove(store->services().api, jobId, autoApprove);
        } catch (...) {
            refused = true;
        }
        if (!refused || !store)
            co_return;
        // A refusal puts the flag back, so the menu offers what the server still does.
        if (SceneState* held = store->m_state.editState(sceneId)) {
            const auto it = held->jobs.constFind(jobId);
            // If true was sent and refused, a job still showing true goes back to false. One
            // already showing false was changed by something else and is left alone, without a
            // bump.
            if (it != held->jobs.cend() && it->autoApprove == autoApprove) {
                held->jobs.edit(jobId)->autoApprove = !autoApprove;
                store->bumpRevision();
            }
        }
    };
    model::launch(&m_store, call(QPointer<DataStore>(&m_store), job.sceneId, job.id, value),
                  QStringLiteral("[DataStore] setAutoApprove"));
}

QCoro::Task<void> JobEdits::updateJob(model::Job job, QString targetSceneId) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(job.sceneId);
    co_await api::updateJob(m_store.services().api, job.id, targetSceneId);
    if (!store)
        co_return;
    // Must run before job.sceneId is overwritten below, as that field is still the only name here
    // for the old scene. If the target is not held, the job is then in no held scene until that
    // scene loads.
    if (SceneState* source = m_store.m_state.editState(job.sceneId))
        source->jobs.remove(job.id);
    // The moved job is found in its new scene: it carries that scene's id from now on.
    job.sceneId = targetSceneId;
    job.updatedAt = m_store.services().clock.now();
    if (SceneState* target = m_store.m_state.editState(targetSceneId))
        target->jobs.insert(job.id, job);
    m_store.bumpRevision();
}

QCoro::Task<void> JobEdits::deleteJob(model::Job job) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(job.sceneId);
    // A refusal is thrown from here, so the held job is removed only after the server has deleted
    // it.
    co_await api::deleteJob(m_store.services().api, job.id);
    if (!store)
        co_return;
    if (SceneState* held = m_store.m_state.editState(job.sceneId))
        held->jobs.remove(job.id);
    m_store.bumpRevision();
}

QCoro::Task<void> JobEdits::removeJob(QSet<QString> jobIds) {
    QPointer<DataStore> store(&m_store);
    // Which jobs to delete is decided once, from what is held now.
    std::vector<std::pair<QString, QString>> targets; // scene id, job id
    const auto& states = m_store.m_state.sceneStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        for (const QString& id : std::as_const(jobIds)) {
            if (it->jobs.contains(id))
                targets.emplace_back(it.key(), id);
        }
    }
    for (const auto& [sceneId, jobId] : targets) {
        // Repeated for each job, since the set may span scenes of different accounts.
        m_store.activateAccountForScene(sceneId);
        bool deleted = false;
        try {
            co_await api::deleteJob(m_store.services().api, jobId);
            deleted = true;
        } catch (...) {
            // This one stays; the others go on.
        }
        if (!store)
            co_return;
        if (deleted) {
            if (SceneState* held = m_store.m_state.editState(sceneId))
                held->jobs.remove(jobId);
        }
    }
    // One bump covers all the removals, and it comes even if each deletion failed.
    m_store.bumpRevision();
}

// --- optimistic flags --------------------------------------------------------------------------------

JobEdits::Before JobEdits::apply(model::Job& held, const QString& sceneId, const JobFlagChange& change) {
    // Filled in the order the fields are declared, and before the flags below are written;
    // afterwards the old values would be lost.
    Before before{sceneId, held.id, held.status, held.isArchived};
    if (change.status)
        held.status = *change.status;
    if (change.archived)
        held.isArchived = *change.archived;
    held.updatedAt = m_store.services().clock.now();
    return before;
}

bool JobEdits::rollBack(const Before& before, const JobFlagChange& change) {
    SceneState* held = m_store.m_state.editState(before.sceneId);
    if (!held)
        return false;
    const auto it = held->jobs.constFind(before.jobId);
    if (it == held->jobs.cend())
        return false;
    // A flag goes back only if this change set it, the job still shows it, and it was different
    // before. For active to done, a job still done returns to active; one that was done from the
    // start is left as it is.
    const bool status = change.status && it->status == *change.status && before.status != *change.status;
    const bool archived =
        change.archived && it->isArchived == *change.archived && before.archived != *change.archived;
    // False tells the callers that nothing visible changed, so they skip the revision bump.
    if (!status && !archived)
        return false;
    model::Job& job = *held->jobs.edit(before.jobId);
    if (status)
        job.status = before.status;
    if (archived)
        job.isArchived = before.archived;
    return true;
}

void JobEdits::mutateJob(const model::Job& job, JobFlagChange change) {
    m_store.activateAccountForScene(job.sceneId);
    SceneState* held = m_store.m_state.editState(job.sceneId);
    // A job that is not held gets no request at all, unlike in mutateJobs, which sends the whole
    // set.
    if (!held || !held->jobs.contains(job.id))
        return;
    const Before before = apply(*held->jobs.edit(job.id), job.sceneId, change);
    // The mark has to be in place before the request starts, or a page arriving in between could
    // overwrite the new flag.
    m_store.pendingJobMutations().insert(job.id);
    m_store.bumpRevision();

    auto call = [](QPointer<DataStore> store, JobEdits* edits, Before before,
                   JobFlagChange change) -> QCoro::Task<void> {
        api::APIService& api = store->services().api;
        bool refused = false;
        try {
            // One request per change: toggleJobDone, archiveJob and unarchiveJob each fill a
            // single field. With both filled, only the status would be sent.
            if (change.status)
                co_await api::setJobDone(api, before.jobId, *change.status == model::JobStatus::done);
            else if (change.archived)
                co_await api::setJobArchived(api, before.jobId, *change.archived);
        } catch (...) {
            refused = true;
        }
        if (!store)
            co_return;
        // edits is used only after the store has been found alive. The mark comes off after the
        // rollback, on success and refusal alike, so later pages may update the job again.
        if (refused && edits->rollBack(before, change))
            store->bumpRevision();
        store->pendingJobMutations().remove(before.jobId);
    };
    model::launch(&m_store, call(QPointer<DataStore>(&m_store), this, before, change),
                  QStringLiteral("[DataStore] job change"));
}

QCoro::Task<void> JobEdits::mutateJobs(QSet<QString> jobIds, JobFlagChange change) {
    QPointer<DataStore> store(&m_store);
    std::vector<Before> changed;
    std::vector<std::pair<QString, QString>> targets;
    const auto& states = m_store.m_state.sceneStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        for (const QString& id : std::as_const(jobIds)) {
            if (it->jobs.contains(id))
                targets.emplace_back(it.key(), id);
        }
    }
    // Runs after the search because editState must not alter the scenes while they are iterated.
    // There is no wait in between, so the scene and the job are certain to be found.
    for (const auto& [sceneId, jobId] : targets)
        changed.push_back(apply(*m_store.m_state.editState(sceneId)->jobs.edit(jobId), sceneId, change));
    // Marks the whole set, including ids no scene holds, because the request below covers them
    // too.
    for (const QString& id : std::as_const(jobIds))
        m_store.pendingJobMutations().insert(id);
    m_store.bumpRevision();

    std::vector<QString> ids(jobIds.cbegin(), jobIds.cend());
    std::optional<bool> done;
    // Done becomes true and active becomes false. An archive change leaves it empty, so the
    // request carries only the archive flag.
    if (change.status)
        done = *change.status == model::JobStatus::done;
    std::exception_ptr failure;
    try {
        co_await api::bulkUpdateJobs(m_store.services().api, std::move(ids), done, change.archived);
    } catch (...) {
        // Kept rather than thrown on at once, so that the rollback and the clearing of the marks
        // happen first.
        failure = std::current_exception();
    }
    if (!store)
        co_return;
    if (failure) {
        bool rolledBack = false;
        for (const Before& before : changed)
            rolledBack = rollBack(before, change) || rolledBack;
        if (rolledBack)
            m_store.bumpRevision();
    }
    // Must come before the rethrow, or a refused change would leave its jobs marked and later
    // pages would keep skipping them.
    for (const QString& id : std::as_const(jobIds))
        m_store.pendingJobMutations().remove(id);
    if (failure) {
        model::logError(QStringLiteral("[DataStore] Bulk job change failed: ") + api::describeError(failure),
                        api::describeError(failure), kSource);
        std::rethrow_exception(failure);
    }
}

void JobEdits::toggleJobDone(const model::Job& job) {
    // Decided from the caller's record: active turns to done, and any other status turns to
    // active.
    const auto next =
        job.status == model::JobStatus::active ? model::JobStatus::done : model::JobStatus::active;
    mutateJob(job, JobFlagChange{next, std::nullopt});
}

void JobEdits::archiveJob(const model::Job& job) {
    mutateJob(job, JobFlagChange{std::nullopt, true});
}

void JobEdits::unarchiveJob(const model::Job& job) {
    mutateJob(job, JobFlagChange{std::nullopt, false});
}

QCoro::Task<void> JobEdits::markJobsDone(QSet<QString> jobIds) {
    // Hands on the task of mutateJobs. QCoro starts a task when it is called, so the flags have
    // changed by the time this returns.
    return mutateJobs(std::move(jobIds), JobFlagChange{model::JobStatus::done, std::nullopt});
}

QCoro::Task<void> JobEdits::markJobsActive(QSet<QString> jobIds) {
    return mutateJobs(std::move(jobIds), JobFlagChange{model::JobStatus::active, std::nullopt});
}

QCoro::Task<void> JobEdits::archiveJobs(QSet<QString> jobIds) {
    return mutateJobs(std::move(jobIds), JobFlagChange{std::nullopt, true});
}

QCoro::Task<void> JobEdits::unarchiveJobs(QSet<QString> jobIds) {
    return mutateJobs(std::move(jobIds), JobFlagChange{std::nullopt, false});
}

} // namespace tarvik::store
