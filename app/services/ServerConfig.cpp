/*
 * Holds the account list, the active account id and the active server URL in memory and mirrors
 * them to the settings, where the static reads find them without an instance. An account id begins
 * with its server's url, so activating an account also fixes the server. Changes of the active
 * pair go through two private setters that signal only on a real change, and the calling method
 * then writes the keys. Changes to the list are persisted before another account is made active.
 */
#include "ServerConfig.h"

#include "model/core/Settings.h"

#include <QCryptographicHash>

#include <algorithm>

#ifndef TARVIK_DEFAULT_SERVER_URL
#error "TARVIK_DEFAULT_SERVER_URL must be set by the build"
#endif

namespace tarvik::services {

using model::Settings;

QString ServerConfig::defaultServerURL() {
    return QStringLiteral(TARVIK_DEFAULT_SERVER_URL);
}

QString ServerConfig::currentServerURL(const Settings& defaults) {
    std::optional<QString> url = defaults.text(activeServerKey);
    // The typed address counts only while the active key is absent; an active key holding empty
    // text gives the default server.
    if (!url)
        url = defaults.text(serverURLKey);
    if (!url || url->isEmpty())
        return defaultServerURL();
    return *url;
}

std::vector<ServerAccount> ServerConfig::storedAccounts(const Settings& defaults) {
    const auto bytes = defaults.data(accountsKey);
    if (!bytes)
        return {};
    try {
        return model::sharedJSONDecoder().decode<std::vector<ServerAccount>>(*bytes);
    } catch (const model::DecodingError&) {
        return {};
    }
}

QString ServerConfig::serverKey(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(6).toHex());
}

QString ServerConfig::serverURLOfAccount(const QString& accountId) {
    const qsizetype bar = accountId.indexOf(QLatin1Char('|'));
    const QString url = bar < 0 ? accountId : accountId.left(bar);
    return url.isEmpty() ? defaultServerURL() : url;
}

std::optional<QString> ServerConfig::userIdOfAccount(const QString& accountId) {
    const qsizetype bar = accountId.indexOf(QLatin1Char('|'));
    // For "\|u1" the bar is at 0 and "u1" is returned; for "\|" alone, 0 + 1 reaches the size 1
    // and there is no user.
    if (bar < 0 || bar + 1 >= accountId.size())
        return std::nullopt;
    return accountId.mid(bar + 1);
}

ServerConfig::ServerConfig(Settings& sharedDefaults, QObject* parent)
    : QObject(parent)
    , m_defaults(sharedDefaults) {
    m_accounts = storedAccounts(m_defaults);
    // A stored account id outranks both server keys, because the server is derived from the id
    // itself.
    if (const auto activeId = m_defaults.text(activeAccountKey)) {
        m_activeAccountId = *activeId;
        m_activeServerURL = serverURLOfAccount(*activeId);
    } else {
        const auto active = m_defaults.text(activeServerKey);
        const auto typed = m_defaults.text(serverURLKey);
        if (active && !active->isEmpty())
            m_activeServerURL = *active;
        else if (typed && !typed->isEmpty())
            m_activeServerURL = *typed;
        else
            m_activeServerURL = defaultServerURL();
    }
    // Written back so that currentServerURL, which looks at this key first, agrees with the
    // instance.
    m_defaults.setText(activeServerKey, m_activeServerURL);
}

namespace {
ServerConfig* g_shared = nullptr;
} // namespace

ServerConfig* ServerConfig::shared() {
    return g_shared;
}
void ServerConfig::setShared(ServerConfig* config) {
    g_shared = config;
}

std::optional<ServerAccount> ServerConfig::account(const QString& id) const {
    for (const auto& a : m_accounts)
        if (a.id() == id)
            return a;
    return std::nullopt;
}

void ServerConfig::setActiveServerURLValue(const QString& url) {
    // Changes memory only: the callers write or remove the matching settings key themselves.
    if (m_activeServerURL == url)
        return;
    m_activeServerURL = url;
    Q_EMIT activeServerURLChanged();
}

void ServerConfig::setActiveAccountIdValue(const std::optional<QString>& id) {
    if (m_activeAccountId == id)
        return;
    m_activeAccountId = id;
    Q_EMIT activeAccountIdChanged();
}

void ServerConfig::setActiveAccount(const QString& id) {
    // The id is not looked up in m_accounts; its text alone decides the server.
    const QString url = serverURLOfAccount(id);
    setActiveAccountIdValue(id);
    setActiveServerURLValue(url);
    m_defaults.setText(activeAccountKey, id);
    m_defaults.setText(activeServerKey, url);
}

void ServerConfig::upsertAccount(const ServerAccount& account) {
    const QString id = account.id();
    auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                           [&](const ServerAccount& a) { return a.id() == id; });
    // Replacing in place keeps the account's position, which matters because removeAccount and
    // switchServer pick the first suitable entry.
    if (it != m_accounts.end())
        *it = account;
    else
        m_accounts.push_back(account);
    Q_EMIT accountsChanged();
    persistAccounts();
    setActiveAccount(id);
}

void ServerConfig::updateAccount(const ServerAccount& account) {
    const QString id = account.id();
    auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                           [&](const ServerAccount& a) { return a.id() == id; });
    // An unknown id is ignored, with no signal and no write; the active account never changes
    // here.
    if (it == m_accounts.end())
        return;
    *it = account;
    Q_EMIT accountsChanged();
    persistAccounts();
}

void ServerConfig::removeAccount(const QString& id) {
    std::erase_if(m_accounts, [&](const ServerAccount& a) { return a.id() == id; });
    Q_EMIT accountsChanged();
    persistAccounts();
    if (m_activeAccountId != id)
        return;
    // When the active account goes, the first remaining one takes over, which may also change the
    // server.
    if (!m_accounts.empty()) {
        setActiveAccount(m_accounts.front().id());
        return;
    }
    setActiveAccountIdValue(std::nullopt);
    setActiveServerURLValue(defaultServerURL());
    // Removed rather than set to empty text: the constructor and activeAccountCredentials test
    // only whether the key is present.
    m_defaults.remove(activeAccountKey);
    m_defaults.setText(activeServerKey, defaultServerURL());
}

void ServerConfig::switchServer(const QString& url) {
    // Accounts of the built-in server carry an empty url, so its full address is mapped to that
    // form before comparing. With several accounts on one server, the first in the list becomes
    // active.
    const QString accountURL = url == defaultServerURL() ? QString() : url;
    for (const auto& a : m_accounts) {
        if (a.url == accountURL) {
            setActiveAccount(a.id());
            return;
        }
    }
    const QString active = url.isEmpty() ? defaultServerURL() : url;
    setActiveServerURLValue(active);
    m_defaults.setText(activeServerKey, active);
    setActiveAccountIdValue(std::nullopt);
    m_defaults.remove(activeAccountKey);
}

bool ServerConfig::setServerURL(const QString& typed) {
    QString url = typed.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (url.isEmpty() || url == m_activeServerURL)
        return false;
    switchServer(url);
    m_defaults.setText(serverURLKey, url);
    return true;
}

void ServerConfig::persistAccounts() {
    QByteArray bytes;
    try {
        bytes = model::plainJSONEncoder().encode(m_accounts);
    } catch (const model::EncodingError&) {
        // The list stored earlier stays in place when encoding fails.
        return;
    }
    m_defaults.setData(accountsKey, bytes);
}

} // namespace tarvik::services
