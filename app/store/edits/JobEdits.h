#pragma once

#include "store/state/SceneState.h"

#include "model/workspace/Job.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {

class DataStore;

// The order jobs are listed in: the latest change first, equal times by id, so that a list kept in
// this order can be searched and merged into.
inline bool listedBefore(const model::Job& a, const model::Job& b) {
    if (a.updatedAt.secondsSinceReferenceDate != b.updatedAt.secondsSinceReferenceDate)
        return a.updatedAt.secondsSinceReferenceDate > b.updatedAt.secondsSinceReferenceDate;
    return a.id < b.id;
}

// A change of a job's done or archive flag, applied to the held job before the server answers.
struct JobFlagChange {
    std::optional<model::JobStatus> status;
    std::optional<bool> archived;
};

// The jobs of the held scenes: reads, paging under a list filter, and the edits. Renames, moves and
// deletes change the store once the server has accepted (or, for the local ones, at once); the done
// and archive changes show at once, mark the job as having a change in flight (a scene load keeps
// the held flags of a marked job) and roll back when the server refuses.
class JobEdits {
  public:
    static constexpr qint64 pageSize = 50;

    explicit JobEdits(DataStore& store)
        : m_store(store) {}

    // The held jobs of a scene in listing order (`listedBefore`).
    std::vector<model::Job> jobs(const QString& sceneId) const;
    std::optional<JobCounts> jobCounts(const QString& sceneId) const;
    std::optional<model::Job> job(const QString& jobId, const QString& sceneId) const;

    // One more page of a filter's jobs from `offset`; after the last page the filter counts as fully
    // loaded until the next load of the scene. Gives whether the server has more; a failure is
    // logged, changes nothing and gives false.
    QCoro::Task<bool> loadMoreJobs(QString sceneId, QString filter, qint64 offset);
    // Holds the job in its scene as given (no server call).
    void upsertJob(const model::Job& job);
    // Renames the held job (the caller tells the server).
    void renameJob(const model::Job& job, const QString& title);
    // Flips auto-approval at once and tells the server in the background; a refusal puts the held
    // job's flag back (where it still shows the new value).
    void setAutoApprove(const model::Job& job);
    // Moves the job to another scene on the server, then in the store.
    QCoro::Task<void> updateJob(model::Job job, QString targetSceneId);
    QCoro::Task<void> deleteJob(model::Job job);
    // Deletes each held job of the set, one call each; one that fails stays. Never throws.
    QCoro::Task<void> removeJob(QSet<QString> jobIds);

    // One job's done or archive flag. Returns at once; a refusal rolls the flag back silently.
    void toggleJobDone(const model::Job& job);
    void archiveJob(const model::Job& job);
    void unarchiveJob(const model::Job& job);
    // Several jobs in one call, shown at once. A refusal rolls the flags back and is thrown.
    QCoro::Task<void> markJobsDone(QSet<QString> jobIds);
    QCoro::Task<void> markJobsActive(QSet<QString> jobIds);
    QCoro::Task<void> archiveJobs(QSet<QString> jobIds);
    QCoro::Task<void> unarchiveJobs(QSet<QString> jobIds);

  private:
    // A held job's flags before a change, to put back those the change still shows after a refusal.
    struct Before {
        QString sceneId;
        QString jobId;
        model::JobStatus status;
        bool archived;
    };

    void mutateJob(const model::Job& job, JobFlagChange change);
    QCoro::Task<void> mutateJobs(QSet<QString> jobIds, JobFlagChange change);
    Before apply(model::Job& held, const QString& sceneId, const JobFlagChange& change);
    // Puts back what `change` set, field by field, where the held job still shows it.
    bool rollBack(const Before& before, const JobFlagChange& change);

    DataStore& m_store;
};

} // namespace tarvik::store
