#pragma once

#include "services/secrets/KeychainJobs.h"
#include "services/secrets/SecretStore.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvik::services {

// The system keychain over the Secret Service, one item per key under one service name (the
// keychain access group that the share program uses too). Items are never written to a plain-text
// file: when no Secret Service answers, reads fail and writes are refused.
//
// Each call starts a keychain job (systemKeychainJobs) and waits for it at most `wait`, then gives up
// with timedOut (reads, writes) or false (removes); the job itself runs to its end. Jobs run one
// after another, so while a job that a caller gave up on has not ended every later job would only
// queue behind it: until it ends, reads return timedOut at once without starting a job, and writes
// and removes start their job (it lands once the keychain answers) but give up at once. Only
// the first caller waits. A store knows only the jobs it started; the application has one store
// over the keychain.
//
// writeWhenAnswered waits for the job's end however long the keychain's prompt stays open, without
// blocking a thread; while it has not ended, other calls do not queue behind it either (as above).
class KeychainSecretStore final : public SecretStore {
  public:
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit KeychainSecretStore(QString service, std::chrono::milliseconds wait = kDefaultWait,
                                 KeychainJobs& jobs = systemKeychainJobs());
    KeychainSecretStore(const KeychainSecretStore&) = delete;
    KeychainSecretStore& operator=(const KeychainSecretStore&) = delete;

    const QString& service() const { return m_service; }

    SecretRead read(const QString& key) override;
    SecretWrite write(const QString& key, const QByteArray& value) override;
    bool remove(const QString& key) override;
    void writeWhenAnswered(const QString& key, const QByteArray& value, WriteAnswer answered) override;

  private:
    struct Waits;
    // The job's outcome, or nothing when the caller stopped waiting (or did not start waiting).
    std::optional<KeychainOutcome> run(KeychainOperation operation, const QString& key,
                                       const QByteArray& value);

    QString m_service;
    std::chrono::milliseconds m_wait;
    KeychainJobs& m_jobs;
    std::shared_ptr<Waits> m_waits; // shared with the completions of late jobs
};

} // namespace tarvik::services
