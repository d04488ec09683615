#pragma once

#include "services/secrets/SecretStore.h"

#include <QString>

#include <chrono>
#include <memory>

class QObject;
class QThread;

namespace tarvik::services {

// The system keychain over the Secret Service, one item per key under one service name (the
// keychain access group that the share program uses too). Items are never written to a plain-text
// file: when no Secret Service answers, reads fail and writes are refused.
//
// The keychain jobs are asynchronous and need an event loop, so they run on a worker thread of
// this object; each call waits for its job at most `wait` and gives up with timedOut (reads) or
// false (writes, removes) after that. The job itself runs to its end on the worker.
class KeychainSecretStore final : public SecretStore {
  public:
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit KeychainSecretStore(QString service, std::chrono::milliseconds wait = kDefaultWait);
    ~KeychainSecretStore() override;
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
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr; // lives on m_thread; owns the running jobs
};

} // namespace tarvik::services
