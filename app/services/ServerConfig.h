#pragma once

#include "services/ServerAccount.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {
class Settings;
}

namespace tarvik::services {

// Which server and which signed-in account are active, kept in the shared settings file where the
// share program reads them too. The file holds the truth between runs and between programs: the
// static reads look at it on every call.
//
// The object lives on the main thread; the static operations may be called from any thread.
class ServerConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString activeServerURL READ activeServerURL NOTIFY activeServerURLChanged)
    Q_PROPERTY(QString activeAccountId READ activeAccountIdText NOTIFY activeAccountIdChanged)

  public:
    static constexpr QLatin1String appGroupId{"group.com.kestrelon.Tarvik"};
    static constexpr QLatin1String serverURLKey{"tarvik_server_url"};
    static constexpr QLatin1String activeServerKey{"tarvik_active_server_url"};
    static constexpr QLatin1String activeAccountKey{"tarvik_active_account_id"};
    static constexpr QLatin1String accountsKey{"tarvik_server_accounts"};

    // Runs the start-up steps against the given shared settings file.
    explicit ServerConfig(model::Settings& sharedDefaults, QObject* parent = nullptr);

    // The instance the application installed (nullptr before). Main thread only.
    static ServerConfig* shared();
    static void setShared(ServerConfig* config);

    // --- static, any thread ---
    // The compiled-in server address (https, no trailing "/").
    static QString defaultServerURL();
    // The base URL every request uses, read from the file on every call.
    static QString currentServerURL(const model::Settings& sharedDefaults);
    // The stored account list; empty when missing or unreadable.
    static std::vector<ServerAccount> storedAccounts(const model::Settings& sharedDefaults);
    // 12 lower-case hex digits: the first 6 bytes of the SHA-256 of the UTF-8 text, unchanged.
    static QString serverKey(const QString& text);
    // The part of an account id before its first "|" (the whole id without a bar); the default
    // server address when that part is empty.
    static QString serverURLOfAccount(const QString& accountId);
    // The part after the first "|"; nothing without a bar or when nothing follows it.
    static std::optional<QString> userIdOfAccount(const QString& accountId);

    // --- the instance, main thread ---
    const std::vector<ServerAccount>& accounts() const { return m_accounts; }
    QString activeServerURL() const { return m_activeServerURL; }
    std::optional<QString> activeAccountId() const { return m_activeAccountId; }

    std::optional<ServerAccount> account(const QString& id) const;
    void setActiveAccount(const QString& id);
    void upsertAccount(const ServerAccount& account);
    void updateAccount(const ServerAccount& account);
    void removeAccount(const QString& id);
    void switchServer(const QString& url);
    // Applies a typed address; true when the active server changed.
    bool setServerURL(const QString& typed);
    void persistAccounts();

  Q_SIGNALS:
    void accountsChanged();
    void activeServerURLChanged();
    void activeAccountIdChanged();

  private:
    QString activeAccountIdText() const { return m_activeAccountId.value_or(QString()); }
    void setActiveServerURLValue(const QString& url);
    void setActiveAccountIdValue(const std::optional<QString>& id);

    model::Settings& m_defaults;
    std::vector<ServerAccount> m_accounts;
    QString m_activeServerURL;
    std::optional<QString> m_activeAccountId;
};

} // namespace tarvik::services
