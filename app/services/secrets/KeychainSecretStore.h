#pragma once

#include "services/secrets/SecretStore.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tarvik::services {

// The system keychain over the Secret Service, one item per key under one service name (the
// keychain access group that the share program uses too). Items are never written to a plain-text
// file: when no Secret Service answers, reads fail and writes are refused.
//
// The keychain jobs are asynchronous and need an event loop, so they run on one worker thread of
// the process, shared by every store (the keychain client queues its jobs in one process-wide
// executor, which must live on the thread of the jobs); each call waits for its job at most `wait`
// and gives up with timedOut (reads) or false (writes, removes) after that. The job itself runs to
// its end on the worker. Nothing else in the process may use the keychain client directly.
class KeychainSecretStore final : public SecretStore {
  public:
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit KeychainSecretStore(QString service, std::chrono::milliseconds wait = kDefaultWait);
    KeychainSecretStore(const KeychainSecretStore&) = delete;
    KeychainSecretStore& operator=(const KeychainSecretStore&) = delete;

    const QString& service() const { return m_service; }

    SecretRead read(const QString& key) override;
    bool write(const QString& key, const QByteArray& value) override;
    bool remove(const QString& key) override;

  private:
    struct Call;
    enum class Operation { read, write, remove };
    std::shared_ptr<Call> run(Operation operation, const QString& key, const QByteArray& value);

    QString m_service;
    std::chrono::milliseconds m_wait;
};

} // namespace tarvik::services
