/*
 * Pairs a stored token with the server it belongs to, for a given account or the active one,
 * working from the settings and not from a ServerConfig instance.
 */
#include "AccountCredentials.h"

#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

namespace tarvik::services {

std::optional<AccountCredentials> accountCredentials(TokenStore& tokens, const QString& accountId) {
    auto token = tokens.readToken(authkeys::tokenKey(accountId));
    if (!token)
        return std::nullopt;
    return AccountCredentials{ServerConfig::serverURLOfAccount(accountId), std::move(*token)};
}

std::optional<AccountCredentials> activeAccountCredentials(TokenStore& tokens) {
    // A present account id decides alone: without a token under it the result is nothing, and
    // currentToken is not tried.
    if (const auto active = tokens.sharedDefaults().text(ServerConfig::activeAccountKey))
        return accountCredentials(tokens, *active);
    auto token = tokens.currentToken();
    if (!token)
        return std::nullopt;
    return AccountCredentials{ServerConfig::currentServerURL(tokens.sharedDefaults()), std::move(*token)};
}

} // namespace tarvik::services
