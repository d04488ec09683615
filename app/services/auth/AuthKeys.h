#pragma once

#include <QLatin1String>
#include <QString>

namespace tarvik::services::authkeys {

// The keychain service of every token item: the access group the share program reads too.
inline constexpr QLatin1String kAccessGroup{"A1B2C3D4E5.com.kestrelon.Tarvik"};

inline constexpr QLatin1String kTokenPrefix{"tarvik_auth_token_"};
inline constexpr QLatin1String kUserPrefix{"tarvik_user_"};
inline constexpr QLatin1String kDraftPrefix{"tarvik_composer_draft_"};

// Application-only settings.
inline constexpr QLatin1String kAccountKeysMigrated{"tarvik_account_id_migrated_v1"};
inline constexpr QLatin1String kLegacyMigrated{"tarvik_multi_server_migrated_v1"};
inline constexpr QLatin1String kHasEverLoggedIn{"hasEverLoggedIn"};
inline constexpr QLatin1String kPushToken{"tarvik_apns_device_token"};
inline constexpr QLatin1String kNavigationRoute{"tarvik_persisted_navigation_route_v1"};

// "tarvik_auth_token_" + serverKey(source): the token item of an account id (or, for a bare server
// address, the per-server item used while a sign-in completes).
QString tokenKey(const QString& source);
// "tarvik_user_" + serverKey(source): the cached user of an account id.
QString userKey(const QString& source);
// "tarvik_composer_draft_" + serverKey(accountId) + "_": the start of every draft key of an account.
QString draftKeyPrefix(const QString& accountId);
// The account url of a server address: empty for the built-in default server, else the address.
QString accountURL(const QString& serverAddress);
// "<account url>|<userId>".
QString accountId(const QString& serverAddress, const QString& userId);

} // namespace tarvik::services::authkeys
