// Reading and changing the user record of any signed-in account, and deleting the active account.

#include "AuthService.h"
#include "model/coding/CodingJSON.h"

#include "model/coding/Coding.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

namespace tarvik::services {

// An absent token is not an error here; the callers turn it into unauthorized before they send
// anything.
std::optional<QString> AuthService::accountToken(const QString& accountId) const {
    return m_tokens.readToken(authkeys::tokenKey(accountId));
}

// Last step of both fetchUserForAccount and patchMe. It runs after their waits, so the account is
// looked up again here.
model::User AuthService::adoptFetchedUser(const model::User& user, const QString& accountId) {
    // The account may have been signed out while the fetch ran: nothing of it is written back.
    if (!m_config.account(accountId))
        throw AuthError::unauthorized();
    m_tokens.saveCachedUser(user, accountId);
    // The cache is kept per account, but the current user follows the active one: refreshing
    // account B while A is active updates B's cache and leaves A as the current user.
    if (m_config.activeAccountId() == accountId)
        setCurrentUser(user);
    return user;
}

// The id is taken by value because it is needed again after the wait, when a caller's string may
// be gone.
QCoro::Task<model::User> AuthService::fetchUserForAccount(QString accountId) {
    const auto token = accountToken(accountId);
    if (!token)
        throw AuthError::unauthorized();
    const model::User user = co_await fetchMe(*token, ServerConfig::serverURLOfAccount(accountId));
    co_return adoptFetchedUser(user, accountId);
}

// Sends only the given fields, then fetches the user again with the same token and server.
QCoro::Task<model::User> AuthService::patchMe(boost::json::object fields, QString accountId) {
    const auto token = accountToken(accountId);
    if (!token)
        throw AuthError::unauthorized();
    const QString server = ServerConfig::serverURLOfAccount(accountId);
    api::APIRequest request =
        makeRequest(requestURL(server, QStringLiteral("/auth/me")), QByteArrayLiteral("PATCH"), token, true);
    request.body = model::plainJSONEncoder().encode(boost::json::value(std::move(fields)));

    const api::HTTPReply reply = co_await send(std::move(request));
    // Exactly 200 counts as success; even a 204 is reported as an error, with the server's own
    // refusal text when the body yields one.
    if (reply.status != 200)
        throw AuthError::serverError(
            refusalText(reply.body).value_or(QStringLiteral("Server error: %1").arg(reply.status)));
    // The answer's body is not read: the server's view of the user comes from a fresh fetch.
    const model::User user = co_await fetchMe(*token, server);
    co_return adoptFetchedUser(user, accountId);
}

QCoro::Task<std::optional<QString>> AuthService::updateRules(QString rules, QString accountId) {
    boost::json::object fields;
    fields["rules"] = rules.toStdString();
    const model::User user = co_await patchMe(std::move(fields), std::move(accountId));
    // This value comes from the fresh fetch, so it can differ from the text passed in if the
    // server changed it.
    co_return user.rules;
}

QCoro::Task<QString> AuthService::updateUsername(QString handle, QString accountId) {
    boost::json::object fields;
    fields["username"] = handle.toStdString();
    const model::User user = co_await patchMe(std::move(fields), std::move(accountId));
    co_return user.username;
}

QCoro::Task<void> AuthService::deleteAccount() {
    const auto active = m_config.activeAccountId();
    if (!active)
        throw AuthError::unauthorized();
    // The id is copied before the wait, so switching accounts during the request does not redirect
    // the sign-out below to another account.
    const QString accountId = *active;
    const auto token = accountToken(accountId);
    if (!token)
        throw AuthError::unauthorized();
    const QUrl url = requestURL(ServerConfig::serverURLOfAccount(accountId), QStringLiteral("/auth/me"));
    const api::HTTPReply reply = co_await send(makeRequest(url, QByteArrayLiteral("DELETE"), token, true));
    if (reply.status == 200 || reply.status == 204) {
        // Local data goes only after the server has confirmed; with another status the account
        // stays signed in and the call throws.
        signOut(accountId);
        co_return;
    }
    throw AuthError::serverError(
        refusalText(reply.body)
            .value_or(QStringLiteral("Failed to delete account (status %1)").arg(reply.status)));
}

} // namespace tarvik::services
