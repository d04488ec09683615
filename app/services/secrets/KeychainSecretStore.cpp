#include "KeychainSecretStore.h"

#include "model/core/Log.h"

#include <QObject>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <condition_variable>
#include <mutex>

namespace tarvik::services {

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// The worker of every keychain job, started on first use and kept for the whole run. Jobs are
// children of this object.
QObject* keychainWorker() {
    static QObject* context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("keychain"));
        auto* object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return context;
}

} // namespace

// One keychain job as the calling thread waits for it.
struct KeychainSecretStore::Call {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QByteArray data;
};

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds wait)
    : m_service(std::move(service))
    , m_wait(wait) {}

std::shared_ptr<KeychainSecretStore::Call> KeychainSecretStore::run(Operation operation, const QString& key,
                                                                    const QByteArray& value) {
    auto call = std::make_shared<Call>();
    QObject* context = keychainWorker();
    const QString service = m_service;
    QMetaObject::invokeMethod(
        context,
        [call, context, service, operation, key, value] {
            QKeychain::Job* job = nullptr;
            switch (operation) {
            case Operation::read:
                job = new QKeychain::ReadPasswordJob(service, context);
                break;
            case Operation::write: {
                auto* write = new QKeychain::WritePasswordJob(service, context);
                // Text items stay readable as text by every client of the same service.
                if (isUtf8(value))
                    write->setTextData(QString::fromUtf8(value));
                else
                    write->setBinaryData(value);
                job = write;
                break;
            }
            case Operation::remove:
                job = new QKeychain::DeletePasswordJob(service, context);
                break;
            }
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            job->setKey(key);
            QObject::connect(job, &QKeychain::Job::finished, context, [call](QKeychain::Job* finishedJob) {
                std::lock_guard lock(call->mutex);
                call->error = finishedJob->error();
                call->errorText = finishedJob->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finishedJob))
                    call->data = read->binaryData();
                call->done = true;
                call->finished.notify_all();
            });
            job->start();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(call->mutex);
    call->finished.wait_for(lock, m_wait, [&] { return call->done; });
    return call;
}

SecretRead KeychainSecretStore::read(const QString& key) {
    const auto call = run(Operation::read, key, {});
    std::lock_guard lock(call->mutex);
    if (!call->done) {
        model::logWarn(QStringLiteral("[Keychain] read timed out"), QStringLiteral("Keychain"));
        return {SecretRead::Status::timedOut, {}};
    }
    switch (call->error) {
    case QKeychain::NoError:
        return {SecretRead::Status::found, call->data};
    case QKeychain::EntryNotFound:
        return {SecretRead::Status::missing, {}};
    default:
        model::logWarn(QStringLiteral("[Keychain] read failed: ") + call->errorText,
                       QStringLiteral("Keychain"));
        return {SecretRead::Status::failed, {}};
    }
}

bool KeychainSecretStore::write(const QString& key, const QByteArray& value) {
    const auto call = run(Operation::write, key, value);
    std::lock_guard lock(call->mutex);
    if (!call->done) {
        model::logWarn(QStringLiteral("[Keychain] write timed out"), QStringLiteral("Keychain"));
        return false;
    }
    if (call->error != QKeychain::NoError) {
        model::logWarn(QStringLiteral("[Keychain] write failed: ") + call->errorText,
                       QStringLiteral("Keychain"));
        return false;
    }
    return true;
}

bool KeychainSecretStore::remove(const QString& key) {
    const auto call = run(Operation::remove, key, {});
    std::lock_guard lock(call->mutex);
    if (!call->done)
        return false;
    return call->error == QKeychain::NoError || call->error == QKeychain::EntryNotFound;
}

} // namespace tarvik::services
