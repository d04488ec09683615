/*
 * Turns asynchronous keychain jobs into blocking calls with a time limit. A caller starts a job,
 * then sleeps on a condition variable until the completion, arriving on another thread, fills in
 * the outcome or the limit passes. Counters of unfinished jobs, guarded by the same mutex, tell
 * later callers whether waiting is worthwhile. That state is shared with the completions, so a
 * late one can still record its end after the store is destroyed.
 */
#include "KeychainSecretStore.h"

#include "model/core/Log.h"

#include <condition_variable>
#include <mutex>

namespace tarvik::services {

namespace {

void warn(const QString& text) {
    model::logWarn(QStringLiteral("[Keychain] ") + text, QStringLiteral("Keychain"));
}

QString nameOf(KeychainOperation operation) {
    switch (operation) {
    case KeychainOperation::read:
        return QStringLiteral("read");
    case KeychainOperation::write:
        return QStringLiteral("write");
    case KeychainOperation::remove:
        return QStringLiteral("remove");
    }
    return {};
}

// "Not found" has no meaning of its own for a write and is reported as failed.
SecretWrite writeOf(const KeychainOutcome& outcome) {
    switch (outcome.kind) {
    case KeychainOutcome::Kind::ok:
        return {SecretWrite::Status::stored};
    case KeychainOutcome::Kind::refused:
        warn(QStringLiteral("write refused at the keychain's prompt"));
        return {SecretWrite::Status::refused};
    case KeychainOutcome::Kind::notCreated:
        warn(QStringLiteral("write refused: no keyring, and its creation was cancelled"));
        return {SecretWrite::Status::notCreated};
    case KeychainOutcome::Kind::notFound:
    case KeychainOutcome::Kind::failed:
        break;
    }
    warn(QStringLiteral("write failed: ") + outcome.errorText);
    return {SecretWrite::Status::failed};
}

} // namespace

// The jobs of one store as their callers wait for them.
struct KeychainSecretStore::Waits {
    struct Call {
        // Set under the mutex and used as the wait condition, so a completion that comes before
        // the wait begins is not lost and a spurious wake-up does not end the wait.
        bool done = false;
        bool abandoned = false; // the caller stopped waiting before the job ended
        KeychainOutcome outcome;
    };

    std::mutex mutex;
    std::condition_variable finished;
    // Raised by the caller that gives up and lowered by that job's completion. If a write times
    // out and a remove then gives up behind it, this is 2, and reads start again only when both
    // have ended.
    int stuck = 0;     // abandoned jobs that have not ended
    int answering = 0; // writes waiting for the keychain's prompt, however long it takes
};

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds wait, KeychainJobs& jobs)
    : m_service(std::move(service))
    , m_wait(wait)
    , m_jobs(jobs)
    , m_waits(std::make_shared<Waits>()) {}

// Blocks the calling thread for up to m_wait. An empty result means that the outcome is unknown,
// not that the job failed: a write or remove may still take effect later.
std::optional<KeychainOutcome> KeychainSecretStore::run(KeychainOperation operation, const QString& key,
                                                        const QByteArray& value) {
    const auto waits = m_waits;
    bool behindStuckJob = false;
    {
        std::lock_guard lock(waits->mutex);
        behindStuckJob = waits->stuck > 0 || waits->answering > 0;
    }
    if (behindStuckJob)
        model::logDebug(QStringLiteral("[Keychain] ") + nameOf(operation) +
                            QStringLiteral(" not waited for: an earlier job has not ended"),
                        QStringLiteral("Keychain"));
    // Nothing of a read started now would be kept: it is not started at all.
    if (behindStuckJob && operation == KeychainOperation::read)
        return std::nullopt;

    auto call = std::make_shared<Waits::Call>();
    // The mutex must not be held across this call: a runner may complete the job before start
    // returns, and the completion would then lock the same mutex twice on one thread.
    m_jobs.start(operation, m_service, key, value, [waits, call](KeychainOutcome outcome) {
        std::lock_guard lock(waits->mutex);
        call->outcome = std::move(outcome);
        call->done = true;
        // Only an abandoned job was counted, so a job that ended in time must leave the counter
        // alone.
        if (call->abandoned)
            --waits->stuck;
        waits->finished.notify_all();
    });

    std::unique_lock lock(waits->mutex);
    // A limit of zero still tests the condition once, so a job that has already completed gives
    // its outcome even behind a stuck one.
    waits->finished.wait_for(lock, behindStuckJob ? std::chrono::milliseconds(0) : m_wait,
                             [&] { return call->done; });
    // The lock is held from the last test of `done` to the counting. The completion therefore runs
    // either before, and its outcome is returned, or after, when it sees `abandoned` and lowers
    // the counter again.
    if (!call->done) {
        call->abandoned = true;
        ++waits->stuck;
        if (!behindStuckJob)
            warn(nameOf(operation) + QStringLiteral(" timed out"));
        return std::nullopt;
    }
    return call->outcome;
}

SecretRead KeychainSecretStore::read(const QString& key) {
    const auto outcome = run(KeychainOperation::read, key, {});
    if (!outcome)
        return {SecretRead::Status::timedOut, {}};
    switch (outcome->kind) {
    case KeychainOutcome::Kind::ok:
        return {SecretRead::Status::found, outcome->data};
    case KeychainOutcome::Kind::notFound:
        return {SecretRead::Status::missing, {}};
    // A read has no separate status for a refused prompt or an absent keyring; the log text is
    // what tells them apart.
    case KeychainOutcome::Kind::failed:
    case KeychainOutcome::Kind::refused:
    case KeychainOutcome::Kind::notCreated:
        break;
    }
    warn(QStringLiteral("read failed: ") + outcome->errorText);
    return {SecretRead::Status::failed, {}};
}

SecretWrite KeychainSecretStore::write(const QString& key, const QByteArray& value) {
    const auto outcome = run(KeychainOperation::write, key, value);
    if (!outcome)
        return {SecretWrite::Status::timedOut};
    return writeOf(*outcome);
}

// The count is raised before the job starts, since the completion that lowers it may run at once.
// `answered` is called on whichever thread ends the job, not on the caller's.
void KeychainSecretStore::writeWhenAnswered(const QString& key, const QByteArray& value,
                                            WriteAnswer answered) {
    const auto waits = m_waits;
    {
        std::lock_guard lock(waits->mutex);
        ++waits->answering;
    }
    m_jobs.start(KeychainOperation::write, m_service, key, value,
                 [waits, answered = std::move(answered)](KeychainOutcome outcome) {
                     {
                         // This scope releases the mutex before `answered` runs, so the callback
                         // may call the store again without a deadlock, and its own write no
                         // longer counts as unfinished.
                         std::lock_guard lock(waits->mutex);
                         --waits->answering;
                     }
                     answered(writeOf(outcome));
                 });
}

// An item that was already absent counts as removed, so repeating a remove succeeds. A timeout
// gives false although the item may still be deleted later.
bool KeychainSecretStore::remove(const QString& key) {
    const auto outcome = run(KeychainOperation::remove, key, {});
    return outcome &&
           (outcome->kind == KeychainOutcome::Kind::ok || outcome->kind == KeychainOutcome::Kind::notFound);
}

} // namespace tarvik::services
