/*
 * Runs each keychain operation as a QtKeychain job on one dedicated thread and turns its result
 * into a KeychainOutcome. A call from any thread is posted to a context object living on that
 * thread, where the job is created, started and finished. The caller's callback therefore runs on
 * the keychain thread, and a callback that blocks there holds up the jobs behind it.
 */
#include "KeychainJobs.h"

#include <QObject>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace tarvik::services {

namespace {

// Stateless decoding counts a sequence cut off at the end as an error; a lone byte 0xC3, for
// instance, makes the value binary instead of text.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// Both fragments must be present: the path alone could appear in other errors about an existing
// collection.
bool isMissingCollection(const QString& error) {
    return error.contains(QLatin1String("/org/freedesktop/secrets/collection/")) &&
           error.contains(QLatin1String("does not exist"));
}

// Must be called while the job is still alive, so from its finished signal. The cast yields null
// for writes and removes, which leaves `data` empty.
KeychainOutcome outcomeOf(QKeychain::Job* job) {
    KeychainOutcome outcome;
    switch (job->error()) {
    case QKeychain::NoError:
        outcome.kind = KeychainOutcome::Kind::ok;
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            outcome.data = read->binaryData();
        break;
    case QKeychain::EntryNotFound:
        outcome.kind = KeychainOutcome::Kind::notFound;
        break;
    case QKeychain::AccessDeniedByUser:
        outcome.kind = KeychainOutcome::Kind::refused;
        outcome.errorText = job->errorString();
        break;
    default:
        // A keyring that had to be created first, whose prompt the person cancelled, leaves the
        // write naming a collection that does not exist.
        if (isMissingCollection(job->errorString())) {
            outcome.kind = KeychainOutcome::Kind::notCreated;
            outcome.errorText = job->errorString();
            break;
        }
        outcome.kind = KeychainOutcome::Kind::failed;
        outcome.errorText = job->errorString();
        break;
    }
    return outcome;
}

class SecretServiceJobs final : public KeychainJobs {
  public:
    // The context has no parent, since Qt refuses to move an object that has one to another
    // thread. Calls queued before the thread's event loop runs are kept and handled once it does.
    SecretServiceJobs() {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("keychain"));
        m_context = new QObject;
        m_context->moveToThread(thread);
        thread->start();
    }

    // The arguments are copied into the queued call, so the caller's references need not outlive
    // this function.
    void start(KeychainOperation operation, const QString& service, const QString& key,
               const QByteArray& value, Finished finished) override {
        QObject* context = m_context;
        QMetaObject::invokeMethod(
            context,
            [context, operation, service, key, value, finished = std::move(finished)] {
                QKeychain::Job* job = nullptr;
                switch (operation) {
                case KeychainOperation::read:
                    // Created inside the queued call because a child must live on the same thread
                    // as its parent.
                    job = new QKeychain::ReadPasswordJob(service, context);
                    break;
                case KeychainOperation::write: {
                    auto* write = new QKeychain::WritePasswordJob(service, context);
                    // Text items stay readable as text by every client of the same service.
                    if (isUtf8(value))
                        write->setTextData(QString::fromUtf8(value));
                    else
                        write->setBinaryData(value);
                    job = write;
                    break;
                }
                case KeychainOperation::remove:
                    job = new QKeychain::DeletePasswordJob(service, context);
                    break;
                }
                // The job deletes itself after it has finished, so the handler below copies all it
                // needs into the outcome and keeps no pointer.
                job->setAutoDelete(true);
                // With the fallback off, a missing keyring service ends the job with an error
                // instead of storing the secret unencrypted.
                job->setInsecureFallback(false);
                job->setKey(key);
                QObject::connect(job, &QKeychain::Job::finished, context,
                                 [finished](QKeychain::Job* done) { finished(outcomeOf(done)); });
                job->start();
            },
            Qt::QueuedConnection);
    }

  private:
    QObject* m_context = nullptr; // jobs are children of this object, on the worker thread
};

} // namespace

// Initialisation of a local static is thread-safe, so first calls from several threads still
// create just one worker.
KeychainJobs& systemKeychainJobs() {
    // Kept for the whole run, with its thread.
    static auto* jobs = new SecretServiceJobs;
    return *jobs;
}

} // namespace tarvik::services
