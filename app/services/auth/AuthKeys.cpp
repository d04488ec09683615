/*
 * Builds the names under which tokens, cached users and drafts are stored, and the account ids
 * those names are derived from.
 */
#include "AuthKeys.h"

#include "services/ServerConfig.h"

namespace tarvik::services::authkeys {

QString tokenKey(const QString& source) {
    return kTokenPrefix + ServerConfig::serverKey(source);
}

QString userKey(const QString& source) {
    return kUserPrefix + ServerConfig::serverKey(source);
}

QString draftKeyPrefix(const QString& accountId) {
    return kDraftPrefix + ServerConfig::serverKey(accountId) + QLatin1Char('_');
}

QString accountURL(const QString& serverAddress) {
    return serverAddress == ServerConfig::defaultServerURL() ? QString() : serverAddress;
}

QString accountId(const QString& serverAddress, const QString& userId) {
    // User id "42" on the default server gives "|42"; on another server the address stands before
    // the bar.
    return accountURL(serverAddress) + QLatin1Char('|') + userId;
}

} // namespace tarvik::services::authkeys
