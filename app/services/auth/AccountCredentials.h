#pragma once

#include <QString>

#include <optional>

namespace tarvik::services {

class TokenStore;

// The server address and bearer token of one signed-in account, for the calls that read the worlds
// and arrivals of any account while another one is active.
struct AccountCredentials {
    QString serverBaseURL;
    QString token;

    friend bool operator==(const AccountCredentials&, const AccountCredentials&) = default;
};

// The account's server address with the token stored for it; nothing when no token is stored.
// Any thread: reads the token store afresh.
std::optional<AccountCredentials> accountCredentials(TokenStore& tokens, const QString& accountId);

// The active account's credentials. With an active account id in the shared settings, that account's
// (nothing when it has no token: there is no fallback); without one, the current server address with
// the current token. Any thread.
std::optional<AccountCredentials> activeAccountCredentials(TokenStore& tokens);

} // namespace tarvik::services
