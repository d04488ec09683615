#pragma once

#include "services/secrets/SecretStore.h"

#include <QHash>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvik::services {

// A secret store held in memory, for tests and for runs without a keychain. It counts the calls it
// answers, so a test can tell a memoized lookup from a query, and can be told to fail or to run a
// callback in the middle of a read (to stage a write racing the read). Thread-safe.
class MemorySecretStore final : public SecretStore {
  public:
    SecretRead read(const QString& key) override;
    SecretWrite write(const QString& key, const QByteArray& value) override;
    bool remove(const QString& key) override;
    void writeWhenAnswered(const QString& key, const QByteArray& value, WriteAnswer answered) override;

    // --- for tests ---
    // Sets an item without counting a write.
    void put(const QString& key, const QByteArray& value);
    std::optional<QByteArray> item(const QString& key) const;
    bool contains(const QString& key) const { return item(key).has_value(); }
    QList<QString> keys() const;

    int readCount() const;
    int readCount(const QString& key) const;
    int writeCount() const;
    int removeCount() const;
    void resetCounts();

    // The next write fails (the stored item is left as it was).
    void failNextWrite();
    // The next write stores its item but answers timedOut, like a keychain job that ended after its
    // caller stopped waiting.
    void timeOutNextWrite();
    // Every read answers with this status (found reads still need an item); nullopt restores.
    void setReadOutcome(std::optional<SecretRead::Status> status);
    // Runs after a read has taken its answer and before it returns; the store's lock is not held.
    void setDuringRead(std::function<void(const QString& key)> callback);
    // Runs after a write or a removal has changed the items and before it returns; the store's lock
    // is not held (to stage a second write racing the first).
    void setAfterChange(std::function<void(const QString& key)> callback);
    // From now on writes that wait for an answer wait, as behind a keyring's prompt, until
    // answerPrompt(); other calls answer as before.
    void holdAnsweredWrites();
    int heldWrites() const;
    // Answers every held write with `status`: stored ones store their item, the others leave the
    // items as they were. Answers on the calling thread; later writes are no longer held.
    void answerPrompt(SecretWrite::Status status);

  private:
    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_items;
    QHash<QString, int> m_readsByKey;
    int m_reads = 0;
    int m_writes = 0;
    int m_removes = 0;
    bool m_failNextWrite = false;
    bool m_timeOutNextWrite = false;
    std::optional<SecretRead::Status> m_readOutcome;
    std::function<void(const QString&)> m_duringRead;
    std::function<void(const QString&)> m_afterChange;
    struct HeldWrite {
        QString key;
        QByteArray value;
        WriteAnswer answered;
    };
    bool m_holdAnswered = false;
    std::vector<HeldWrite> m_held;
};

} // namespace tarvik::services
