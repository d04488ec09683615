// Signing in to the seeded development server the way a person does: e-mail and password, a new
// account with its verification, and the web pages that end on the application's callback link.
#include "AuthTestFixture.h"

#include "DevServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tarvik::services::testing {
namespace {

// Signs in to a development server loaded with the default seed, through an `AuthService` over
// temporary settings, an in-memory secret store and a manual clock. `SetUp` starts the server,
// then builds configuration, transport and service in that order and starts the service. The tests
// wait for its tasks with `run`, which rethrows a refusal as `AuthError`. Steps that belong to a
// browser are plain network requests, whose redirects are handed back to the service.
class DevServerSignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dev.start());
        config = std::make_unique<ServerConfig>(shared);
        // The service needs the transport and the transport needs the service as its environment.
        // The relay breaks this circle: the transport is built on it now, and it gets its target
        // once the service exists, before `start()` runs.
        transport = std::make_unique<api::APIService>(relay);
        auth = std::make_unique<AuthService>(*config, tokens, *transport, AuthHooks{}, clock);
        auth->setRunsStartupCheck(false);
        relay.setTarget(auth.get());
        run(auth->start());
    }

    QString base() { return dev.server().baseUrl().toString(); }

    // The address a GET of `path` is sent on to (the "Location" of its redirect).
    QUrl redirectOf(const QString& path, const QByteArray& method = "GET", const QByteArray& body = {}) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(base() + path));
        // The redirect itself is the result wanted here. Following it would lose the address, and
        // a `tarvik` link is nothing the network manager could fetch.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Without a "Location" header this is an empty URL, so the callers' comparisons of the
        // scheme fail.
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        reply->deleteLater();
        return location;
    }

    devserver::DevServer dev{devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED))};
    // Declared before the settings, which take its path, as these and `secrets` come before the
    // token store built on them.
    QTemporaryDir dir;
    model::Settings shared{dir.path(), model::Settings::Kind::shared};
    model::Settings app{dir.path(), model::Settings::Kind::app};
    MemorySecretStore secrets;
    TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    api::EnvironmentRelay relay;
    std::unique_ptr<api::APIService> transport;
    std::unique_ptr<ServerConfig> config;
    // Declared last, so it is destroyed first, while the configuration, transport, tokens and
    // clock it was given still exist.
    std::unique_ptr<AuthService> auth;
};

TEST_F(DevServerSignInTest, SeededLoginAndRefusal) {
    try {
        run(auth->login(dev.seed().email(), q("wrong"), base()));
        // Without this line a login that throws nothing would skip the `catch` and pass unnoticed.
        ADD_FAILURE() << "a wrong password signed in";
    } catch (const AuthError& error) {
        EXPECT_EQ(error.errorDescription(), q("Invalid email or password"));
    }
    // The upper-case address must still match the seeded one; the password is passed unchanged.
    run(auth->login(dev.seed().email().toUpper(), dev.seed().password(), base()));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(auth->currentUser()->id,
              QString::fromStdString(std::string(dev.seed().user().at("id").as_string())));
    run(auth->refreshToken());
    EXPECT_TRUE(auth->isAuthenticated());
}

TEST_F(DevServerSignInTest, ANewAccountIsVerifiedThroughItsLink) {
    run(auth->registerAccount(q("new@mail.example"), q("long enough"), q("Newcomer"), base()));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(auth->currentUser()->name, q("Newcomer"));
    // Registration signs in at once, yet this stays false until the address is verified. The same
    // call gives true after the link below has been opened.
    EXPECT_FALSE(run(auth->resumeSession()));
    run(auth->resendVerification());

    // The same address again, and a short password, are refused.
    for (const auto& [email, password, text] :
         {std::tuple{"new@mail.example", "long enough", "An account with this email already exists"},
          std::tuple{"other@mail.example", "short", "Password must be at least 8 characters"}}) {
        // Each pair breaks one rule only: the first has a password of 10 characters but a taken
        // address, the second a new address but only 5 characters.
        try {
            run(auth->registerAccount(q(email), q(password), std::nullopt, base()));
            ADD_FAILURE() << email;
        } catch (const AuthError& error) {
            EXPECT_EQ(error.errorDescription(), q(text));
        }
    }

    // Opens the link outside the service, with no token; `%40` is the escaped "@" of the address.
    QNetworkAccessManager manager;
    QNetworkReply* verify =
        manager.get(QNetworkRequest(QUrl(base() + q("/auth/verify?email=new%40mail.example"))));
    QEventLoop loop;
    QObject::connect(verify, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(verify->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    verify->deleteLater();
    EXPECT_TRUE(run(auth->resumeSession()));

    // Signs out first, so that the user checked below comes from the new login. The address typed
    // with a capital must come back as registered.
    auth->signOutAll();
    run(auth->login(q("New@mail.example"), q("long enough"), base()));
    EXPECT_EQ(auth->currentUser()->email, q("new@mail.example"));
}

TEST_F(DevServerSignInTest, WebPagesEndOnTheCallbackLink) {
    // The values are escaped because a raw `&` or `+` in them would change how the form is split
    // or read.
    const QUrl fromForm = redirectOf(q("/login"), "POST",
                                     "email=" + QUrl::toPercentEncoding(dev.seed().email()) +
                                         "&password=" + QUrl::toPercentEncoding(dev.seed().password()));
    EXPECT_EQ(fromForm.scheme(), q("tarvik"));
    EXPECT_EQ(fromForm.host(), q("auth"));

    const QUrl fromApple = redirectOf(q("/auth/apple/signin?returnTo=tarvik%3A%2F%2Fauth%2Fapple-signin"));
    EXPECT_EQ(fromApple.path(), q("/apple-signin"));
    // A `returnTo` with another scheme is not followed: the redirect still leads to a `tarvik`
    // link.
    EXPECT_EQ(redirectOf(q("/auth/apple/signin?returnTo=https%3A%2F%2Felsewhere.example")).scheme(),
              q("tarvik"));

    for (const char* path : {"/auth/tarvik/signin?client=ios", "/auth/google/signin", "/auth/github"}) {
        SCOPED_TRACE(path);
        // Clears the sign-in of the previous pass, which would otherwise satisfy
        // `isAuthenticated()` for this path.
        auth->signOutAll();
        const QUrl link = redirectOf(q(path));
        ASSERT_EQ(link.scheme(), q("tarvik"));
        // Has to come before `handleCallback`: it names the server of this sign-in, which must be
        // the active one afterwards.
        auth->beginWebSignIn(base());
        run(auth->handleCallback(link));
        EXPECT_TRUE(auth->isAuthenticated());
        EXPECT_EQ(config->activeServerURL(), base());
    }
}

} // namespace
} // namespace tarvik::services::testing
