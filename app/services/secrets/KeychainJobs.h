#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvik::services {

enum class KeychainOperation { read, write, remove };

// How one keychain job ended.
struct KeychainOutcome {
    enum class Kind {
        ok,         // done; a read carries the item in `data`
        notFound,   // no item under the key
        failed,     // refused or broken; `errorText` says why
        refused,    // the person turned down the keychain's prompt to unlock it
        notCreated, // there was no keyring, and the person cancelled the prompt to create one
    };
    Kind kind = Kind::failed;
    QString errorText;
    QByteArray data;
};

// Starts keychain jobs and reports their end. The application's runner is the Secret Service client
// on one worker thread of the process (systemKeychainJobs); tests give a scripted one.
class KeychainJobs {
  public:
    using Finished = std::function<void(KeychainOutcome)>;

    virtual ~KeychainJobs() = default;

    // Starts one job and returns without waiting for it. `finished` runs exactly once when the job
    // has ended, on any thread, possibly before start returns.
    virtual void start(KeychainOperation operation, const QString& service, const QString& key,
                       const QByteArray& value, Finished finished) = 0;
};

// The Secret Service client. Its jobs run one after another on one worker thread shared by every
// store (the client queues its jobs in one process-wide executor, which must live on the thread of
// the jobs), started on first use and kept for the whole run. Nothing else in the process may use
// the client directly.
KeychainJobs& systemKeychainJobs();

} // namespace tarvik::services
