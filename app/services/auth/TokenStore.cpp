/*
 * Serves sign-in tokens from a secret store through an in-memory memo, and keeps cached user
 * records in the app settings. Reads fill the memo; saves and deletes go to the secret store first
 * and change the memo after. A generation counter, raised when a save, delete or reset changes the
 * memo, stops a slow read from putting back an outdated answer. m_memoLock guards memo and counter
 * and is not held during secret store calls; where m_changeLock is needed too, it is taken first.
 */
#include "TokenStore.h"

#include "model/async/Worker.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthError.h"
#include "services/auth/AuthKeys.h"
#include "services/secrets/SecretStore.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QStringDecoder>

#include <QThreadPool>

namespace tarvik::services {

namespace {

std::optional<QString> utf8Text(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error. The conversion runs when
    // text is assigned, so hasError must be asked after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

TokenStore::TokenStore(SecretStore& secrets, model::Settings& sharedDefaults, model::Settings& appDefaults)
    : m_secrets(secrets)
    , m_shared(sharedDefaults)
    , m_app(appDefaults)
    , m_worker(std::make_unique<QThreadPool>()) {
    m_worker->setMaxThreadCount(1);
}

TokenStore::~TokenStore() = default;

QCoro::Task<void> TokenStore::prefetch(QStringList keys) {
    QStringList missing;
    {
        std::lock_guard lock(m_memoLock);
        for (const QString& key : keys)
            if (!m_memo.contains(key))
                missing.append(key);
    }
    if (missing.isEmpty())
        co_return;
    // The worker belongs to this store, whose destructor waits for it: the read never outlives it.
    auto read = [this, missing] {
        // The result is dropped because readToken leaves it in the memo, where later calls find
        // it.
        for (const QString& key : missing)
            readToken(key);
    };
    co_await model::onWorker(m_worker.get(), std::move(read));
}

std::optional<QString> TokenStore::readToken(const QString& key) {
    quint64 noted = 0;
    {
        std::lock_guard lock(m_memoLock);
        const auto it = m_memo.constFind(key);
        if (it != m_memo.constEnd())
            return *it;
        // The secret store is read without the lock, so a save can finish meanwhile. Say noted is
        // 4 and a save raises m_generation to 5: this call still returns what it read, but skips
        // the insert, and the saved token stays in the memo.
        noted = m_generation;
    }

    const SecretRead read = m_secrets.read(key);
    std::optional<QString> token;
    if (read.isFound())
        token = utf8Text(read.value);
    if (read.status == SecretRead::Status::timedOut)
        return token; // unknown, not absent: the next call asks again

    std::lock_guard lock(m_memoLock);
    // A nullopt is remembered too, so a key without a usable token is not read again while that
    // entry stands.
    if (m_generation == noted)
        m_memo.insert(key, token);
    return token;
}

void TokenStore::saveToken(const QString& token, const QString& key) {
    // One write that replaces the item: a failed write leaves the previous token in place. A write
    // that timed out may still land: neither token is known to be the stored one, so the key is
    // forgotten and its next read asks the keychain (a read begun before this one keeps its answer).
    std::lock_guard change(m_changeLock);
    settleWrite(token, key, m_secrets.write(key, token.toUtf8()));
}

// Turns the store's callback into a future the coroutine can await. QPromise cannot be copied, so
// the callback holds it through a shared pointer. What settleWrite throws reaches whoever awaits
// the task.
QCoro::Task<void> TokenStore::saveSignInToken(QString token, QString key) {
    auto promise = std::make_shared<QPromise<SecretWrite>>();
    QFuture<SecretWrite> answer = promise->future();
    promise->start();
    m_secrets.writeWhenAnswered(key, token.toUtf8(), [promise](SecretWrite written) {
        promise->addResult(written);
        promise->finish();
    });
    const SecretWrite written = co_await answer;
    settleWrite(token, key, written);
}

// Brings the memo in line with the outcome of a write. Refused and notCreated throw before the
// memo is touched, so a token remembered earlier stays.
void TokenStore::settleWrite(const QString& token, const QString& key, SecretWrite written) {
    if (written.status == SecretWrite::Status::timedOut) {
        std::lock_guard lock(m_memoLock);
        m_memo.remove(key);
        ++m_generation;
    }
    if (written.status == SecretWrite::Status::refused)
        throw AuthError::keychainRefused();
    if (written.status == SecretWrite::Status::notCreated)
        throw AuthError::keychainNotCreated();
    if (!written.isStored())
        throw AuthError::keychainError();
    std::lock_guard lock(m_memoLock);
    m_memo.insert(key, token);
    ++m_generation;
}

void TokenStore::deleteToken(const QString& key) {
    std::lock_guard change(m_changeLock);
    m_secrets.remove(key);
    std::lock_guard lock(m_memoLock);
    // An explicit nullopt, unlike an erased entry, lets the next read answer without asking the
    // secret store.
    m_memo.insert(key, std::nullopt);
    ++m_generation;
}

void TokenStore::resetMemo() {
    std::lock_guard lock(m_memoLock);
    m_memo.clear();
    // Keeps reads already under way from refilling the cleared memo.
    ++m_generation;
}

quint64 TokenStore::memoGeneration() const {
    std::lock_guard lock(m_memoLock);
    return m_generation;
}

std::optional<QString> TokenStore::tokenForServer(const QString& serverAddress) {
    const QString url = authkeys::accountURL(serverAddress);
    // The first stored account with this URL wins, so with two accounts on one server the list
    // order decides.
    for (const ServerAccount& account : ServerConfig::storedAccounts(m_shared)) {
        if (account.url == url)
            return readToken(authkeys::tokenKey(account.id()));
    }
    return readToken(authkeys::tokenKey(serverAddress));
}

// Without an account nobody is signed in: no token goes out, whatever is stored under a server key
// (a sign-in whose check failed, or one of an older version).
std::optional<QString> TokenStore::currentToken() {
    if (const auto active = m_shared.text(ServerConfig::activeAccountKey))
        return readToken(authkeys::tokenKey(*active));
    return std::nullopt;
}

std::optional<QString> TokenStore::activeToken(const ServerConfig& config) {
    if (const auto active = config.activeAccountId())
        return readToken(authkeys::tokenKey(*active));
    return std::nullopt;
}

std::optional<model::User> TokenStore::loadCachedUser(const QString& source) const {
    const auto bytes = m_app.data(authkeys::userKey(source));
    if (!bytes)
        return std::nullopt;
    try {
        return model::sharedJSONDecoder().decode<model::User>(*bytes);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

void TokenStore::saveCachedUser(const model::User& user, const QString& accountId) {
    QByteArray bytes;
    try {
        // Encoding comes before the write, so a failure leaves the earlier record in place.
        bytes = model::plainJSONEncoder().encode(user.storedCopy());
    } catch (const std::exception&) {
        return;
    }
    m_app.setData(authkeys::userKey(accountId), bytes);
}

void TokenStore::removeCachedUser(const QString& accountId) {
    m_app.remove(authkeys::userKey(accountId));
}

void TokenStore::migrateAccountTokenKeys() {
    if (m_app.flag(authkeys::kAccountKeysMigrated).value_or(false))
        return;
    m_app.setFlag(authkeys::kAccountKeysMigrated, true);
}

} // namespace tarvik::services
