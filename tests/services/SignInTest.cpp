/*
 * Drives the sign-in service against a local test server and checks what each way in leaves
 * behind: accounts, tokens, cached user, flags and log lines. The fixtures build on each other:
 * SignInTest covers the e-mail and provider routes, CallbackTest adds a running service that takes
 * links, and StartupCheckTest stores two accounts before the service starts. A typical test sets
 * the server's answer, runs one call to its end, then compares the stored state. Since accounts,
 * secrets and settings are shared within a test, table loops sign out, clear records or order
 * their rows so that one row can't satisfy the checks of the next.
 */
#include "AuthTestFixture.h"

#include "api/APIError.h"
#include "services/auth/AuthError.h"
#include "support/TokenAuth.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSignalSpy>

#include <boost/json.hpp>

using namespace tarvik::services;
using namespace tarvik::services::testing;
using tarvik::testing::TokenAuth;

namespace {

class SignInTest : public AuthTest {
  protected:
    void SetUp() override {
        AuthTest::SetUp();
        shared.setText(ServerConfig::serverURLKey, serverURL()); // requests without a server go here
    }

    // Parses the newest matching request. With no such request it returns an empty object, so a
    // comparison with the expected body fails instead of reading the last element of an empty
    // list.
    boost::json::object lastBody(const char* method, const char* path) {
        const auto requests = server.requestsTo(method, q(path));
        if (requests.isEmpty())
            return {};
        return boost::json::parse(requests.last().body.toStdString()).as_object();
    }

    // The status is a parameter because the routes differ in which success code they accept, while
    // the body stays the same.
    static Response answer(int status, const char* token, boost::json::value user) {
        return Response::json(status, boost::json::object{{"token", token}, {"user", std::move(user)}});
    }

    // Nothing of a signed-in state was written.
    void expectSignedOut() {
        EXPECT_FALSE(auth->isAuthenticated());
        EXPECT_FALSE(auth->isLoading());
        EXPECT_FALSE(auth->currentUser());
        EXPECT_TRUE(config->accounts().empty());
        // A flag that was never written counts as false here.
        EXPECT_FALSE(app.flag(authkeys::kHasEverLoggedIn).value_or(false));
    }
};

} // namespace

// --- e-mail sign-in and registration -------------------------------------------------------------

TEST_F(SignInTest, StatusesDecideSuccessPerRoute) {
    start();
    struct Case {
        const char* name;
        const char* path;
        int status;
        Response response;
        std::optional<QString> error; // absent: signed in
    };
    const Case cases[] = {
        {"register 201", "/auth/register", 201, answer(201, "t", userJSON("u1")), std::nullopt},
        {"register 200 is a refusal", "/auth/register", 200, answer(200, "t", userJSON("u1")),
         q("Status code: 200")},
        {"register refusal text", "/auth/register", 409, Response::error(409, q("Email taken")),
         q("Email taken")},
        {"login 200", "/auth/login", 200, answer(200, "t", userJSON("u1")), std::nullopt},
        {"login 201 is a refusal", "/auth/login", 201, answer(201, "t", userJSON("u1")),
         q("Status code: 201")},
        {"login refusal text", "/auth/login", 401, Response::error(401, q("Invalid email or password")),
         q("Invalid email or password")},
        {"login refusal without text", "/auth/login", 500, Response::html(500, "<p>oops</p>"),
         q("Status code: 500")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("POST", q(c.path), c.response);
        // The path picks the call under test, so one table can cover both routes and show that 201
        // and 200 swap their meaning between them.
        const bool registering = QByteArray(c.path) == "/auth/register";
        auto task = registering
                        ? auth->registerAccount(q("ada@mail.example"), q("pw"), std::nullopt, serverURL())
                        : auth->login(q("ada@mail.example"), q("pw"), serverURL());
        const auto error = authErrorOf(std::move(task));
        EXPECT_FALSE(auth->isLoading());
        if (c.error) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->errorDescription(), *c.error);
            EXPECT_TRUE(config->accounts().empty());
            EXPECT_FALSE(auth->isAuthenticated());
        } else {
            EXPECT_FALSE(error);
            EXPECT_TRUE(auth->isAuthenticated());
            // Refusal rows expect no accounts at all. Without this sign-out, "register 200 is a
            // refusal" would still find the account left by "register 201".
            auth->signOutAll();
        }
        // Both routes are requested by several rows, so the last request is the one of this row.
        // The header checks apply to refusals as well as to successes.
        const auto request = server.requestsTo("POST", q(c.path)).last();
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
}

TEST_F(SignInTest, ASuccessfulLoginStoresTheAccountAndSignsIn) {
    start();
    server.respond("POST", q("/auth/login"), answer(200, "tok-1", userJSON("u1")));
    // The spy counts only signals sent after it is made, so it has to exist before the login
    // starts.
    QSignalSpy loading(auth.get(), &AuthService::isLoadingChanged);
    run(auth->login(q("ada@mail.example"), q("secret pw")));

    EXPECT_EQ(lastBody("POST", "/auth/login"),
              (boost::json::object{{"email", "ada@mail.example"}, {"password", "secret pw"}}));
    EXPECT_EQ(loading.count(), 2); // on, then off
    const QString id = idOf("u1");
    ASSERT_EQ(config->accounts().size(), 1u);
    const ServerAccount& account = config->accounts().front();
    EXPECT_EQ(account.url, serverURL());
    EXPECT_EQ(account.userName, q("Ada"));
    EXPECT_EQ(account.userEmail, q("ada@mail.example"));
    EXPECT_EQ(account.label, std::nullopt);
    EXPECT_EQ(config->activeAccountId(), id);
    EXPECT_EQ(config->activeServerURL(), serverURL());
    // The token is filed under the account's id, not under the server's address, so two accounts
    // on one server don't share a token.
    EXPECT_EQ(secrets.item(authkeys::tokenKey(id)), QByteArray("tok-1"));
    ASSERT_TRUE(tokens.loadCachedUser(id));
    EXPECT_EQ(tokens.loadCachedUser(id)->apiKey, std::nullopt);
    EXPECT_TRUE(app.flag(authkeys::kHasEverLoggedIn).value_or(false));
    EXPECT_TRUE(auth->isAuthenticated());
    ASSERT_TRUE(auth->currentUser());
    EXPECT_EQ(auth->currentUser()->id, q("u1"));

    // The same account again replaces its record and its token.
    server.respond("POST", q("/auth/login"), answer(200, "tok-2", userJSON("u1", "ada2")));
    run(auth->login(q("ada@mail.example"), q("secret pw")));
    EXPECT_EQ(config->accounts().size(), 1u);
    EXPECT_EQ(secrets.item(authkeys::tokenKey(id)), QByteArray("tok-2"));

    // Checked after both logins, so the prefix "tok-" covers the first token as well as its
    // replacement.
    for (const QString& message : log->messages()) {
        EXPECT_FALSE(message.contains(q("secret pw"))) << message.toStdString();
        EXPECT_FALSE(message.contains(q("tok-"))) << message.toStdString();
    }
}

TEST_F(SignInTest, TheNameIsSentOnlyWhenGiven) {
    start();
    // The answer is a refusal throughout, so no row signs in and only the name differs between the
    // requests.
    server.respond("POST", q("/auth/register"), Response::error(409, q("taken")));
    struct Case {
        std::optional<QString> name;
        // Absent means the key must be missing from the body. Only an empty name is dropped and
        // nothing is trimmed: "" sends no key, while two spaces are sent as two spaces.
        std::optional<std::string> sent;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {q(""), std::nullopt}, {q("  "), "  "}, {q("Ada"), "Ada"}};
    for (const auto& c : cases) {
        authErrorOf(auth->registerAccount(q("a@b.example"), q("pw"), c.name));
        const auto body = lastBody("POST", "/auth/register");
        if (c.sent)
            EXPECT_EQ(body.at("name").as_string(), *c.sent);
        else
            EXPECT_FALSE(body.contains("name"));
    }
}

// Starts signed in as u0 and lets the token of u1 fail to be stored. The server has accepted the
// login by then, so this shows that its answer alone changes neither the active account nor the
// current user.
TEST_F(SignInTest, AFailedKeychainWriteKeepsThePreviousSignIn) {
    storeAccounts({accountOn(serverURL(), "u0")}, idOf("u0"));
    storeToken(idOf("u0"), "old");
    tokens.saveCachedUser(user("u0"), idOf("u0"));
    start();
    server.respond("POST", q("/auth/login"), answer(200, "tok-1", userJSON("u1")));
    // Armed after the setup has stored its own token, so the write that fails is the one made by
    // the login.
    secrets.failNextWrite();
    const auto error = authErrorOf(auth->login(q("ada@mail.example"), q("pw")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::keychainError);
    EXPECT_FALSE(auth->isLoading());
    EXPECT_EQ(config->activeAccountId(), idOf("u0"));
    EXPECT_EQ(config->accounts().size(), 1u);
    EXPECT_EQ(auth->currentUser()->id, q("u0"));
    // The new user must not be cached either, or a failed sign-in would leave half an account
    // behind.
    EXPECT_FALSE(tokens.loadCachedUser(idOf("u1")));
}

// The first sign-in on a desktop may have to create or unlock the keyring: the sign-in waits for
// the person's answer to its prompt, then goes on or says in one line that nothing was kept.
TEST_F(SignInTest, ASignInWaitsForTheKeyringsPrompt) {
    struct Case {
        const char* name;
        SecretWrite::Status answer;
        std::optional<AuthError::Kind> error; // absent: signed in
    };
    // The failures first: each leaves nobody signed in for the next case.
    const Case cases[] = {
        {"turned down", SecretWrite::Status::refused, AuthError::Kind::keychainRefused},
        {"no keyring made", SecretWrite::Status::notCreated, AuthError::Kind::keychainNotCreated},
        {"broken", SecretWrite::Status::failed, AuthError::Kind::keychainError},
        {"unlocked", SecretWrite::Status::stored, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server.respond("POST", q("/auth/login"), answer(200, "tok-1", userJSON("u1")));
        // From here a secret write stays open until answerPrompt() settles it, which lets the test
        // look at the state in between.
        secrets.holdAnsweredWrites();

        // The outer optional tells whether the attempt has ended, the inner one how. It is empty
        // while the prompt is open, holds an empty inner value after a success and holds the error
        // after a failure.
        std::optional<std::optional<AuthError>> outcome;
        // The coroutine uses its captures through this lambda object after it first suspends, so
        // the lambda needs a name that outlives the task. A temporary called on the spot would be
        // gone by then.
        auto attempt = [&]() -> QCoro::Task<void> {
            try {
                co_await auth->login(q("ada@mail.example"), q("pw"));
                // Plain assignment of nullopt would clear the outer optional and look like an
                // attempt that is still running. emplace sets the outer one and leaves the inner
                // one empty.
                outcome.emplace(std::nullopt);
            } catch (const AuthError& error) {
                outcome.emplace(error);
            }
        };
        // The test has to go on while the sign-in waits, because the test itself answers the
        // prompt further down.
        auto task = attempt();
        // One held write proves that the login has got its answer from the server and reached the
        // keyring. Checking earlier would say nothing about the prompt.
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return secrets.heldWrites() == 1; }));
        // The prompt is open: no failure yet, the sign-in still runs.
        EXPECT_FALSE(outcome);
        EXPECT_TRUE(auth->isLoading());
        EXPECT_FALSE(auth->isAuthenticated());

        secrets.answerPrompt(c.answer);
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return outcome.has_value(); }));
        EXPECT_FALSE(auth->isLoading());
        if (c.error) {
            // Dereferencing once gives the inner optional, so this asserts that there is an error,
            // not merely that the attempt ended.
            ASSERT_TRUE(*outcome);
            EXPECT_EQ((*outcome)->kind(), *c.error);
            expectSignedOut();
        } else {
            EXPECT_FALSE(*outcome);
            EXPECT_TRUE(auth->isAuthenticated());
            EXPECT_EQ(auth->currentUser()->id, q("u1"));
            EXPECT_EQ(secrets.item(authkeys::tokenKey(idOf("u1"))), QByteArray("tok-1"));
        }
    }
}

TEST_F(SignInTest, ATransportFailurePassesUnchanged) {
    start();
    const QString down = serverURL();
    server.stop();
    bool transferFailed = false;
    // The exception is caught here by its own type because it should leave login() as a
    // TransferError, not turned into an AuthError.
    try {
        run(auth->login(q("a@b.example"), q("pw"), down));
    } catch (const tarvik::api::TransferError&) {
        transferFailed = true;
    }
    EXPECT_TRUE(transferFailed);
    expectSignedOut();
}

// The active account is on one server while the login goes to another. A refused attempt must
// leave both the active address and the current token alone; a completed one moves both together
// and keeps the old account in the list.
TEST_F(SignInTest, ASignInOnAnotherServerSwitchesOnlyWhenItCompletes) {
    storeAccounts({accountOn(q("https://old.example"), "u0")}, idOn(q("https://old.example"), "u0"));
    storeToken(idOn(q("https://old.example"), "u0"), "old");
    start();
    server.respond("POST", q("/auth/login"), Response::error(401, q("no")));
    authErrorOf(auth->login(q("a@b.example"), q("pw"), serverURL()));
    EXPECT_EQ(config->activeServerURL(), q("https://old.example"));
    EXPECT_EQ(auth->currentToken(), q("old"));

    server.respond("POST", q("/auth/login"), answer(200, "tok-1", userJSON("u1")));
    run(auth->login(q("a@b.example"), q("pw"), serverURL()));
    EXPECT_EQ(config->activeServerURL(), serverURL());
    EXPECT_EQ(auth->currentToken(), q("tok-1"));
    EXPECT_EQ(config->accounts().size(), 2u);
}

// --- the provider route --------------------------------------------------------------------------

TEST_F(SignInTest, TheProviderRequest) {
    start();
    // The table below compares only what was sent, so a steady refusal keeps its rows from signing
    // in.
    server.respond("POST", q("/auth/apple"), Response::error(400, q("bad")));

    // The bytes 0xFF and 0xFE never occur in UTF-8, so this token can't be turned into text for
    // the JSON body. It is turned down before a request is made.
    const auto invalid = authErrorOf(
        auth->signInWithApple(QByteArray("\xff\xfe", 2), std::nullopt, std::nullopt, std::nullopt));
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->errorDescription(), q("Invalid Apple identity token"));
    EXPECT_TRUE(server.requestsTo("POST", q("/auth/apple")).isEmpty());

    struct Case {
        const char* name;
        std::optional<AppleNameParts> parts;
        std::optional<QString> email;
        std::optional<QString> nonce;
        boost::json::object expected;
    };
    // An absent value leaves its key out, but an empty one is sent as "", unlike the name at
    // registration, which is dropped when empty. Name parts that are both absent produce no
    // fullName at all, and a single given name produces an object with just that key.
    const Case cases[] = {
        {"token only", std::nullopt, std::nullopt, std::nullopt, {{"identityToken", "id-tok"}}},
        {"empty name parts",
         AppleNameParts{},
         q(""),
         q(""),
         {{"identityToken", "id-tok"}, {"email", ""}, {"nonce", ""}}},
        {"given name only",
         AppleNameParts{q("Ada"), std::nullopt},
         std::nullopt,
         q("raw"),
         {{"identityToken", "id-tok"}, {"nonce", "raw"}, {"fullName", {{"givenName", "Ada"}}}}},
        {"both names",
         AppleNameParts{q("Ada"), q("L")},
         q("a@b.example"),
         std::nullopt,
         {{"identityToken", "id-tok"},
          {"email", "a@b.example"},
          {"fullName", {{"givenName", "Ada"}, {"familyName", "L"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        authErrorOf(auth->signInWithApple(QByteArray("id-tok"), c.parts, c.email, c.nonce, serverURL()));
        // Equality of JSON objects doesn't depend on the order of the keys, so the rows needn't
        // follow the order in which the service writes them.
        EXPECT_EQ(lastBody("POST", "/auth/apple"), c.expected);
    }

    // This route takes both codes as success, where registration takes only 201 and login only
    // 200. Signing out in between keeps the second pass from seeing the first one's sign-in.
    for (int status : {200, 201}) {
        server.respond("POST", q("/auth/apple"), answer(status, "tok", userJSON("u1")));
        EXPECT_FALSE(authErrorOf(auth->signInWithApple(QByteArray("id-tok"), std::nullopt, std::nullopt,
                                                       std::nullopt, serverURL())))
            << status;
        EXPECT_TRUE(auth->isAuthenticated());
        auth->signOutAll();
    }
}

TEST(NonceTest, RawNoncesAreFreshHexAndHashesFollowTheHostOnly) {
    const QString raw = randomNonce();
    // Sixty-four hex digits stand for 32 bytes.
    EXPECT_TRUE(QRegularExpression(q("^[0-9a-f]{64}$")).match(raw).hasMatch()) << raw.toStdString();
    EXPECT_NE(randomNonce(), raw);

    const QString hash = hashedNonce(raw, q("https://Example.COM/a"));
    EXPECT_TRUE(QRegularExpression(q("^[0-9a-f]{64}$")).match(hash).hasMatch());
    EXPECT_EQ(hash, hashedNonce(raw, q("https://example.com/other/path")));
    EXPECT_NE(hash, hashedNonce(raw, q("https://example.org")));
    EXPECT_NE(hash, hashedNonce(randomNonce(), q("https://example.com")));
    // The known digest of "example.com|abc".
    EXPECT_EQ(
        hashedNonce(q("abc"), q("https://example.com")),
        QString::fromLatin1(QCryptographicHash::hash("example.com|abc", QCryptographicHash::Sha256).toHex()));
    // Without a host the whole address, lower-cased, stands in.
    EXPECT_EQ(
        hashedNonce(q("abc"), q("Not A URL")),
        QString::fromLatin1(QCryptographicHash::hash("not a url|abc", QCryptographicHash::Sha256).toHex()));
}

// --- verification poll -----------------------------------------------------------------------------

TEST_F(SignInTest, ResumeSessionAnswersWhetherTheAddressIsVerified) {
    start();
    EXPECT_FALSE(run(auth->resumeSession())) << "no account";

    TokenAuth tokenAuth{userJSON("u1")};
    storeAccounts({accountOn(serverURL(), "u1")}, idOf("u1"));
    secrets.put(authkeys::tokenKey(idOf("u1")), tokenAuth.validToken());
    start();
    // The route handlers below capture these objects by reference, so they have to live as long as
    // the routes are in use.
    boost::json::object unverified = userJSON("u1").as_object();
    unverified["email_verified"] = false;
    boost::json::object unknown = userJSON("u1").as_object();
    // Erased, not set to false, to show that a reply without the field doesn't count as verified.
    unknown.erase("email_verified");
    server.route("GET", q("/auth/me"),
                 tokenAuth.protect([&](const Request&) { return Response::json(unverified); }));
    EXPECT_FALSE(run(auth->resumeSession()));
    ASSERT_TRUE(auth->currentUser());
    EXPECT_EQ(auth->currentUser()->emailVerified, false);
    server.route("GET", q("/auth/me"),
                 tokenAuth.protect([&](const Request&) { return Response::json(unknown); }));
    EXPECT_FALSE(run(auth->resumeSession()));
    server.route("GET", q("/auth/me"),
                 tokenAuth.protect([&](const Request&) { return Response::json(userJSON("u1")); }));
    EXPECT_TRUE(run(auth->resumeSession()));
    EXPECT_EQ(tokens.loadCachedUser(idOf("u1"))->emailVerified, true);
    // By now the cached user is marked as verified, yet the poll still answers false: the cache
    // doesn't stand in for a reply that failed.
    server.respond("GET", q("/auth/me"), Response::error(500, q("down")));
    EXPECT_FALSE(run(auth->resumeSession())) << "a failed fetch";
    EXPECT_FALSE(auth->isLoading());
}

// --- the callback link -----------------------------------------------------------------------------

class CallbackTest : public SignInTest {
  protected:
    TokenAuth tokenAuth{userJSON("u1")};

    void SetUp() override {
        SignInTest::SetUp();
        // The user is read from tokenAuth at each request, not copied when the route is set.
        server.route("GET", q("/auth/me"),
                     tokenAuth.protect([this](const Request&) { return Response::json(tokenAuth.user()); }));
        start();
    }

    // The token goes in as it stands, without escaping, so a test can pass escapes of its own:
    // "a%20b" arrives as an escaped space within the token.
    QUrl link(const QByteArray& token) const {
        return QUrl(q("tarvik://auth/callback?token=") + QString::fromLatin1(token));
    }
};

// The order matters: a sign-in must have been begun here before its link arrives, and the first
// link uses it up. A later link finds nothing pending, even if its token would be accepted.
TEST_F(CallbackTest, AWebSignInStartedHereCompletesOnceOnItsServer) {
    auth->beginWebSignIn(serverURL());
    EXPECT_TRUE(auth->hasPendingWebSignIn());
    const QByteArray token = tokenAuth.issue();
    run(auth->handleCallback(link(token)));

    const QString id = idOf("u1");
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_FALSE(auth->isLoading());
    EXPECT_EQ(config->activeAccountId(), id);
    // The web route gives the account a label, whereas the e-mail login leaves it unset.
    EXPECT_EQ(config->account(id)->label, q("Self-hosted"));
    EXPECT_EQ(secrets.item(authkeys::tokenKey(id)), token);
    EXPECT_FALSE(secrets.contains(authkeys::tokenKey(serverURL()))) << "no token left under the server's key";
    EXPECT_TRUE(app.flag(authkeys::kHasEverLoggedIn).value_or(false));
    EXPECT_FALSE(auth->hasPendingWebSignIn());

    // A second link, even a good one, is not taken.
    auth->signOutAll();
    // Cleared so that the empty list below speaks of the second link alone.
    server.clearRequests();
    run(auth->handleCallback(link(tokenAuth.issue())));
    EXPECT_FALSE(auth->isAuthenticated());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(log->matching(q("ignored a sign-in link")).empty());
    for (const QString& message : log->messages())
        EXPECT_FALSE(message.contains(q("tarvik://"))) << message.toStdString();
}

TEST_F(CallbackTest, LinksWithoutAPendingSignInOfOurOwnAreIgnored) {
    struct Case {
        const char* name;
        // Brings about the state before the link arrives. The second case begins a sign-in and
        // moves the test clock, so no real time passes.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"never started", [] {}},
        {"started 15 minutes ago",
         [this] {
             auth->beginWebSignIn(serverURL());
             // The limit itself is already too late: exactly 15 minutes is ignored, while 14
             // minutes, tried after the table, still signs in.
             clock.advance(std::chrono::minutes(15));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        server.clearRequests();
        // The row expects exactly one "ignored" message, so those of the row before have to go
        // first.
        log->clear();
        const QByteArray token = tokenAuth.issue();
        run(auth->handleCallback(link(token)));
        EXPECT_FALSE(auth->isAuthenticated());
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_TRUE(secrets.keys().isEmpty());
        ASSERT_EQ(log->matching(q("ignored a sign-in link")).size(), 1u);
        for (const QString& message : log->messages())
            EXPECT_FALSE(message.contains(QString::fromLatin1(token))) << message.toStdString();
    }
    auth->beginWebSignIn(serverURL());
    clock.advance(std::chrono::minutes(14));
    run(auth->handleCallback(link(tokenAuth.issue())));
    EXPECT_TRUE(auth->isAuthenticated()) << "14 minutes is still in time";
}

TEST_F(CallbackTest, TheLinksPathAndItems) {
    struct Case {
        const char* link;
        std::optional<QString> error; // absent: signed in
        // The default fits the error pages, whose message comes from the link or from a fixed
        // text. Only the malformed callbacks name another kind.
        AuthError::Kind kind = AuthError::Kind::serverError;
    };
    const QString good = QString::fromLatin1(tokenAuth.validToken());
    // The path is judged before the token: a path that speaks of an error fails even with a good
    // token beside it. An empty message counts as none. Of two tokens the first decides, so
    // "token=&token=GOOD" is refused although the second is good, and "token=GOOD&token=other"
    // signs in.
    const Case cases[] = {
        {"tarvik://auth/error?message=Access%20denied", q("Access denied")},
        {"tarvik://auth/error", q("Authentication failed")},
        {"tarvik://auth/error?message=", q("Authentication failed")},
        {"tarvik://auth/some-error-page?token=GOOD&message=Nope", q("Nope")},
        {"tarvik://auth/callback", q("Invalid OAuth callback"), AuthError::Kind::invalidCallback},
        {"tarvik://auth/callback?token=&token=GOOD", q("Invalid OAuth callback"),
         AuthError::Kind::invalidCallback},
        {"tarvik://auth/callback?token=GOOD&token=other", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // A link ends the pending sign-in whatever its outcome, so each row needs a new one, and
        // it starts signed out to keep its result its own.
        auth->signOutAll();
        auth->beginWebSignIn(serverURL());
        // The real token exists only at run time, so the table writes GOOD in its place.
        const QUrl url(q(c.link).replace(q("GOOD"), good));
        const auto error = authErrorOf(auth->handleCallback(url));
        EXPECT_FALSE(auth->isLoading());
        if (c.error) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), c.kind);
            EXPECT_EQ(error->errorDescription(), *c.error);
            EXPECT_FALSE(auth->isAuthenticated());
        } else {
            EXPECT_FALSE(error);
            EXPECT_TRUE(auth->isAuthenticated());
        }
        EXPECT_FALSE(auth->hasPendingWebSignIn()) << "every link ends the pending sign-in";
    }
}

// The token is well formed, so it passes the check of its characters and fails only when it is
// tried. The error is therefore unauthorized, not invalidCallback, and neither an account nor a
// secret may remain.
TEST_F(CallbackTest, ARefusedTokenIsNotKeptNorSent) {
    auth->beginWebSignIn(serverURL());
    const auto error = authErrorOf(auth->handleCallback(link("not-a-token")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthError::Kind::unauthorized);
    EXPECT_FALSE(auth->isLoading());
    EXPECT_FALSE(auth->isAuthenticated());
    EXPECT_TRUE(config->accounts().empty());
    EXPECT_FALSE(secrets.contains(authkeys::tokenKey(serverURL())));
    EXPECT_EQ(auth->currentToken(), std::nullopt);

    // Signed out, nothing stored under the server's key is sent, even one an older version left.
    secrets.put(authkeys::tokenKey(serverURL()), "left-behind");
    // The secret was put in directly, not through tokens. What tokens remembers is dropped first,
    // or an answer from before could hide the new entry.
    tokens.resetMemo();
    EXPECT_EQ(auth->currentToken(), std::nullopt);
}

TEST_F(CallbackTest, ALinkTokenIsVisibleASCIIOnly) {
    // Once unescaped these hold a line break with text after it, a lone line feed, a space, a tab,
    // a letter outside ASCII and the delete character 0x7F. Visible ASCII runs from 0x21 to 0x7E.
    // A line break matters most, since it would end a header line that carries the token.
    const char* const refused[] = {"a%0D%0AX-Evil:%201", "a%0Ab", "a%20b", "a%09b", "caf%C3%A9", "a%7Fb"};
    for (const char* token : refused) {
        SCOPED_TRACE(token);
        // Needed in each round: without a pending sign-in the link would be ignored silently and
        // no error would come back.
        auth->beginWebSignIn(serverURL());
        server.clearRequests();
        const auto error = authErrorOf(auth->handleCallback(link(token)));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AuthError::Kind::invalidCallback);
        // The token is turned down before it is either sent or stored.
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_TRUE(secrets.keys().isEmpty());
    }
}

// --- start-up check --------------------------------------------------------------------------------

class StartupCheckTest : public SignInTest {
  protected:
    TokenAuth tokenAuth{userJSON("u1")};

    void SetUp() override {
        SignInTest::SetUp();
        tokenAuth.install(server);
        server.route("GET", q("/auth/me"),
                     tokenAuth.protect([this](const Request&) { return Response::json(tokenAuth.user()); }));
        storeAccounts({accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2")}, idOf("u1"));
        secrets.put(authkeys::tokenKey(idOf("u1")), tokenAuth.validToken());
        secrets.put(authkeys::tokenKey(idOf("u2")), tokenAuth.issue());
        tokens.saveCachedUser(user("u1"), idOf("u1"));
    }
};

TEST_F(StartupCheckTest, AValidSignInRefreshesTheUserAndTheAccount) {
    start(true);
    // The check may still be running when start() returns, so the test waits for the first visible
    // effect before it compares the rest.
    ASSERT_TRUE(
        tarvik::testing::waitUntil([&] { return config->account(idOf("u1"))->userName == q("Ada"); }));
    EXPECT_EQ(config->account(idOf("u1"))->userEmail, q("ada@mail.example"));
    EXPECT_EQ(auth->currentUser()->name, q("Ada"));
    EXPECT_EQ(tokens.loadCachedUser(idOf("u1"))->name, q("Ada"));
    EXPECT_TRUE(auth->isAuthenticated());
    // One request for two stored accounts: only the active one is checked.
    EXPECT_EQ(server.requestsTo("GET", q("/auth/me")).size(), 1);
}

TEST_F(StartupCheckTest, AnExpiredTokenIsRenewed) {
    tokenAuth.expire(tokenAuth.validToken());
    start(true);
    ASSERT_TRUE(tokenAuth.waitForRefreshes(1));
    // The server can count a renewal before the new token has reached the secrets, so the storing
    // is awaited separately.
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return secrets.item(authkeys::tokenKey(idOf("u1"))) != tokenAuth.validToken(); }));
    EXPECT_EQ(config->activeAccountId(), idOf("u1"));
    EXPECT_TRUE(auth->isAuthenticated());
}

// caseName() uses these values as indexes, so a new one needs its name at the same position there
// and an entry in the suite at the end.
enum class CheckFailure { refusedTwice, renewalFault, serverFault, offline };

class StartupCheckFailureTest : public StartupCheckTest,
                                public ::testing::WithParamInterface<CheckFailure> {};

// Losing the account is right only when the server itself turns the sign-in down. A failed
// renewal, a server error or no connection says nothing about the token, so account and token have
// to survive those.
TEST_P(StartupCheckFailureTest, OnlyARefusalOfTheServerSignsOut) {
    switch (GetParam()) {
    case CheckFailure::refusedTwice:
        tokenAuth.revoke(tokenAuth.validToken());
        break;
    case CheckFailure::renewalFault:
        // The token is expired, not revoked, so a renewal is attempted, and it is the renewal that
        // meets the 503.
        tokenAuth.expire(tokenAuth.validToken());
        tokenAuth.failNextRefresh(Response::error(503, q("Maintenance")));
        break;
    case CheckFailure::serverFault:
        server.respond("GET", q("/auth/me"), Response::error(500, q("down")));
        break;
    case CheckFailure::offline:
        server.stop();
        break;
    }
    const bool signsOut = GetParam() == CheckFailure::refusedTwice;
    tokens.removeCachedUser(idOf("u1")); // no cached user for any account: kept all the same
    start(true);
    // The check ends by signing out or by saying why it keeps the sign-in.
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return !config->account(idOf("u1")) || !log->matching(q("sign-in kept")).empty(); }));
    if (signsOut) {
        EXPECT_EQ(config->activeAccountId(), idOf("u2")) << "the next account is the active one";
        EXPECT_FALSE(config->account(idOf("u1")));
        EXPECT_FALSE(secrets.contains(authkeys::tokenKey(idOf("u1"))));
    } else {
        EXPECT_EQ(config->activeAccountId(), idOf("u1"));
        EXPECT_EQ(config->accounts().size(), 2u);
        EXPECT_TRUE(secrets.contains(authkeys::tokenKey(idOf("u1"))));
        EXPECT_TRUE(auth->isAuthenticated());
    }
    for (const QString& message : log->messages())
        EXPECT_FALSE(message.contains(QString::fromLatin1(tokenAuth.validToken()))) << message.toStdString();
}

std::string caseName(const ::testing::TestParamInfo<CheckFailure>& info) {
    // Same order as the enumerators: serverFault has the value 2 and so picks the third name.
    // GoogleTest accepts only letters, digits and underscores in these names.
    static const char* const names[] = {"refusedTwice", "renewalFault", "serverFault", "offline"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Failures, StartupCheckFailureTest,
                         ::testing::Values(CheckFailure::refusedTwice, CheckFailure::renewalFault,
                                           CheckFailure::serverFault, CheckFailure::offline),
                         caseName);
