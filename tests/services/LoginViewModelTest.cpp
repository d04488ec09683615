#include "AuthTestFixture.h"

#include "services/auth/LoginViewModel.h"
#include "services/auth/SignInOptions.h"
#include "support/TokenAuth.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

using namespace tarvik::services;
using namespace tarvik::services::testing;
using tarvik::testing::TokenAuth;
using tarvik::testing::waitUntil;
using P = SignInProvider;

namespace {

AppConfig configOf(const char* json) {
    return tarvik::model::sharedJSONDecoder().decode<AppConfig>(QByteArray(json));
}

} // namespace

// --- rules -----------------------------------------------------------------------------------------

TEST(SignInOptionsTest, WhatEachConfigurationOffers) {
    struct Case {
        const char* name;
        SignInInputs in;
        SignInOptions out;
    };
    const auto all = [] {
        AppConfig c;
        c.googleSignIn = true;
        c.lineSignIn = c.tarvikSignIn = c.appleSignIn = c.microsoftSignIn = c.githubSignIn = true;
        return c;
    }();
    const Case cases[] = {
        {"built-in server, nothing loaded",
         {std::nullopt, false, false, false, false},
         {{P::apple, P::microsoft, P::github}, true, true, false, false}},
        {"custom server, nothing loaded",
         {std::nullopt, false, false, true, false},
         {{}, false, false, false, true}},
        {"custom server, only google",
         {configOf(R"({"google_sign_in": true})"), true, false, true, false},
         {{P::google}, true, false, true, false}},
        {"e-mail and password off",
         {configOf(R"({"googleSignIn": true, "emailSignIn": false, "passwordSignIn": false})"), true, false,
          false, false},
         {{P::apple, P::google, P::microsoft, P::github}, false, false, false, false}},
        {"everything off: the form alone",
         {configOf(
              R"({"googleSignIn": false, "appleSignIn": false, "microsoftSignIn": false, "githubSignIn": false, "emailSignIn": false, "passwordSignIn": false})"),
          false, false, false, false},
         {{}, false, false, false, true}},
        {"custom server, e-mail off",
         {configOf(R"({"googleSignIn": false, "emailSignIn": false})"), false, false, true, false},
         {{}, false, false, false, true}},
        {"null counts as unset",
         {configOf(R"({"googleSignIn": false, "apple_sign_in": null, "emailSignIn": null})"), false, false,
          false, false},
         {{P::apple, P::microsoft, P::github}, true, true, false, false}},
        {"every provider, LINE last",
         {all, true, true, false, false},
         {{P::apple, P::tarvik, P::google, P::microsoft, P::github, P::line}, true, true, false, false}},
        {"every provider, LINE first",
         {all, true, true, false, true},
         {{P::apple, P::tarvik, P::line, P::google, P::microsoft, P::github}, true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignInOptions got = signInOptions(c.in);
        EXPECT_EQ(got.providers, c.out.providers);
        EXPECT_EQ(got.divider, c.out.divider);
        EXPECT_EQ(got.emailButton, c.out.emailButton);
        EXPECT_EQ(got.inlineForm, c.out.inlineForm);
        EXPECT_EQ(got.formOnly, c.out.formOnly);
    }
}

TEST(SignInOptionsTest, ConfigurationsThatDoNotRead) {
    for (const char* body : {"{}", R"({"googleSignIn": "yes"})", R"({"googleSignIn": null})", "[]",
                             R"({"googleSignIn": true, "lineSignIn": 1})", "not json"}) {
        SCOPED_TRACE(body);
        EXPECT_ANY_THROW(configOf(body));
    }
    const AppConfig c = configOf(R"({"googleSignIn": true, "line_sign_in": false, "unknown": 3})");
    EXPECT_EQ(c.lineSignIn, false);
    EXPECT_EQ(c.appleSignIn, std::nullopt);
}

TEST(SignInOptionsTest, LineFirstFollowsRegionThenFirstLanguage) {
    struct Case {
        const char* region;
        QStringList languages;
        bool first;
    };
    const Case cases[] = {
        {"TH", {}, true},        {"TH", {q("en-US")}, true},        {"", {q("th-TH"), q("en")}, true},
        {"US", {q("th")}, true}, {"US", {q("en"), q("th")}, false}, {"", {}, false},
        {"", {q("TH")}, false}, // the prefix test is case-sensitive
        {"th", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefersLineFirst(q(c.region), c.languages), c.first)
            << c.region << " " << c.languages.value(0).toStdString();
}

// --- the view model --------------------------------------------------------------------------------

class LoginViewModelTest : public AuthTest {
  protected:
    std::vector<QUrl> opened;
    bool openSucceeds = true;
    int successes = 0;
    std::unique_ptr<LoginViewModel> model;

    LoginEnvironment environment(bool uiTesting = false) {
        LoginEnvironment env;
        env.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return openSucceeds;
        };
        env.region = [] { return q("DE"); };
        env.preferredLanguages = [] { return QStringList{q("de")}; };
        env.uiTesting = uiTesting;
        return env;
    }

    // A screen on the fake server, chosen by typing its address.
    LoginViewModel& screen(bool uiTesting = false, std::optional<QString> target = std::nullopt) {
        if (!auth)
            start();
        model = std::make_unique<LoginViewModel>(
            *auth, *config, environment(uiTesting), target, [this] { ++successes; }, clock);
        if (!target)
            model->setServerURL(serverURL());
        return *model;
    }

    void TearDown() override {
        model.reset();
        clock.advance(std::chrono::hours(1)); // sleeping checks wake and end
        AuthTest::TearDown();
    }

    void load() { run(model->loadConfigTask()); }
};

TEST_F(LoginViewModelTest, TheConfigurationLoadReplacesOptionsAndAFailedOneKeepsThem) {
    LoginViewModel& m = screen();
    EXPECT_TRUE(m.isCustomServer());
    EXPECT_EQ(m.content(), LoginViewModel::Content::formOnly) << "nothing loaded on a custom server";

    server.respond("GET", q("/api/config"),
                   Response::json(boost::json::object{{"google_sign_in", true}, {"github_sign_in", true}}));
    load();
    EXPECT_EQ(m.content(), LoginViewModel::Content::options);
    EXPECT_EQ(m.providers(), (QStringList{q("google"), q("github")}));
    EXPECT_TRUE(m.showDivider());
    EXPECT_TRUE(m.showInlineForm());
    const auto request = server.requestsTo("GET", q("/api/config")).last();
    EXPECT_FALSE(request.hasHeader("Authorization"));

    for (const Response& failing :
         {Response::json(boost::json::object{{"lineSignIn", true}}), Response::html(500, "<p>down</p>")}) {
        server.respond("GET", q("/api/config"), failing);
        load();
        EXPECT_EQ(m.providers(), (QStringList{q("google"), q("github")}));
    }
    // Read whatever the status.
    server.respond("GET", q("/api/config"),
                   Response::json(503, boost::json::object{{"googleSignIn", false}, {"lineSignIn", true}}));
    load();
    EXPECT_EQ(m.providers(), (QStringList{q("line")}));
    server.stop();
    load();
    EXPECT_EQ(m.providers(), (QStringList{q("line")}));
}

TEST_F(LoginViewModelTest, TheServerChooser) {
    LoginViewModel& m = screen();
    EXPECT_TRUE(m.canResetServer());
    m.openServerField();
    EXPECT_TRUE(m.showServerField());
    m.resetServer();
    EXPECT_EQ(m.serverURL(), ServerConfig::defaultServerURL());
    EXPECT_FALSE(m.isCustomServer());
    EXPECT_TRUE(m.showServerField()) << "reset leaves the field open";
    EXPECT_EQ(m.providers(), (QStringList{q("apple"), q("microsoft"), q("github")}));
    EXPECT_TRUE(m.showEmailButton());

    m.setServerURL(ServerConfig::defaultServerURL() + q("/"));
    EXPECT_TRUE(m.isCustomServer()) << "compared as typed";
    EXPECT_TRUE(m.canResetServer());

    m.setServerURL(serverURL());
    server.respond("GET", q("/api/config"), Response::json(boost::json::object{{"googleSignIn", true}}));
    m.serverDone();
    EXPECT_FALSE(m.showServerField());
    ASSERT_TRUE(waitUntil([&] { return m.serverConfig().has_value(); }));
    EXPECT_EQ(config->activeServerURL(), ServerConfig::defaultServerURL()) << "choosing switches nothing";
}

TEST_F(LoginViewModelTest, APlainHttpServerIsMarkedUnencrypted) {
    LoginViewModel& m = screen();
    const std::pair<const char*, bool> cases[] = {
        {"http://192.168.1.20:8080", true},
        {"HTTP://tarvik.lan", true},
        {" http://tarvik.lan ", true},
        {"https://tarvik.lan", false},
        {"", false},
    };
    for (const auto& [address, unencrypted] : cases) {
        m.setServerURL(q(address));
        EXPECT_EQ(m.isUnencryptedServer(), unencrypted) << address;
    }
    // A fixed target server is judged, not the chooser's text.
    EXPECT_TRUE(screen(false, q("http://other.lan")).isUnencryptedServer());
}

TEST_F(LoginViewModelTest, TheScreenStartsOnTheServerTheApplicationIsSetTo) {
    start();
    LoginViewModel fresh(*auth, *config, environment(), std::nullopt, {}, clock);
    EXPECT_EQ(fresh.serverURL(), ServerConfig::defaultServerURL());
    EXPECT_FALSE(fresh.isCustomServer());

    config->setServerURL(serverURL()); // a server chosen before (or set by the run script)
    LoginViewModel custom(*auth, *config, environment(), std::nullopt, {}, clock);
    EXPECT_EQ(custom.serverURL(), config->activeServerURL());
    EXPECT_TRUE(custom.isCustomServer());
}

TEST_F(LoginViewModelTest, WebRoutesOpenInTheBrowser) {
    LoginViewModel& m = screen();
    struct Case {
        const char* provider;
        const char* path;
        const char* query;
    };
    const Case cases[] = {
        {"apple", "/auth/apple/signin", "returnTo=tarvik://auth/apple-signin"},
        {"tarvik", "/auth/tarvik/signin", "client=ios"},
        {"line", "/auth/line/signin", "client=ios"},
        {"google", "/auth/google/signin", ""},
        {"microsoft", "/auth/microsoft/signin", "client=ios"},
        {"github", "/auth/github", ""},
        {"email", "/login", "client=ios"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        opened.clear();
        if (QByteArray(c.provider) == "email")
            m.continueWithEmail();
        else
            m.continueWith(q(c.provider));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].path(), q(c.path));
        EXPECT_EQ(opened[0].query(QUrl::FullyDecoded), q(c.query));
        EXPECT_EQ(opened[0].host(), server.baseUrl().host());
        EXPECT_FALSE(m.busy());
        EXPECT_FALSE(m.hasError());
        EXPECT_TRUE(auth->hasPendingWebSignIn());
    }
    // The server signed in at is the active one from the start of the sign-in, in the shared file too.
    EXPECT_EQ(config->activeServerURL(), serverURL());
    EXPECT_EQ(ServerConfig::currentServerURL(shared), serverURL());

    m.setServerURL(serverURL() + q("/"));
    opened.clear();
    m.continueWith(q("google"));
    EXPECT_EQ(opened.at(0).path(), q("//auth/google/signin"));

    openSucceeds = false;
    m.continueWith(q("github"));
    EXPECT_EQ(m.error(), q("Failed to open GitHub sign in"));

    for (const char* address : {"not a server", "ftp://files.example", "javascript:alert(1)//"}) {
        SCOPED_TRACE(address);
        opened.clear();
        m.setServerURL(q(address));
        m.continueWith(q("apple"));
        EXPECT_EQ(m.error(), q("Failed to create Apple sign in URL"));
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(LoginViewModelTest, ATestRunOpensTheNativeForm) {
    LoginViewModel& m = screen(true);
    m.resetServer();
    EXPECT_FALSE(m.maskPassword());
    m.continueWithEmail();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(m.content(), LoginViewModel::Content::emailForm);
    m.back();
    EXPECT_EQ(m.content(), LoginViewModel::Content::options);
}

TEST_F(LoginViewModelTest, TheFormsModeAndSubmitButton) {
    EXPECT_TRUE(screen().isRegisterMode()) << "never signed in here";
    app.setFlag(authkeys::kHasEverLoggedIn, true);
    LoginViewModel& m = screen();
    EXPECT_FALSE(m.isRegisterMode());
    EXPECT_TRUE(m.maskPassword());

    struct Case {
        const char* email;
        const char* password;
        bool enabled;
    };
    for (const Case& c : {Case{"", "", false}, Case{"a@b.example", "", false}, Case{"", "pw", false},
                          Case{"a@b.example", " ", true}}) {
        m.setEmail(q(c.email));
        m.setPassword(q(c.password));
        EXPECT_EQ(m.canSubmit(), c.enabled) << c.email << "/" << c.password;
    }
}

TEST_F(LoginViewModelTest, AFailedSignInShowsItsTextAndKeepsTheValues) {
    app.setFlag(authkeys::kHasEverLoggedIn, true);
    LoginViewModel& m = screen();
    server.respond("POST", q("/auth/login"), Response::error(401, q("Invalid email or password")));
    m.setEmail(q("a@b.example"));
    m.setPassword(q("pw"));
    run(m.submitTask());
    EXPECT_EQ(m.error(), q("Invalid email or password"));
    EXPECT_EQ(m.email(), q("a@b.example"));
    EXPECT_EQ(m.password(), q("pw"));
    m.toggleMode();
    EXPECT_TRUE(m.isRegisterMode());
    EXPECT_FALSE(m.hasError());
    EXPECT_EQ(m.email(), q("a@b.example"));
}

TEST_F(LoginViewModelTest, ANewAccountWaitsForItsVerification) {
    TokenAuth tokenAuth;
    tokenAuth.install(server);
    boost::json::object unverified = userJSON("u1").as_object();
    unverified["email_verified"] = false;
    tokenAuth.setUser(unverified);
    server.route("POST", q("/auth/register"), [&](const Request&) {
        return Response::json(
            201, boost::json::object{{"token", tokenAuth.validToken().toStdString()}, {"user", unverified}});
    });
    server.route("GET", q("/auth/me"),
                 tokenAuth.protect([&](const Request&) { return Response::json(tokenAuth.user()); }));
    server.respond("POST", q("/auth/resend-verification"), Response::error(429, q("Slow down")));

    LoginViewModel& m = screen();
    m.setEmail(q("new@mail.example"));
    m.setPassword(q("long enough"));
    run(m.submitTask());
    EXPECT_FALSE(server.requestsTo("POST", q("/auth/register")).last().body.contains("name"));
    EXPECT_EQ(m.content(), LoginViewModel::Content::verificationSent);
    EXPECT_TRUE(m.isPolling());
    EXPECT_TRUE(m.verificationMessage().contains(q("**new@mail.example**")));
    m.setEmail(q("![x](file:///etc/passwd)@a.example"));
    EXPECT_TRUE(m.verificationMessage().contains(q("**\\!\\[x\\]\\(file:///etc/passwd\\)@a.example**")))
        << m.verificationMessage().toStdString();
    m.setEmail(q("new@mail.example"));

    run(m.resendTask());
    EXPECT_EQ(m.error(), q("Slow down"));

    // Every three seconds the server is asked; once it says verified, the asking stops.
    clock.advance(std::chrono::milliseconds(2999));
    EXPECT_TRUE(server.requestsTo("GET", q("/auth/me")).isEmpty());
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(server.waitForRequests("GET", q("/auth/me"), 1).size(), 1);
    EXPECT_TRUE(m.isPolling());
    tokenAuth.setUser(userJSON("u1"));
    clock.advance(LoginViewModel::kVerificationInterval);
    ASSERT_TRUE(waitUntil([&] { return !m.isPolling(); }));
    clock.advance(LoginViewModel::kVerificationInterval * 3);
    EXPECT_EQ(server.requestsTo("GET", q("/auth/me")).size(), 2);
    EXPECT_EQ(m.content(), LoginViewModel::Content::verificationSent);

    m.backToSignIn();
    EXPECT_EQ(m.content(), LoginViewModel::Content::formOnly);
    EXPECT_TRUE(m.isRegisterMode());
}

TEST_F(LoginViewModelTest, BackToSignInStopsTheChecks) {
    server.respond("POST", q("/auth/register"),
                   Response::json(201, boost::json::object{{"token", "t"}, {"user", userJSON("u1")}}));
    server.respond("GET", q("/auth/me"), Response::error(500, q("down")));
    LoginViewModel& m = screen();
    m.setEmail(q("new@mail.example"));
    m.setPassword(q("pw"));
    m.setName(q("  "));
    run(m.submitTask());
    EXPECT_EQ(server.requestsTo("POST", q("/auth/register")).last().body.contains(R"("name":"  ")"), true);
    m.backToSignIn();
    EXPECT_FALSE(m.isPolling());
    clock.advance(LoginViewModel::kVerificationInterval * 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("GET", q("/auth/me")).isEmpty());
}

// The checks wait for the new account's own address: once that account has signed out or another
// account has become the active one, nothing asks the server any more.
TEST_F(LoginViewModelTest, TheChecksEndWithTheAccountTheyWaitFor) {
    struct Case {
        const char* name;
        bool otherAccount; // signed in before the new account was made
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"sign-out", false, [this] { auth->signOut(idOf("u1")); }},
        {"sign-out with another account left", true, [this] { auth->signOut(idOf("u1")); }},
        {"another account", true, [this] { config->setActiveAccount(idOf("other")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.reset();
        auth.reset();
        if (c.otherAccount) {
            storeAccounts({accountOn(serverURL(), "other")}, idOf("other"));
            storeToken(idOf("other"), "other-token");
        } else {
            storeAccounts({});
        }
        boost::json::object unverified = userJSON("u1").as_object();
        unverified["email_verified"] = false;
        server.respond("POST", q("/auth/register"),
                       Response::json(201, boost::json::object{{"token", "t"}, {"user", unverified}}));
        server.respond("GET", q("/auth/me"), Response::json(unverified));
        LoginViewModel& m = screen();
        if (!m.isRegisterMode())
            m.toggleMode(); // an earlier case signed in once
        m.setEmail(q("new@mail.example"));
        m.setPassword(q("long enough"));
        run(m.submitTask());
        ASSERT_EQ(config->activeAccountId(), idOf("u1"));
        clock.advance(LoginViewModel::kVerificationInterval);
        ASSERT_EQ(server.waitForRequests("GET", q("/auth/me"), 1).size(), 1);
        ASSERT_TRUE(m.isPolling());

        QSignalSpy content(&m, &LoginViewModel::contentChanged);
        c.leave();
        EXPECT_FALSE(m.isPolling());
        EXPECT_GE(content.size(), 1);
        server.clearRequests();
        clock.advance(LoginViewModel::kVerificationInterval * 3);
        QCoreApplication::processEvents();
        EXPECT_TRUE(server.requestsTo("GET", q("/auth/me")).isEmpty());
    }
}

TEST_F(LoginViewModelTest, ATargetServerReportsEachNewAccount) {
    app.setFlag(authkeys::kHasEverLoggedIn, true);
    LoginViewModel& plain = screen();
    server.respond("POST", q("/auth/login"),
                   Response::json(boost::json::object{{"token", "t1"}, {"user", userJSON("u1")}}));
    plain.setEmail(q("a@b.example"));
    plain.setPassword(q("pw"));
    run(plain.submitTask());
    EXPECT_EQ(successes, 0) << "the root screen never reports";

    LoginViewModel& m = screen(false, serverURL());
    EXPECT_EQ(m.serverInUse(), serverURL());
    m.setEmail(q("a@b.example"));
    m.setPassword(q("pw"));
    run(m.submitTask());
    EXPECT_EQ(successes, 0) << "the same account again adds none";
    server.respond("POST", q("/auth/login"),
                   Response::json(boost::json::object{{"token", "t2"}, {"user", userJSON("u2")}}));
    run(m.submitTask());
    EXPECT_FALSE(m.hasError()) << m.error().toStdString();
    EXPECT_EQ(config->accounts().size(), 2u);
    EXPECT_EQ(successes, 1);
}

TEST_F(LoginViewModelTest, BusyWhileASignInRuns) {
    LoginViewModel& m = screen();
    QSignalSpy busy(&m, &LoginViewModel::busyChanged);
    auth->setIsLoading(true);
    EXPECT_TRUE(m.busy());
    EXPECT_TRUE(m.loading());
    m.setEmail(q("a@b.example"));
    m.setPassword(q("pw"));
    EXPECT_FALSE(m.canSubmit());
    auth->setIsLoading(false);
    EXPECT_EQ(busy.count(), 2);
}
