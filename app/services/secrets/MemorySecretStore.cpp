/*
 * Keeps secrets in a hash and lets a caller script how reads and writes turn out. One mutex guards
 * the items, the counters, the armed outcomes, the callbacks and the held writes. Calls work in
 * two stages: state changes under the lock, then callbacks run after it is released, so they may
 * call the store again. Writes that wait for an answer either go straight through write() or queue
 * until answerPrompt() settles them.
 */
#include "MemorySecretStore.h"

namespace tarvik::services {

SecretRead MemorySecretStore::read(const QString& key) {
    SecretRead result;
    std::function<void(const QString&)> during;
    {
        std::lock_guard lock(m_mutex);
        ++m_reads;
        ++m_readsByKey[key];
        const auto it = m_items.constFind(key);
        // A forced status other than found wins even when the item exists. Forcing found falls
        // through to the lookup, so a key with no item still reads as missing.
        if (m_readOutcome && *m_readOutcome != SecretRead::Status::found)
            result.status = *m_readOutcome;
        else if (it != m_items.constEnd())
            result = {SecretRead::Status::found, *it};
        else
            result.status = SecretRead::Status::missing;
        // The callback is copied under the lock and called outside it, because std::mutex is not
        // recursive and a callback that writes would deadlock. The result is already fixed, so
        // such a write does not show in this read.
        during = m_duringRead;
    }
    if (during)
        during(key);
    return result;
}

SecretWrite MemorySecretStore::write(const QString& key, const QByteArray& value) {
    SecretWrite result{SecretWrite::Status::stored};
    std::function<void(const QString&)> after;
    {
        std::lock_guard lock(m_mutex);
        ++m_writes;
        // A failed write is counted, but returns before the insert and runs no callback. It also
        // leaves an armed time-out in place: with both armed, the first write fails and the second
        // stores its item and answers timedOut.
        if (m_failNextWrite) {
            m_failNextWrite = false;
            return {SecretWrite::Status::failed};
        }
        m_items.insert(key, value);
        if (m_timeOutNextWrite) {
            m_timeOutNextWrite = false;
            result.status = SecretWrite::Status::timedOut;
        }
        after = m_afterChange;
    }
    if (after)
        after(key);
    return result;
}

bool MemorySecretStore::remove(const QString& key) {
    std::function<void(const QString&)> after;
    {
        std::lock_guard lock(m_mutex);
        ++m_removes;
        // Removing an absent key is counted, runs the callback and returns true just the same.
        m_items.remove(key);
        after = m_afterChange;
    }
    if (after)
        after(key);
    return true;
}

void MemorySecretStore::put(const QString& key, const QByteArray& value) {
    std::lock_guard lock(m_mutex);
    // Armed outcomes stay armed and the change callback does not run.
    m_items.insert(key, value);
}

std::optional<QByteArray> MemorySecretStore::item(const QString& key) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

QList<QString> MemorySecretStore::keys() const {
    std::lock_guard lock(m_mutex);
    return m_items.keys();
}

int MemorySecretStore::readCount() const {
    std::lock_guard lock(m_mutex);
    return m_reads;
}

int MemorySecretStore::readCount(const QString& key) const {
    std::lock_guard lock(m_mutex);
    // A key that was not read since the last reset gives 0.
    return m_readsByKey.value(key);
}

int MemorySecretStore::writeCount() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

int MemorySecretStore::removeCount() const {
    std::lock_guard lock(m_mutex);
    return m_removes;
}

void MemorySecretStore::resetCounts() {
    std::lock_guard lock(m_mutex);
    // Items, armed outcomes, callbacks and held writes survive a reset.
    m_reads = m_writes = m_removes = 0;
    m_readsByKey.clear();
}

void MemorySecretStore::failNextWrite() {
    std::lock_guard lock(m_mutex);
    m_failNextWrite = true;
}

void MemorySecretStore::timeOutNextWrite() {
    std::lock_guard lock(m_mutex);
    m_timeOutNextWrite = true;
}

void MemorySecretStore::setReadOutcome(std::optional<SecretRead::Status> status) {
    std::lock_guard lock(m_mutex);
    m_readOutcome = status;
}

void MemorySecretStore::setDuringRead(std::function<void(const QString&)> callback) {
    std::lock_guard lock(m_mutex);
    m_duringRead = std::move(callback);
}

void MemorySecretStore::setAfterChange(std::function<void(const QString&)> callback) {
    std::lock_guard lock(m_mutex);
    m_afterChange = std::move(callback);
}

void MemorySecretStore::writeWhenAnswered(const QString& key, const QByteArray& value, WriteAnswer answered) {
    {
        // This scope must close before write() is called, since write() takes the same mutex. A
        // held write is not counted until it is answered.
        std::lock_guard lock(m_mutex);
        if (m_holdAnswered) {
            m_held.push_back({key, value, std::move(answered)});
            return;
        }
    }
    answered(write(key, value));
}

void MemorySecretStore::holdAnsweredWrites() {
    std::lock_guard lock(m_mutex);
    m_holdAnswered = true;
}

int MemorySecretStore::heldWrites() const {
    std::lock_guard lock(m_mutex);
    return int(m_held.size());
}

void MemorySecretStore::answerPrompt(SecretWrite::Status status) {
    std::vector<HeldWrite> held;
    {
        std::lock_guard lock(m_mutex);
        // Holding ends and the queue is emptied in one locked step, so a write started from an
        // answer below goes straight through instead of joining the list being walked.
        m_holdAnswered = false;
        held.swap(m_held);
    }
    for (HeldWrite& write : held) {
        if (status == SecretWrite::Status::stored) {
            // Going through write() means armed outcomes still apply: with a failure armed and two
            // writes held, the first answers failed and the second stored.
            write.answered(this->write(write.key, write.value));
            continue;
        }
        {
            std::lock_guard lock(m_mutex);
            // write() is not called on this path, so the attempt is counted here.
            ++m_writes;
        }
        write.answered({status});
    }
}

} // namespace tarvik::services
