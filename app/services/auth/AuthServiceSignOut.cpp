// Signing one account or every account out. Nothing here waits for the network or the disk: the
// push-token unregistration and the disk-cache clearing run as tasks of their own.

#include "AuthService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/ShareCaches.h"
#include "services/auth/TokenStore.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tarvik::services {

namespace {

void logPush(model::LogLevel level, const QString& text) {
    model::log({level, text, QStringLiteral("APIService"), {}, {}});
}

// The text with the push token, in every form a request path shows it in, masked.
QString withoutPushToken(QString text, const QString& pushToken, const QString& segment) {
    QUrl path;
    path.setPath(QLatin1Char('/') + segment, QUrl::StrictMode);
    const QString mask = QStringLiteral("<device token>");
    for (const QString& form : {segment, path.path(QUrl::PrettyDecoded).mid(1), pushToken}) {
        if (!form.isEmpty())
            text.replace(form, mask);
    }
    return text;
}

// DELETE "/api/devices/<push token>" on the account's server with its bearer token, sent like every
// call with an account's own credentials (client and time-zone headers; a 401 is unauthorized). The
// push token is never part of a log line.
QCoro::Task<void> unregisterDevice(QPointer<api::APIService> transport, QString pushToken, QString server,
                                   QString token) {
    // "", "." and ".." cannot be one segment: the URL would name another path.
    const QString segment = api::idPathSegment(pushToken).value_or(QString());
    try {
        if (segment.isEmpty())
            throw api::APIError::invalidURL();
        if (!transport)
            throw api::APIError::networkError(QStringLiteral("The client has gone away."));
        co_await transport->sendWithCredentials(QByteArrayLiteral("DELETE"),
                                                QStringLiteral("/api/devices/") + segment, server, token);
        logPush(model::LogLevel::info, QStringLiteral("[Push] Unregistered device token on sign-out"));
    } catch (const std::exception& error) {
        logPush(model::LogLevel::warn, QStringLiteral("[Push] Could not unregister device token: ") +
                                           withoutPushToken(api::describeError(error), pushToken, segment));
    }
}

QCoro::Task<void> awaitHook(std::function<QCoro::Task<void>()> hook) {
    try {
        co_await hook();
    } catch (const std::exception& error) {
        model::logWarn(QStringLiteral("[AuthService] sign-out task failed: ") + api::describeError(error),
                       QStringLiteral("AuthService"));
    }
}

} // namespace

void AuthService::unregisterPushToken(const QString& accountId) {
    const auto pushToken = m_tokens.appDefaults().text(authkeys::kPushToken);
    if (!pushToken || pushToken->isEmpty())
        return;
    // Read before the token is deleted: the server needs it to accept the request.
    const auto token = m_tokens.readToken(authkeys::tokenKey(accountId));
    if (!token)
        return;
    unregisterDevice(QPointer<api::APIService>(m_transport), *pushToken,
                     ServerConfig::serverURLOfAccount(accountId), *token);
}

void AuthService::forgetAccountData(const QString& accountId, const QSet<QString>& leaving) {
    m_tokens.deleteToken(authkeys::tokenKey(accountId));
    m_tokens.removeCachedUser(accountId);

    // The account's composer drafts stay in the shared file: they come back when the account signs
    // in again.
    model::Settings& shared = m_tokens.sharedDefaults();
    const QString server = ServerConfig::serverURLOfAccount(accountId);
    // Share targets carry only their server: they stay while another account of that server stays.
    const bool serverStays = std::any_of(m_config.accounts().begin(), m_config.accounts().end(),
                                         [&](const ServerAccount& account) {
                                             return !leaving.contains(account.id()) &&
                                                    ServerConfig::serverURLOfAccount(account.id()) == server;
                                         });
    if (!serverStays)
        sharecache::removeServer(shared, server, m_clock);
}

void AuthService::clearNavigationState() {
    m_tokens.appDefaults().remove(authkeys::kNavigationRoute);
    if (m_hooks.clearPendingRoutes)
        m_hooks.clearPendingRoutes();
}

void AuthService::startDiskCacheClearing() {
    if (m_hooks.clearDiskCache)
        awaitHook(m_hooks.clearDiskCache);
}

void AuthService::signOut(const QString& accountId) {
    unregisterPushToken(accountId);
    forgetAccountData(accountId, {accountId});
    m_config.removeAccount(accountId);
    if (m_hooks.clearStore)
        m_hooks.clearStore();
    if (m_hooks.clearWindowState)
        m_hooks.clearWindowState();
    startDiskCacheClearing();

    const auto& remaining = m_config.accounts();
    if (!remaining.empty()) {
        // The first remaining account, also when the one signed out was not the active one.
        const QString next = remaining.front().id();
        m_config.setActiveAccount(next);
        setCurrentUser(m_tokens.loadCachedUser(next));
        setIsAuthenticated(true);
        if (m_hooks.reloadWorlds)
            awaitHook(m_hooks.reloadWorlds);
        return;
    }
    setCurrentUser(std::nullopt);
    setIsAuthenticated(false);
    clearNavigationState();
}

void AuthService::signOutAll() {
    std::vector<QString> ids;
    for (const ServerAccount& account : m_config.accounts())
        ids.push_back(account.id());
    const QSet<QString> leaving(ids.begin(), ids.end());
    for (const QString& id : ids) {
        unregisterPushToken(id);
        forgetAccountData(id, leaving);
    }
    for (const QString& id : ids)
        m_config.removeAccount(id);
    setCurrentUser(std::nullopt);
    setIsAuthenticated(false);
    clearNavigationState();
    if (m_hooks.clearStore)
        m_hooks.clearStore();
    if (m_hooks.clearWindowState)
        m_hooks.clearWindowState();
    startDiskCacheClearing();
}

} // namespace tarvik::services
