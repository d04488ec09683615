#include "AuthTestFixture.h"

#include "services/auth/AccountCredentials.h"
#include "services/auth/AuthKeys.h"

using namespace tarvik::services;
using namespace tarvik::services::testing;

namespace {

class AccountCredentialsTest : public AuthTest {};

TEST_F(AccountCredentialsTest, NamedAccount) {
    const QString id = idOf("u1");
    EXPECT_FALSE(accountCredentials(tokens, id)) << "no stored token gives nothing";
    secrets.put(authkeys::tokenKey(id), "tok-1");
    tokens.resetMemo(); // the absence read above is remembered until then
    EXPECT_EQ(accountCredentials(tokens, id), (AccountCredentials{serverURL(), q("tok-1")}));
    // An account of the built-in server has the empty address in its id.
    const QString builtIn = QStringLiteral("|u2");
    secrets.put(authkeys::tokenKey(builtIn), "tok-2");
    EXPECT_EQ(accountCredentials(tokens, builtIn),
              (AccountCredentials{ServerConfig::serverURLOfAccount(builtIn), q("tok-2")}));
}

TEST_F(AccountCredentialsTest, ActiveAccountHasNoFallback) {
    shared.setText(ServerConfig::activeServerKey, serverURL());
    secrets.put(authkeys::tokenKey(serverURL()), "server-token");
    // Without an active account id nobody is signed in: nothing, not the token under the server key.
    EXPECT_FALSE(activeAccountCredentials(tokens));

    // An active account whose token is missing gives nothing, even though the server has one.
    tokens.resetMemo();
    shared.setText(ServerConfig::activeAccountKey, idOf("u1"));
    EXPECT_FALSE(activeAccountCredentials(tokens));

    secrets.put(authkeys::tokenKey(idOf("u1")), "account-token");
    tokens.resetMemo();
    EXPECT_EQ(activeAccountCredentials(tokens), (AccountCredentials{serverURL(), q("account-token")}));
}

} // namespace
