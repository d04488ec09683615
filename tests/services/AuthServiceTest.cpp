/*
 * Drives AuthService against the fake server: restoring the sign-in, fetching and changing the
 * user, renewing tokens and deleting the account. The service restores its state when it is
 * created, so tests fill settings and secrets first and call start() afterwards; run() and
 * authErrorOf() then take a task to its result or its error. To begin again with other accounts, a
 * test drops the service and the token memo before the next start(). The tests about timing hold
 * the server's answer at a gate, change the accounts, open the gate and check what was stored.
 */
#include "AuthTestFixture.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "model/async/Launch.h"
#include "services/auth/AuthError.h"

#include <QSignalSpy>

using namespace tarvik::services;
using namespace tarvik::services::testing;
using tarvik::model::User;
using tarvik::testing::Gate;
using tarvik::testing::TokenAuth;

namespace {

class AuthServiceTest : public AuthTest {};

} // namespace

// --- creation --------------------------------------------------------------------------------------

TEST_F(AuthServiceTest, RestoreAtCreation) {
    const QString a = q("https://a.example");
    struct Case {
        const char* name;
        std::vector<ServerAccount> accounts;
        std::optional<QString> active;
        // Full account ids, not user ids. The ids here get a token and those in withUser a cached
        // user, both before the service is created.
        std::vector<QString> withToken;
        std::vector<QString> withUser;
        bool authenticated;
        std::optional<QString> expectActive;
        std::optional<QString> expectUser;
    };
    // The active account is restored with its user when it has both a token and a cached user.
    // Otherwise the first account with a token is taken: with u1 active but just u3 holding a
    // token, u3 becomes active and its cached user current. If no account has a token, the active
    // id stays as it was and nobody is signed in, even with a cached user.
    const Case cases[] = {
        {"fresh installation", {}, std::nullopt, {}, {}, false, std::nullopt, std::nullopt},
        {"active account with token and cached user",
         {accountOn(a, "u1"), accountOn(a, "u2")},
         a + q("|u2"),
         {a + q("|u1"), a + q("|u2")},
         {a + q("|u2")},
         true,
         a + q("|u2"),
         q("u2")},
        {"active account without cached user: the first account with a token, without a user",
         {accountOn(a, "u1"), accountOn(a, "u2")},
         a + q("|u2"),
         {a + q("|u2")},
         {},
         true,
         a + q("|u2"),
         std::nullopt},
        {"active account without token: the first account with one, with its cached user",
         {accountOn(a, "u1"), accountOn(a, "u2"), accountOn(a, "u3")},
         a + q("|u1"),
         {a + q("|u3")},
         {a + q("|u1"), a + q("|u3")},
         true,
         a + q("|u3"),
         q("u3")},
        {"no active account, an account with a token",
         {accountOn({}, "d1")},
         std::nullopt,
         {q("|d1")},
         {},
         true,
         q("|d1"),
         std::nullopt},
        {"accounts but no tokens",
         {accountOn(a, "u1")},
         a + q("|u1"),
         {},
         {a + q("|u1")},
         false,
         a + q("|u1"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the case before left in the settings and the
        // secrets has to be removed by hand.
        for (const QString& key : shared.keys())
            shared.remove(key);
        for (const QString& key : app.keys())
            app.remove(key);
        for (const QString& key : secrets.keys())
            secrets.remove(key);
        // The memo remembers found and missing tokens alike, and would otherwise answer with those
        // of the previous case.
        tokens.resetMemo();
        storeAccounts(c.accounts, c.active);
        for (const QString& id : c.withToken)
            secrets.put(authkeys::tokenKey(id), "tok");
        for (const QString& id : c.withUser)
            tokens.saveCachedUser(user(ServerConfig::userIdOfAccount(id)->toUtf8().constData()), id);

        AuthService& service = start();
        EXPECT_EQ(service.isAuthenticated(), c.authenticated);
        EXPECT_EQ(config->activeAccountId(), c.expectActive);
        EXPECT_EQ(service.currentUser() ? std::optional<QString>(service.currentUser()->id) : std::nullopt,
                  c.expectUser);
        EXPECT_FALSE(service.isLoading());
        // Both migrations are marked as done in each case, including the fresh installation, where
        // there was nothing to carry over.
        EXPECT_EQ(app.flag(authkeys::kLegacyMigrated), true);
        EXPECT_EQ(app.flag(authkeys::kAccountKeysMigrated), true);
        // The service must be gone before the next case clears and refills the settings it works
        // on.
        auth.reset();
    }
}

TEST_F(AuthServiceTest, SettersSignalOnlyChanges) {
    AuthService& service = start();
    QSignalSpy users(&service, &AuthService::currentUserChanged);
    QSignalSpy authenticated(&service, &AuthService::isAuthenticatedChanged);
    // There is no user yet, so setting none changes nothing and must not signal.
    service.setCurrentUser(std::nullopt);
    service.setCurrentUser(user("u1"));
    service.setCurrentUser(user("u1"));
    User renamed = user("u1");
    renamed.name = q("Other");
    service.setCurrentUser(renamed);
    service.setIsAuthenticated(false);
    service.setIsAuthenticated(true);
    service.setIsAuthenticated(true);
    // Of the four calls, the first u1 and the renamed one count. The rename keeps the id, so the
    // whole user is compared and not just the id.
    EXPECT_EQ(users.count(), 2);
    // False is the starting state and the second true repeats the first, which leaves one change.
    EXPECT_EQ(authenticated.count(), 1);
}

// --- current user ----------------------------------------------------------------------------------

TEST_F(AuthServiceTest, FetchMeAnswers) {
    AuthService& service = start();
    struct Case {
        const char* name;
        Response answer;
        std::optional<QString> error; // the description; nothing for success
        bool unauthorized;
    };
    // 401 and 404 both mean an expired session, and the server's own "Unauthorized" is not shown.
    // Other failures show the refusal text if there is one, or else the status. A 200 whose user
    // can't be decoded is a failure too, but not an unauthorized one.
    const Case cases[] = {
        {"401", Response::error(401, q("Unauthorized")), q("Session expired. Please sign in again."), true},
        {"404", Response::empty(404), q("Session expired. Please sign in again."), true},
        {"500 with a refusal", Response::error(500, q("Database down")), q("Database down"), false},
        {"500 that is not JSON", Response::html(500, "<h1>oops</h1>"), q("Server error: 500"), false},
        {"200 without a username", Response::json(boost::json::object{{"id", "u1"}}),
         q("Failed to parse user data"), false},
        {"200", Response::json(userJSON("u1")), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("GET", q("/auth/me"), c.answer);
        server.clearRequests();
        languages.clear();
        // The log goes on filling across the cases, so new errors are counted from here.
        const auto before = log->at(tarvik::model::LogLevel::error).size();
        try {
            const User u = run(service.fetchMe(q("tok-1"), serverURL()));
            // Reached when the fetch succeeded, so it fails a case that should have thrown.
            EXPECT_FALSE(c.error);
            EXPECT_EQ(u.id, q("u1"));
            EXPECT_EQ(u.apiKey, q("secret-api-key")) << "a fetched user keeps its key for this run";
            // The language is reported once for a fetched user and, as the other branch checks,
            // not at all after a failure.
            ASSERT_EQ(languages.size(), 1u);
            EXPECT_EQ(languages[0], q("de"));
        } catch (const AuthError& error) {
            ASSERT_TRUE(c.error);
            EXPECT_EQ(error.errorDescription(), *c.error);
            EXPECT_EQ(error.kind() == AuthError::Kind::unauthorized, c.unauthorized);
            EXPECT_TRUE(languages.empty());
        }
        const auto errors = log->at(tarvik::model::LogLevel::error);
        // The name is a plain character pointer; without the string_view, == would compare
        // addresses and not the text.
        if (std::string_view(c.name) == "200 without a username") {
            ASSERT_EQ(errors.size(), before + 1);
            EXPECT_TRUE(errors.back().message.startsWith(q("Failed to decode user: ")));
            // The answer {"id":"u1"} is 11 bytes long. The length is logged in place of the body.
            EXPECT_TRUE(errors.back().message.endsWith(q(", response data length: 11 bytes")));
            EXPECT_EQ(errors.back().source, q("AuthService"));
        } else {
            EXPECT_EQ(errors.size(), before);
        }
        const auto request = server.waitForRequest("GET", q("/auth/me"));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->header("Authorization"), QByteArray("Bearer tok-1"));
        // The request goes out without the client and time zone headers.
        EXPECT_FALSE(request->hasHeader("X-Tarvik-Client"));
        EXPECT_FALSE(request->hasHeader("X-Tarvik-Timezone"));
    }
}

TEST_F(AuthServiceTest, FetchMeWithoutLanguageClearsItAndDefaultsToTheCurrentServer) {
    // fetchMe() is called without an address below and then takes the current server, so this key
    // has to name the fake one before the service is created.
    shared.setText(ServerConfig::activeServerKey, serverURL());
    AuthService& service = start();
    server.respond("GET", q("/auth/me"),
                   Response::json(boost::json::object{{"id", "u1"}, {"username", "ada"}}));
    run(service.fetchMe(q("tok")));
    ASSERT_EQ(languages.size(), 1u);
    // A user without a language is still reported, as no value; skipping the call would leave an
    // earlier user's language in place.
    EXPECT_EQ(languages[0], std::nullopt);
}

TEST_F(AuthServiceTest, FetchMeRejectsAddressesThatAreNoWebURLs) {
    AuthService& service = start();
    for (const char* base : {"", "not a url", "file:///tmp", "ftp://host"}) {
        SCOPED_TRACE(base);
        const auto error = authErrorOf(service.fetchMe(q("tok"), q(base)));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AuthError::Kind::invalidURL);
    }
}

TEST_F(AuthServiceTest, ResendVerification) {
    shared.setText(ServerConfig::activeServerKey, serverURL());
    AuthService& service = start();
    // The status alone decides here: a 200 counts as success although its body is not JSON.
    server.respond("POST", q("/auth/resend-verification"), Response::html(200, "not json"));

    // Signed out: no token at all, so no Authorization header.
    run(service.resendVerification());
    auto request = server.waitForRequest("POST", q("/auth/resend-verification"));
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->hasHeader("Authorization"));
    EXPECT_EQ(request->header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(request->body.isEmpty());

    // A token left under the server's key is not sent either: there is no account.
    tokens.saveToken(q("left-behind"), authkeys::tokenKey(serverURL()));
    server.clearRequests();
    run(service.resendVerification());
    request = server.waitForRequest("POST", q("/auth/resend-verification"));
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->hasHeader("Authorization"));

    // With the active account's token it is sent; refusals keep their text or get the fallback.
    auth = nullptr;
    // Dropped after the service that works with it. start() then sets both up again from the
    // accounts stored below.
    config = nullptr;
    storeAccounts({accountOn(serverURL(), "u1")}, idOf("u1"));
    storeToken(idOf("u1"), "srv-token");
    tokens.resetMemo();
    AuthService& signedIn = start();
    server.clearRequests();
    // An empty 401 gives this call's own fallback text, not the "Session expired" text that
    // fetchMe() shows for the same status.
    server.respond("POST", q("/auth/resend-verification"), Response::empty(401));
    auto error = authErrorOf(signedIn.resendVerification());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), q("Failed to resend verification email"));
    request = server.waitForRequest("POST", q("/auth/resend-verification"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Authorization"), QByteArray("Bearer srv-token"));

    server.respond("POST", q("/auth/resend-verification"), Response::error(429, q("Slow down")));
    error = authErrorOf(signedIn.resendVerification());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), q("Slow down"));
}

// --- token renewal -------------------------------------------------------------------------------

class AuthRefreshTest : public AuthServiceTest {
  protected:
    // Plays the server's part in a renewal: it decides which tokens are valid, hands out new ones
    // and counts the refreshes.
    TokenAuth tokenAuth{userJSON("u1")};

    void SetUp() override {
        AuthServiceTest::SetUp();
        tokenAuth.install(server);
        storeAccounts({accountOn(serverURL(), "u1")}, idOf("u1"));
        // The account gets a token but no cached user, so a service started on this state is
        // signed in without a current user until a refresh brings one.
        secrets.put(authkeys::tokenKey(idOf("u1")), tokenAuth.validToken());
    }
};

TEST_F(AuthRefreshTest, ANewTokenIsStoredAndSignsIn) {
    AuthService& service = start();
    // Cleared by hand, so that the true checked further down can only come from the refresh.
    service.setIsAuthenticated(false);
    run(service.refreshToken());
    const auto request = server.waitForRequest("POST", q("/auth/refresh"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->bearerToken(), tokenAuth.validToken());
    EXPECT_EQ(request->header("Content-Type"), QByteArray("application/json"));
    EXPECT_FALSE(request->hasHeader("X-Tarvik-Client"));

    const auto token = service.currentToken();
    ASSERT_TRUE(token);
    // validToken() still names the token stored in SetUp(), which the refresh was sent with, so
    // the new token has to differ from it. isValid() then shows that the server accepts the new
    // one.
    EXPECT_NE(token->toUtf8(), tokenAuth.validToken());
    EXPECT_TRUE(tokenAuth.isValid(token->toUtf8()));
    // The new token replaces the old one under the same account key, and the memo behind
    // currentToken() agrees with the secret store.
    EXPECT_EQ(secrets.item(authkeys::tokenKey(idOf("u1"))), token->toUtf8());
    EXPECT_TRUE(service.isAuthenticated());
    ASSERT_TRUE(service.currentUser());
    EXPECT_EQ(service.currentUser()->id, q("u1"));
    const auto cached = tokens.loadCachedUser(idOf("u1"));
    ASSERT_TRUE(cached);
    // The API key is kept out of the cached copy in the settings; a fetched user has it in memory
    // only.
    EXPECT_EQ(cached->apiKey, std::nullopt);
}

TEST_F(AuthRefreshTest, Failures) {
    AuthService& service = start();
    struct Case {
        const char* name;
        // Runs after the valid token has been saved again, so it can take that token away or
        // prepare one failing answer.
        std::function<void()> arrange;
        QString description;
        bool sent;
    };
    // Without a token the call fails before anything is sent. A 401 means an expired session,
    // other statuses show the refusal text, and with no such text the status code is named.
    const Case cases[] = {
        {"no stored token", [&] { tokens.deleteToken(authkeys::tokenKey(idOf("u1"))); },
         q("Session expired. Please sign in again."), false},
        {"401", [&] { tokenAuth.failNextRefresh(Response::empty(401)); },
         q("Session expired. Please sign in again."), true},
        {"refusal text", [&] { tokenAuth.failNextRefresh(Response::error(503, q("Maintenance"))); },
         q("Maintenance"), true},
        {"no refusal text", [&] { tokenAuth.failNextRefresh(Response::html(502, "<p>gateway</p>")); },
         q("Status code: 502"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens.saveToken(QString::fromUtf8(tokenAuth.validToken()), authkeys::tokenKey(idOf("u1")));
        server.clearRequests();
        c.arrange();
        // Read after arrange(), not before: in the first case the token is already deleted, and
        // the check is then that it stays absent.
        const auto before = secrets.item(authkeys::tokenKey(idOf("u1")));
        const auto error = authErrorOf(service.refreshToken());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorDescription(), c.description);
        EXPECT_EQ(server.requestsTo("POST", q("/auth/refresh")).size(), c.sent ? 1 : 0);
        EXPECT_EQ(secrets.item(authkeys::tokenKey(idOf("u1"))), before)
            << "a failed refresh keeps the old token";
    }

    // With its account removed there is nobody to renew for, which is reported like an expired
    // session.
    config->removeAccount(idOf("u1"));
    const auto error = authErrorOf(service.refreshToken());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
}

TEST_F(AuthRefreshTest, ConcurrentRefreshesShareOneRequest) {
    AuthService& service = start();
    auto gate = server.gate();
    // The handler waits at the gate, so the first request stays unanswered while the second call
    // is made.
    server.route("POST", q("/auth/refresh"), [this, gate](const Request& r) {
        gate->wait();
        return tokenAuth.handleRefresh(r);
    });
    // A task starts running when it is created, not when run() waits for it. Both refreshes are
    // therefore under way before the gate opens, and the second has to join the first.
    auto first = service.refreshToken();
    auto second = service.refreshToken();
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    run(std::move(first));
    run(std::move(second));
    EXPECT_EQ(tokenAuth.refreshCount(), 1);
    EXPECT_EQ(server.requestsTo("POST", q("/auth/refresh")).size(), 1);

    // A failed refresh reaches every waiter, and the next call starts a new request.
    auto gate2 = server.gate();
    server.route("POST", q("/auth/refresh"), [gate2](const Request&) {
        gate2->wait();
        return Response::error(500, q("down"));
    });
    auto a = service.refreshToken();
    // renewSignIn() joins the same request but reports the failure differently: refreshToken()
    // throws the error, this one returns false.
    auto b = service.renewSignIn();
    ASSERT_TRUE(gate2->waitForWaiters(1));
    gate2->open();
    const auto error = authErrorOf(std::move(a));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), q("down"));
    EXPECT_FALSE(run(std::move(b)));
    // One request from the first half and one from here: the finished refresh was not reused, and
    // the two new callers shared theirs.
    EXPECT_EQ(server.requestsTo("POST", q("/auth/refresh")).size(), 2);
}

TEST_F(AuthRefreshTest, AnAnswerForAnAccountThatLeftMeanwhileIsDropped) {
    // With a user and a token of its own, u2 can take over when u1 is signed out.
    tokens.saveCachedUser(user("u2"), idOf("u2"));
    // Each case changes the accounts while the refresh of u1 waits for its answer.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool fails;
        bool tokenKept;
        const char* currentUser; // nullptr: no current user
    };
    // A refresh whose account was signed out fails and stores nothing. Merely choosing u2 keeps
    // u1's account, so its new token and user are stored, but u2 must stay the current user.
    const Case cases[] = {
        {"signed out", [&] { auth->signOut(idOf("u1")); }, true, false, "u2"},
        {"another account chosen",
         [&] {
             // Switching takes two steps here: the active id in the configuration, then the
             // matching user in the service.
             config->setActiveAccount(idOf("u2"));
             auth->setCurrentUser(tokens.loadCachedUser(idOf("u2")));
         },
         false, true, "u2"},
        {"every account signed out", [&] { auth->signOutAll(); }, true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeAccounts({accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2")}, idOf("u1"));
        auth = nullptr;
        config = nullptr;
        // Written again for each case, because signing out deletes the token.
        storeToken(idOf("u1"), tokenAuth.validToken().constData());
        storeToken(idOf("u2"), "tok-u2");
        tokens.resetMemo();
        AuthService& fresh = start();
        auto gate = server.gate();
        server.route("POST", q("/auth/refresh"), [this, gate](const Request& r) {
            gate->wait();
            return tokenAuth.handleRefresh(r);
        });
        auto refresh = fresh.refreshToken();
        // The accounts may change only once the request has reached the server; earlier, the
        // refresh might not have been sent at all.
        ASSERT_TRUE(gate->waitForWaiters(1));
        c.meanwhile();
        gate->open();
        const auto error = authErrorOf(std::move(refresh));
        EXPECT_EQ(error.has_value(), c.fails);
        if (error) {
            EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
        }
        EXPECT_EQ(secrets.contains(authkeys::tokenKey(idOf("u1"))), c.tokenKept);
        // No user was cached for u1 at the start, so in the second case this key was written by
        // the refresh itself.
        EXPECT_EQ(app.contains(authkeys::userKey(idOf("u1"))), c.tokenKept);
        if (c.currentUser) {
            ASSERT_TRUE(fresh.currentUser());
            EXPECT_EQ(fresh.currentUser()->id, q(c.currentUser));
            EXPECT_TRUE(fresh.isAuthenticated());
        } else {
            EXPECT_FALSE(fresh.currentUser());
            EXPECT_FALSE(fresh.isAuthenticated());
        }
    }
}

TEST_F(AuthRefreshTest, RefreshesWaitingWhenTheServiceGoesEndWithoutTouchingIt) {
    start();
    auto gate = server.gate();
    server.route("POST", q("/auth/refresh"), [this, gate](const Request& r) {
        gate->wait();
        return tokenAuth.handleRefresh(r);
    });
    const auto before = secrets.item(authkeys::tokenKey(idOf("u1")));
    // The coroutines below write to these through references, so the test must not return before
    // both have finished.
    std::optional<AuthError> errors[2];
    bool done[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        // The lambda captures nothing and gets all it needs as parameters. Captures would be gone
        // with the temporary lambda at the end of this statement, while the coroutine runs on;
        // parameters live in its own frame.
        tarvik::model::launch(nullptr,
                              [](QCoro::Task<void> refresh, std::optional<AuthError>& error,
                                 bool& finished) -> QCoro::Task<void> {
                                  try {
                                      co_await refresh;
                                  } catch (const AuthError& e) {
                                      error = e;
                                  }
                                  finished = true;
                              }(auth->refreshToken(), errors[i], done[i]));
    }
    ASSERT_TRUE(gate->waitForWaiters(1));
    auth.reset(); // the refresh is still out
    // The answer now arrives with no service left to take it, and both waiting callers still have
    // to be told.
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done[0] && done[1]; }));
    for (const auto& error : errors) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
    }
    EXPECT_EQ(secrets.item(authkeys::tokenKey(idOf("u1"))), before) << "nothing is stored for a gone service";
    // Both coroutines have run to their end; none is left suspended.
    EXPECT_EQ(tarvik::model::runningLaunches(), 0u);
}

TEST_F(AuthRefreshTest, TheAPIClientRetriesWithTheRenewedToken) {
    AuthService& service = start();
    tarvik::api::APIService api(service); // a client of its own, with the service as environment
    server.route("GET", q("/api/things"), tokenAuth.protect([](const Request&) {
        return Response::json(boost::json::object{{"ok", true}});
    }));
    // The stored token becomes invalid on the server while the service still believes in it, so
    // the first call is refused and the client has to renew.
    tokenAuth.expireAll();
    const auto reply = run(api.perform(api.makeRequest(server.url(q("/api/things")))));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(tokenAuth.refreshCount(), 1);
    const auto calls = server.requestsTo("GET", q("/api/things"));
    // The refused call and its repetition. The second carries the renewed token, and the caller
    // sees just the final 200.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].bearerToken(), service.currentToken()->toUtf8());
}

// --- profile ---------------------------------------------------------------------------------------

class AuthProfileTest : public AuthServiceTest {
  protected:
    void SetUp() override {
        AuthServiceTest::SetUp();
        storeAccounts({accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2")}, idOf("u1"));
        secrets.put(authkeys::tokenKey(idOf("u1")), "tok-1");
        secrets.put(authkeys::tokenKey(idOf("u2")), "tok-2");
        // Cached users let the service start with u1 as its current user, without a request.
        tokens.saveCachedUser(user("u1"), idOf("u1"));
        tokens.saveCachedUser(user("u2", "old-handle"), idOf("u2"));
        // "/auth/me" answers the user of the token; PATCH changes it.
        server.route("GET", q("/auth/me"), [this](const Request& r) {
            std::lock_guard lock(mutex);
            const QByteArray token = r.bearerToken().value_or(QByteArray());
            if (!users.contains(token))
                return Response::error(401, q("Unauthorized"));
            return Response::json(users.value(token));
        });
        server.route("PATCH", q("/auth/me"), [this](const Request& r) {
            std::lock_guard lock(mutex);
            const QByteArray token = r.bearerToken().value_or(QByteArray());
            if (!users.contains(token))
                return Response::error(401, q("Unauthorized"));
            // The members of the request body are laid over the stored user, so keys that were not
            // sent keep their values.
            boost::json::object u = users.value(token).as_object();
            const boost::json::value body = r.json();
            for (const auto& member : body.as_object())
                u[member.key()] = member.value();
            // Empty rules are removed, so the next fetch shows a user without rules and not one
            // with an empty text.
            if (u.contains("rules") && u["rules"].as_string().empty())
                u.erase("rules");
            users.insert(token, u);
            // The answer carries no user, so the new values can only come from fetching "/auth/me"
            // afterwards.
            return Response::json(boost::json::object{{"ignored", true}});
        });
        users.insert("tok-1", userJSON("u1"));
        users.insert("tok-2", userJSON("u2", "old-handle"));
    }

    // Guards `users`, which the route handlers use on the server's side while the test runs on its
    // own thread.
    std::mutex mutex;
    // Keyed by bearer token, so an answer for the wrong user reveals that the wrong token was
    // sent.
    QHash<QByteArray, boost::json::value> users;
};

TEST_F(AuthProfileTest, ChangingAnotherAccountLeavesTheCurrentUser) {
    AuthService& service = start();
    ASSERT_EQ(service.currentUser()->id, q("u1"));
    QSignalSpy changes(&service, &AuthService::currentUserChanged);
    // The active account is u1. The call has to work with u2's token and u2's cache, and the
    // result is the name the server reports after the change.
    EXPECT_EQ(run(service.updateUsername(q("new-handle"), idOf("u2"))), q("new-handle"));

    const auto patch = server.waitForRequest("PATCH", q("/auth/me"));
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->bearerToken(), QByteArray("tok-2"));
    EXPECT_EQ(patch->body, QByteArray(R"({"username":"new-handle"})"));
    EXPECT_EQ(patch->header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(tokens.loadCachedUser(idOf("u2"))->username, q("new-handle"));
    // The cached user of u2 has changed, but the current user is u1, so nothing is signalled.
    EXPECT_EQ(changes.count(), 0);

    // The active account's change reaches the observable user.
    EXPECT_EQ(run(service.updateRules(q("Be brief."), idOf("u1"))), q("Be brief."));
    EXPECT_EQ(service.currentUser()->rules, q("Be brief."));
    EXPECT_EQ(changes.count(), 1);

    // Empty rules are sent as the empty text; the result is what the server then reports.
    EXPECT_EQ(run(service.updateRules(QString(), idOf("u1"))), std::nullopt);
    EXPECT_EQ(server.requestsTo("PATCH", q("/auth/me")).last().body, QByteArray(R"({"rules":""})"));
}

TEST_F(AuthProfileTest, FailuresWriteNothingLocally) {
    AuthService& service = start();
    const auto cachedBefore = app.data(authkeys::userKey(idOf("u2")));

    // There is no account u9 and so no token for it; the call fails before a request is made.
    auto error = authErrorOf(service.updateUsername(q("x"), idOf("u9")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
    EXPECT_TRUE(server.requestsTo("PATCH", q("/auth/me")).isEmpty());

    server.respond("PATCH", q("/auth/me"), Response::error(409, q("Handle taken")));
    error = authErrorOf(service.updateUsername(q("x"), idOf("u2")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), q("Handle taken"));

    server.respond("PATCH", q("/auth/me"), Response::empty(422));
    error = authErrorOf(service.updateUsername(q("x"), idOf("u2")));
    ASSERT_TRUE(error);
    // Without a refusal text the message is made from the status, here with another wording than
    // for a failed refresh.
    EXPECT_EQ(error->errorDescription(), q("Server error: 422"));

    // Accepted by the server, but the fetch afterwards fails: the cache keeps the old user.
    server.respond("PATCH", q("/auth/me"), Response::empty(200));
    server.respond("GET", q("/auth/me"), Response::empty(404));
    error = authErrorOf(service.updateUsername(q("x"), idOf("u2")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
    EXPECT_EQ(app.data(authkeys::userKey(idOf("u2"))), cachedBefore);
}

TEST_F(AuthProfileTest, AUserFetchedAfterSignOutIsNotWrittenBack) {
    struct Case {
        const char* name;
        const char* account; // the account signed out while "/auth/me" is answered
        std::function<QCoro::Task<void>(AuthService&)> call;
    };
    // Waits for the task and swallows its error. Whether the call fails after the sign-out is left
    // open, since the cases are about what ends up stored.
    const auto ignore = [](auto task) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception&) {
        }
    };
    const Case cases[] = {
        {"fetch of an account", "u2",
         [&](AuthService& s) { return ignore(s.fetchUserForAccount(idOf("u2"))); }},
        {"profile change", "u2",
         [&](AuthService& s) { return ignore(s.updateUsername(q("new"), idOf("u2"))); }},
        {"resumed session", "u1", [&](AuthService& s) { return ignore(s.resumeSession()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before signed one of the accounts out, so accounts and tokens are set up anew.
        storeAccounts({accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2")}, idOf("u1"));
        auth = nullptr;
        config = nullptr;
        storeToken(idOf("u1"), "tok-1");
        storeToken(idOf("u2"), "tok-2");
        tokens.resetMemo();
        AuthService& service = start();
        auto gate = server.gate();
        server.route("GET", q("/auth/me"), [this, gate](const Request& r) {
            // The wait comes before the lock; a handler waiting at the gate must not keep the
            // mutex.
            gate->wait();
            std::lock_guard lock(mutex);
            return Response::json(users.value(r.bearerToken().value_or(QByteArray())));
        });
        bool done = false;
        // Both the task and the flag are passed as parameters, so the coroutine doesn't depend on
        // the lambda. The flag tells when the call is over.
        auto task = [](QCoro::Task<void> t, bool& flag) -> QCoro::Task<void> {
            co_await std::move(t);
            flag = true;
        }(c.call(service), done);
        // The sign-out must fall between request and answer, so the request has to be at the
        // server first.
        ASSERT_TRUE(gate->waitForWaiters(1));
        service.signOut(idOf(c.account));
        // The sign-out itself removes the cached user, so finding one after the gate opens would
        // mean that the late answer wrote it back.
        ASSERT_FALSE(app.contains(authkeys::userKey(idOf(c.account))));
        gate->open();
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done; }));
        EXPECT_FALSE(app.contains(authkeys::userKey(idOf(c.account))));
        // The late answer must not bring the account back into the list either.
        EXPECT_FALSE(config->account(idOf(c.account)));
    }
}

TEST_F(AuthProfileTest, FetchUserForAccountUsesThatAccountsToken) {
    AuthService& service = start();
    const User u = run(service.fetchUserForAccount(idOf("u2")));
    EXPECT_EQ(u.username, q("old-handle"));
    EXPECT_EQ(server.waitForRequest("GET", q("/auth/me"))->bearerToken(), QByteArray("tok-2"));
    // Fetching the user of another account leaves the current one alone.
    EXPECT_EQ(service.currentUser()->id, q("u1"));
}

TEST_F(AuthProfileTest, DeletingTheAccount) {
    AuthService& service = start();
    // 202 is a success status but does not count as deleted: the call fails and both accounts
    // stay.
    server.respond("DELETE", q("/auth/me"), Response::empty(202));
    auto error = authErrorOf(service.deleteAccount());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), q("Failed to delete account (status 202)"));
    EXPECT_EQ(config->accounts().size(), 2u);

    server.respond("DELETE", q("/auth/me"), Response::empty(204));
    run(service.deleteAccount());
    EXPECT_EQ(server.requestsTo("DELETE", q("/auth/me")).last().bearerToken(), QByteArray("tok-1"));
    // Once u1 is deleted on the server it is removed locally as well, and u2, which has a token,
    // takes over. The next deletion therefore concerns u2.
    EXPECT_EQ(config->activeAccountId(), idOf("u2"));
    EXPECT_TRUE(service.isAuthenticated());

    // A 200 with a body is accepted just like the 204 above.
    server.respond("DELETE", q("/auth/me"), Response::json(boost::json::object{}));
    run(service.deleteAccount());
    EXPECT_TRUE(config->accounts().empty());
    EXPECT_FALSE(service.isAuthenticated());
    EXPECT_EQ(service.currentUser(), std::nullopt);

    // No account is left, so there is no token to delete with.
    error = authErrorOf(service.deleteAccount());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
}
