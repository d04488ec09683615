#pragma once

#include "HttpMessage.h"
#include "WaitUntil.h"

#include <QByteArray>
#include <QSet>

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace tarvik::testing {

class FakeServer;

// Bearer tokens as the workspace server hands them out. install() adds "POST /auth/refresh", which
// takes the account's stored token in "Authorization: Bearer ..." (expired ones included: that is
// what a client holds when a call was refused) and answers 200 {"token": <new>, "user": <user>}; a
// revoked or unknown token gets 401. The refreshed token stops working. Safe from any thread; the
// routes keep the token state alive, so the helper may go before the server.
class TokenAuth {
  public:
    explicit TokenAuth(boost::json::value user = {});

    // Adds the refresh route to `server`.
    void install(FakeServer& server);

    // A new token that protected routes accept.
    QByteArray issue();
    // A new token of another account than the default one: its refreshes stay that account's and
    // answer with `user` (the latest given for the account).
    QByteArray issue(const QString& account, boost::json::value user);
    // The account a token was issued for; empty for the default account and unknown tokens.
    QString accountOf(const QByteArray& token) const;
    QString accountOf(const Request& request) const;
    // The user of the account a request's token was issued for (user() for the default account).
    boost::json::value userOf(const Request& request) const;
    // Every token of the account is refused from now on, its refreshes included.
    void revokeAccount(const QString& account);
    // A token issued at construction, ready for a test to use.
    QByteArray validToken() const;
    // Protected routes refuse the token with 401 from now on; it can still be refreshed.
    void expire(const QByteArray& token);
    void expireAll();
    // The token is refused everywhere, the refresh route included.
    void revoke(const QByteArray& token);
    bool isValid(const QByteArray& token) const;

    // Answer the next refresh with this instead of a new token (a 500, a 401, ...).
    void failNextRefresh(Response response);
    int refreshCount() const;
    bool waitForRefreshes(int count, std::chrono::milliseconds timeout = kDefaultWait) const;

    void setUser(boost::json::value user);
    boost::json::value user() const;

    // The request carries a valid token.
    bool accepts(const Request& request) const;
    // 401 {"error": "Unauthorized"} when the request carries no valid token, otherwise `handler`.
    std::function<Response(const Request&)> protect(std::function<Response(const Request&)> handler) const;

    // The refresh route's handler, for servers that install routes themselves.
    Response handleRefresh(const Request& request);

  private:
    struct State;
    std::shared_ptr<State> d; // shared with the installed routes, which may outlive this object
};

} // namespace tarvik::testing
