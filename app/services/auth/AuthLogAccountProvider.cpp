/*
 * Answers the logging service from the live authentication service; user and token are looked up
 * at each call, so a sign-in or sign-out shows at the next one.
 */
#include "AuthLogAccountProvider.h"

#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"

namespace tarvik::services {

AuthLogAccountProvider::AuthLogAccountProvider(AuthService& auth)
    : m_auth(&auth) {}

std::optional<QString> AuthLogAccountProvider::currentUserId() const {
    if (!m_auth || !m_auth->currentUser())
        return std::nullopt;
    return m_auth->currentUser()->id;
}

std::optional<QString> AuthLogAccountProvider::token(const LogDestination& destination) const {
    if (!m_auth)
        return std::nullopt;
    TokenStore& tokens = m_auth->tokens();
    // Returns even when the account has no token, so the server lookup below cannot supply another
    // one.
    if (destination.accountId)
        return tokens.readToken(authkeys::tokenKey(*destination.accountId));
    return tokens.tokenForServer(destination.serverURL);
}

} // namespace tarvik::services
