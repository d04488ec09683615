#pragma once

#include "model/workspace/User.h"
#include "services/ServerAccount.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThreadPool;

namespace tarvik::model {
class Settings;
}

namespace tarvik::services {

class SecretStore;
class ServerConfig;
struct SecretWrite;

// The bearer token of every signed-in account, one keychain item per account, behind a
// process-wide memo (every request asks for a token), and the user of every account cached as JSON
// in the application's own settings.
//
// The memo remembers the last known content of every key read or written in this run, absence
// included. A generation counter, advanced by every save (also one that timed out), delete and
// reset, keeps a read that began before one of them from storing its stale answer afterwards.
//
// Token operations may be called from any thread; the memo lock is never held across a keychain
// call. Saves and deletes run one at a time, each updating the memo before the next reaches the
// keychain, so the memo follows the order in which changes land. The cached-user operations run
// on the main thread.
class TokenStore {
  public:
    // Touches nothing: the keychain is first asked by a read.
    TokenStore(SecretStore& secrets, model::Settings& sharedDefaults, model::Settings& appDefaults);
    // Waits for the reads running on the store's worker.
    ~TokenStore();

    SecretStore& secrets() const { return m_secrets; }
    model::Settings& sharedDefaults() const { return m_shared; }
    model::Settings& appDefaults() const { return m_app; }

    // --- tokens, any thread ---
    // The token under `key`, memoized; a keychain failure reads as no token. A read that timed out
    // is nothing for this call only and is not remembered.
    std::optional<QString> readToken(const QString& key);
    // Writes the token; the previous item stays when the write fails (AuthError::keychainError,
    // memo untouched). A write that timed out also throws keychainError, and the key is dropped from
    // the memo: the write may still land, so its next read asks the keychain.
    void saveToken(const QString& token, const QString& key);
    // The same for a sign-in: waits for the keychain's answer however long its prompt stays open
    // (a keyring that must first be created or unlocked), without blocking a thread; a prompt the
    // person turned down throws AuthError::keychainRefused (keychainNotCreated when it offered to
    // create the keyring). The store must outlive the wait.
    QCoro::Task<void> saveSignInToken(QString token, QString key);
    // Removes the item; from then on the key reads as empty without a keychain query.
    void deleteToken(const QString& key);
    // Empties the memo (the application became active: other programs may have changed items).
    void resetMemo();
    quint64 memoGeneration() const;
    // Reads the keys the memo does not hold yet on the store's own worker and comes back when they
    // are in the memo: from then on readToken() of those keys answers at once. Start-up fills the
    // memo this way, so the GUI thread never waits on the keychain.
    QCoro::Task<void> prefetch(QStringList keys);

    // The token of the first stored account of that server (exact text; the built-in default
    // server's accounts have the empty url), else of the per-server key of the address as given.
    std::optional<QString> tokenForServer(const QString& serverAddress);
    // The token of the active account as the shared settings name it right now (the observable
    // configuration may lag behind), else of the current server. Any thread.
    std::optional<QString> currentToken();
    // The token of `config`'s active account, else of the current server. Main thread.
    std::optional<QString> activeToken(const ServerConfig& config);

    // --- cached users, main thread ---
    std::optional<model::User> loadCachedUser(const QString& source) const;
    // Stores the user without its API key; nothing is written when it cannot be encoded.
    void saveCachedUser(const model::User& user, const QString& accountId);
    void removeCachedUser(const QString& accountId);

    // Moves per-server items of older versions to per-account keys, once per installation. There
    // is no older version of this program, so nothing can be stored under the old keys before the
    // first run: this only marks the move as done.
    void migrateAccountTokenKeys();

  private:
    // Brings the memo in line with a write's outcome and throws when nothing was stored.
    void settleWrite(const QString& token, const QString& key, SecretWrite written);

    SecretStore& m_secrets;
    model::Settings& m_shared;
    model::Settings& m_app;

    std::mutex m_changeLock; // held across a save or delete and its memo update
    mutable std::mutex m_memoLock;
    QHash<QString, std::optional<QString>> m_memo;
    quint64 m_generation = 0;
    std::unique_ptr<QThreadPool> m_worker; // last: it goes (waiting for its reads) first
};

} // namespace tarvik::services
