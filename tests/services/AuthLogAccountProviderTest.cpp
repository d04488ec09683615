/*
 * Checks that log entries are uploaded with the token of the account they were logged under,
 * whichever account is active at the flush. The fixture joins LoggingService to AuthService
 * through AuthLogAccountProvider, over the same settings and clock. A test stores its accounts and
 * tokens, calls start() and then startLogging(), since the provider is built on the running
 * service. After that warn() queues entries, flush() sends them, and uploads() reads back what the
 * fake server received.
 */
#include "AuthTestFixture.h"

#include "services/LoggingService.h"
#include "services/auth/AuthLogAccountProvider.h"

#include <QCoreApplication>

using namespace tarvik::services;
using namespace tarvik::services::testing;

namespace {

// Reports debug logging as switched on, so that the entries of a test are queued and flush() has
// something to send.
struct AlwaysQueue : LogFlagProvider {
    bool debugLoggingEnabled() const override { return true; }
};

// Keeps the machine's real network out of the uploads tested here.
struct QuietMonitor : NetworkMonitor {
    void start() override {}
};

// The logging service over the authentication test's settings, its uploads going to the fake
// server, with its accounts taken from the authentication service.
class AuthLogAccounts : public AuthTest {
  protected:
    QString a, b; // two accounts on the fake server
    std::unique_ptr<LoggingService> logging;

    void SetUp() override {
        // The base goes first, because the ids and the active server below are made from the
        // address of its fake server.
        AuthTest::SetUp();
        a = idOf("user-a");
        b = idOf("user-b");
        server.respond("POST", q("/api/logs"), Response::empty(201));
        shared.setText(ServerConfig::activeServerKey, serverURL());
    }
    void TearDown() override {
        // The logging service holds the settings, the clock and a provider that refers to *auth,
        // so it has to go before the base takes those down.
        logging.reset();
        AuthTest::TearDown();
    }

    void startLogging() {
        LoggingService::Options options;
        options.sharedDefaults = &shared;
        options.clock = &clock;
        options.monitor = std::make_unique<QuietMonitor>();
        // Drops the written lines; these tests look at the queue and the uploads instead.
        options.lineWriter = [](const QString&) {};
        logging = std::make_unique<LoggingService>(std::move(options));
        logging->setAccountProvider(std::make_shared<AuthLogAccountProvider>(*auth));
        logging->setFlagProvider(std::make_shared<AlwaysQueue>());
        // Only the entries of the test itself are uploaded.
        tarvik::model::setLogSink(log);
    }
    void warn(const char* message) {
        logging->warn(q(message), q("Test"));
        // Lets queued events run before the caller goes on, as logUnderAThenB() changes the active
        // account right after its first entry.
        QCoreApplication::processEvents();
    }
    // Accounts a and b signed in, a active: one entry logged under each, b active afterwards.
    void logUnderAThenB() {
        // Accounts and tokens are stored before start(), because the service picks its active
        // account when it is created.
        storeAccounts({accountOn(serverURL(), "user-a"), accountOn(serverURL(), "user-b")}, a);
        storeToken(a, "tok-a");
        storeToken(b, "tok-b");
        start();
        startLogging();
        warn("while a");
        config->setActiveAccount(b);
        warn("while b");
    }

    // An upload as its bearer token and its messages.
    using Upload = std::pair<QByteArray, QStringList>;
    std::vector<Upload> uploads() const {
        std::vector<Upload> out;
        for (const Request& r : server.requestsTo("POST", q("/api/logs"))) {
            QStringList messages;
            const boost::json::value body = r.json();
            for (const auto& e : body.at("logs").as_array())
                messages.append(QString::fromStdString(std::string(e.at("message").as_string())));
            // An upload without a bearer token is kept with an empty one, so it shows up as a
            // difference in the comparison and isn't skipped.
            out.emplace_back(r.bearerToken().value_or(QByteArray()), messages);
        }
        return out;
    }
};

} // namespace

TEST_F(AuthLogAccounts, EntriesLeaveWithTheTokenOfTheAccountTheyWereLoggedUnder) {
    logUnderAThenB();
    run(logging->flush());

    // Account b is active at the flush, yet the entries are split into two uploads, and the one
    // logged under a still goes out with tok-a.
    const std::vector<Upload> expected{{"tok-a", {q("while a")}}, {"tok-b", {q("while b")}}};
    EXPECT_EQ(uploads(), expected);
    EXPECT_TRUE(logging->pendingLogs().empty());
}

TEST_F(AuthLogAccounts, SignedOutAccountsEntriesAreNotSentWithAnotherToken) {
    logUnderAThenB();
    // The token is removed after logging and before the flush, so a's entry is waiting without a
    // token of its own while tok-b is at hand.
    tokens.deleteToken(authkeys::tokenKey(a));
    run(logging->flush());

    const std::vector<Upload> expected{{"tok-b", {q("while b")}}};
    EXPECT_EQ(uploads(), expected);
}

TEST_F(AuthLogAccounts, WithoutAnAccountTheServersTokenIsUsed) {
    // No account is stored, just a token under the server's key. Logging accepts that one, unlike
    // activeAccountCredentials(), which gives nothing in the same state.
    storeToken(serverURL(), "tok-server");
    start();
    startLogging();

    warn("no account");
    run(logging->flush());

    const std::vector<Upload> expected{{"tok-server", {q("no account")}}};
    EXPECT_EQ(uploads(), expected);
}

TEST_F(AuthLogAccounts, ContextCarriesTheCurrentUser) {
    storeAccounts({accountOn(serverURL(), "user-a")}, a);
    storeToken(a, "tok-a");
    // Without the cached user the service would start signed in but with no current user, and the
    // first entry would have no user id.
    tokens.saveCachedUser(user("user-a"), a);
    start();
    startLogging();
    ASSERT_TRUE(auth->hasCurrentUser());

    warn("signed in");
    auth->setCurrentUser(std::nullopt);
    warn("nobody");

    // Nothing is flushed, so both entries are still queued in the order they were logged. The
    // first keeps user-a although the user was cleared afterwards: the context is taken when an
    // entry is logged.
    const auto pending = logging->pendingLogs();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].context.userId, q("user-a"));
    EXPECT_EQ(pending[1].context.userId, std::nullopt);
}
