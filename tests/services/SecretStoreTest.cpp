// The keychain store's waiting rules, over a scripted job runner whose jobs can be held unfinished
// (a keychain that does not answer).

#include "services/secrets/KeychainSecretStore.h"

#include <QHash>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

using namespace tarvik::services;
using namespace std::chrono_literals;

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Items in memory. While holding, jobs are kept unfinished until release(); otherwise they end
// before start returns.
class ScriptedKeychain final : public KeychainJobs {
  public:
    void start(KeychainOperation operation, const QString&, const QString& key, const QByteArray& value,
               Finished finished) override {
        std::unique_lock lock(m_mutex);
        ++m_started;
        Job job{operation, key, value, std::move(finished)};
        if (m_holding) {
            m_held.push_back(std::move(job));
            return;
        }
        lock.unlock();
        finish(job);
    }

    void hold() {
        std::lock_guard lock(m_mutex);
        m_holding = true;
    }
    // Writes end as turned down at the keychain's prompt (`refused`: to unlock it; `notCreated`: to
    // create one where none was), storing nothing.
    void refuseWrites(KeychainOutcome::Kind how = KeychainOutcome::Kind::refused) {
        std::lock_guard lock(m_mutex);
        m_refuseWrites = how;
    }
    // Ends every held job, in the order started, and stops holding.
    void release() {
        std::vector<Job> held;
        {
            std::lock_guard lock(m_mutex);
            m_holding = false;
            held.swap(m_held);
        }
        for (Job& job : held)
            finish(job);
    }
    int started() const {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    std::optional<QByteArray> item(const QString& key) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_items.constFind(key);
        return it == m_items.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
    }

  private:
    struct Job {
        KeychainOperation operation;
        QString key;
        QByteArray value;
        Finished finished;
    };

    void finish(Job& job) {
        KeychainOutcome outcome{KeychainOutcome::Kind::ok, {}, {}};
        {
            std::lock_guard lock(m_mutex);
            switch (job.operation) {
            case KeychainOperation::read:
                if (const auto it = m_items.constFind(job.key); it != m_items.constEnd())
                    outcome.data = *it;
                else
                    outcome.kind = KeychainOutcome::Kind::notFound;
                break;
            case KeychainOperation::write:
                if (m_refuseWrites)
                    outcome.kind = *m_refuseWrites;
                else
                    m_items.insert(job.key, job.value);
                break;
            case KeychainOperation::remove:
                m_items.remove(job.key);
                break;
            }
        }
        job.finished(outcome);
    }

    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_items;
    std::vector<Job> m_held;
    bool m_holding = false;
    std::optional<KeychainOutcome::Kind> m_refuseWrites;
    int m_started = 0;
};

// Runs `call` and returns how long it took. A call that waits lasts at least kWait, so "did not
// wait" is checked against kWait itself, the widest margin a busy machine can be given.
template <class F> std::chrono::milliseconds timed(F&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

constexpr auto kWait = 400ms;
const QString kKey = q("tarvik_auth_token_0123456789ab");

} // namespace

TEST(KeychainSecretStoreTest, AnsweringKeychainRoundTrip) {
    ScriptedKeychain keychain;
    KeychainSecretStore store(q("svc"), kWait, keychain);
    EXPECT_EQ(store.read(kKey).status, SecretRead::Status::missing);
    EXPECT_TRUE(store.write(kKey, "tok"));
    const SecretRead read = store.read(kKey);
    EXPECT_EQ(read.status, SecretRead::Status::found);
    EXPECT_EQ(read.value, QByteArray("tok"));
    EXPECT_TRUE(store.remove(kKey));
    EXPECT_EQ(store.read(kKey).status, SecretRead::Status::missing);
}

TEST(KeychainSecretStoreTest, OnlyTheFirstCallWaitsForAStuckJob) {
    ScriptedKeychain keychain;
    KeychainSecretStore store(q("svc"), kWait, keychain);
    ASSERT_TRUE(store.write(kKey, "old"));
    keychain.hold();

    SecretRead read;
    EXPECT_GE(timed([&] { read = store.read(kKey); }), kWait);
    EXPECT_EQ(read.status, SecretRead::Status::timedOut);
    const int startedBefore = keychain.started();

    // While that job has not ended, a read neither waits nor queues a job behind it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(timed([&] { read = store.read(kKey); }), kWait);
        EXPECT_EQ(read.status, SecretRead::Status::timedOut);
    }
    EXPECT_EQ(keychain.started(), startedBefore);

    // A write or a remove is started, to land later, but not waited for.
    SecretWrite written;
    EXPECT_LT(timed([&] { written = store.write(kKey, "new"); }), kWait);
    EXPECT_EQ(written.status, SecretWrite::Status::timedOut);
    EXPECT_EQ(keychain.started(), startedBefore + 1);

    // Once the keychain answers, calls wait for their job again.
    keychain.release();
    EXPECT_EQ(keychain.item(kKey), QByteArray("new"));
    read = store.read(kKey);
    EXPECT_EQ(read.status, SecretRead::Status::found);
    EXPECT_EQ(read.value, QByteArray("new"));
}

TEST(KeychainSecretStoreTest, EveryAbandonedJobMustEndBeforeCallsWaitAgain) {
    ScriptedKeychain keychain;
    KeychainSecretStore store(q("svc"), kWait, keychain);
    keychain.hold();
    EXPECT_FALSE(store.remove(kKey)); // waited for and given up on
    EXPECT_EQ(store.write(kKey, "tok").status,
              SecretWrite::Status::timedOut); // started behind it, not waited for
    keychain.release();
    // Both ended: a new call waits and gets its answer.
    EXPECT_EQ(store.read(kKey).status, SecretRead::Status::found);
}

TEST(KeychainSecretStoreTest, AWriteWaitsForThePromptsAnswerWithoutHoldingOtherCallsUp) {
    struct Case {
        const char* name;
        std::optional<KeychainOutcome::Kind> refuse;
        SecretWrite::Status answer;
        std::optional<QByteArray> item;
    };
    const Case cases[] = {
        {"unlocked", std::nullopt, SecretWrite::Status::stored, QByteArray("tok")},
        {"turned down", KeychainOutcome::Kind::refused, SecretWrite::Status::refused, std::nullopt},
        {"no keyring made", KeychainOutcome::Kind::notCreated, SecretWrite::Status::notCreated, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeychain keychain;
        KeychainSecretStore store(q("svc"), kWait, keychain);
        if (c.refuse)
            keychain.refuseWrites(*c.refuse);
        keychain.hold(); // the prompt is open

        std::mutex mutex;
        std::optional<SecretWrite> answer;
        store.writeWhenAnswered(kKey, "tok", [&](SecretWrite written) {
            std::lock_guard lock(mutex);
            answer = written;
        });
        {
            std::lock_guard lock(mutex);
            EXPECT_FALSE(answer); // returned at once, unanswered
        }
        // Other calls meanwhile neither wait nor queue a read behind the prompt.
        const int started = keychain.started();
        SecretRead read;
        EXPECT_LT(timed([&] { read = store.read(kKey); }), kWait);
        EXPECT_EQ(read.status, SecretRead::Status::timedOut);
        EXPECT_EQ(keychain.started(), started);

        keychain.release(); // the person answers the prompt
        {
            std::lock_guard lock(mutex);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, c.answer);
        }
        EXPECT_EQ(keychain.item(kKey), c.item);
        // Once answered, calls wait for their jobs again.
        EXPECT_EQ(store.read(kKey).status, c.item ? SecretRead::Status::found : SecretRead::Status::missing);
    }
}
