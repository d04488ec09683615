// The consent gate: the cached answer, the server's, recording, and whose key an answer lands on.
#include "ProfileFixture.h"

#include "settings/profile/AIConsentSheetModel.h"

namespace tarvik::settings::profile::testing {
namespace {

class AIConsentTest : public ProfileTest {
  protected:
    // The gate works on the fixture's api, auth and app, so each test creates it after start().
    std::unique_ptr<AIConsent> gate;
    QString account;

    // Called by the tests and not from SetUp, because some of them need two accounts or nobody
    // signed in before the gate is made.
    void startSignedIn() {
        account = addAccount(url(), "u1", "tok-1", userJSON("u1"));
        start(account);
        gate = std::make_unique<AIConsent>(*api, *auth, app);
    }
    qsizetype asked() const { return server.requestsTo("GET", u"/api/me/ai-consent"_s).size(); }
};

TEST_F(AIConsentTest, ACachedAgreementAsksNothing) {
    startSignedIn();
    app.setFlag(aiConsentDefaultsKey(account), true);
    // The server would now say no, so a yes can only come from the stored flag.
    routes.setAgreed(false);
    EXPECT_TRUE(run(gate->isGranted()));
    EXPECT_EQ(asked(), 0);
}

TEST_F(AIConsentTest, TheServersAnswerIsCachedOnlyWhenTrue) {
    startSignedIn();
    // If this no were stored, the next check would not reach the server and would miss the
    // agreement set below.
    EXPECT_FALSE(run(gate->isGranted()));
    EXPECT_FALSE(app.flag(aiConsentDefaultsKey(account)).has_value()) << "a no is never cached";
    routes.setAgreed(true);
    EXPECT_TRUE(run(gate->isGranted()));
    // The flag is optional, and this comparison holds only when it is present and true.
    EXPECT_EQ(app.flag(aiConsentDefaultsKey(account)), true);
    EXPECT_TRUE(run(gate->isGranted()));
    EXPECT_EQ(asked(), 2) << "the cached yes answers the third check";

    const auto request = server.requestsTo("GET", u"/api/me/ai-consent"_s).front();
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_FALSE(request.hasHeader("X-Tarvik-Client")) << "only the bearer header";
}

TEST_F(AIConsentTest, AnswersThatDoNotReadAsConsentAreNoAndRecordingFails) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    // The last two bodies would read as a yes, so the status alone has to turn them down. In the
    // first three the status is fine and the body must hold a real boolean: the text "true" is not
    // enough.
    const Case cases[] = {
        {"an empty object", 200, "{}"},
        {"current as text", 200, R"({"current": "true"})"},
        {"not JSON", 200, "yes"},
        {"a refusal", 401, R"({"current": true})"},
        {"a server error", 500, R"({"current": true})"},
    };
    startSignedIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routes.setConsentBody(c.body);
        routes.setConsentStatus(c.status);
        // The same bad answer gives a plain no when checking but an exception when recording, so
        // the caller of record() learns that the agreement was not taken. Neither path may leave a
        // flag behind.
        EXPECT_FALSE(run(gate->isGranted()));
        EXPECT_THROW(run(gate->record()), std::exception);
        EXPECT_FALSE(app.flag(aiConsentDefaultsKey(account)).has_value());
    }
}

TEST_F(AIConsentTest, TheKeyIsPerAccountSoTheSameUserIdOnAnotherServerIsAskedAgain) {
    // Both accounts have the user id u1, so only the server tells them apart.
    account = addAccount(url(), "u1", "tok-1", userJSON("u1"));
    const QString elsewhere = addAccount(otherURL(), "u1", "tok-2", userJSON("u1"));
    start(account);
    gate = std::make_unique<AIConsent>(*api, *auth, app);
    EXPECT_NE(aiConsentDefaultsKey(account), aiConsentDefaultsKey(elsewhere));
    EXPECT_TRUE(aiConsentDefaultsKey(account).startsWith(u"aiConsent.v1."_s));
    // The prefix "aiConsent.v1." has 13 characters, and 12 more follow that depend on the account,
    // 25 in all.
    EXPECT_EQ(aiConsentDefaultsKey(account).size(), 13 + 12);

    run(gate->record());
    EXPECT_TRUE(gate->cached());
    // The active account and the signed-in user change together, so the gate sees a complete
    // switch to the other server.
    config->setActiveAccount(elsewhere);
    auth->setCurrentUser(tokens.loadCachedUser(elsewhere));
    EXPECT_FALSE(gate->cached());
    EXPECT_FALSE(run(gate->isGranted())) << "the other server has no agreement";
    EXPECT_EQ(other.requestsTo("GET", u"/api/me/ai-consent"_s).size(), 1);
}

TEST_F(AIConsentTest, TheUserSignedInWhenTheAnswerComesOwnsIt) {
    account = addAccount(url(), "u1", "tok-1", userJSON("u1"));
    start(account);
    gate = std::make_unique<AIConsent>(*api, *auth, app);
    routes.setAgreed(true);
    bool done = false;
    bool granted = false;
    auto check = [&]() -> QCoro::Task<void> {
        granted = co_await gate->isGranted();
        done = true;
    };
    // The check starts at once and is waiting for the server when the next line signs the user
    // out.
    auto running = check();
    auth->setCurrentUser(std::nullopt); // signed out while the request ran
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done; }));
    // The caller still gets the server's yes. Storing it needs a key, and without a signed-in user
    // there is none.
    EXPECT_TRUE(granted);
    EXPECT_FALSE(app.flag(aiConsentDefaultsKey(account)).has_value()) << "nobody is signed in to keep it";
}

TEST_F(AIConsentTest, NoOneSignedInAsksEveryTimeAndRecordsWithoutCaching) {
    start();
    gate = std::make_unique<AIConsent>(*api, *auth, app);
    relay.setTarget(auth.get());
    // The current server is the fake one, without a token.
    config->switchServer(url());
    routes.setAgreed(true);
    EXPECT_TRUE(run(gate->isGranted()));
    EXPECT_TRUE(run(gate->isGranted()));
    // Two checks make two requests although the first was answered yes, because without a cache
    // key the answer has nowhere to be kept.
    EXPECT_EQ(asked(), 2);
    run(gate->record());
    EXPECT_FALSE(gate->cacheKey().has_value());
}

// The sheet: saving, a failure with its message, and a second try that clears it.
TEST_F(AIConsentTest, TheSheetRecordsThenClosesAndReportsAndKeepsItsFailureUntilTheNextTry) {
    startSignedIn();
    AIConsentSheetModel sheet;
    sheet.setGate(gate.get());
    // One list for both signals, so their order can be checked as well as their number.
    std::vector<QString> events;
    QObject::connect(&sheet, &AIConsentSheetModel::closeRequested, [&] { events.push_back(u"close"_s); });
    QObject::connect(&sheet, &AIConsentSheetModel::agreed, [&] { events.push_back(u"agreed"_s); });

    routes.setConsentStatus(500);
    sheet.agree();
    // Saving is marked before agree() returns, which lets the wait below end only when the answer
    // has been handled.
    EXPECT_TRUE(sheet.isSaving());
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet.isSaving(); }));
    EXPECT_EQ(sheet.failure(), AIConsentSheetModel::kFailure);
    EXPECT_TRUE(events.empty()) << "the sheet stays open";

    routes.setConsentStatus(200);
    sheet.agree();
    EXPECT_FALSE(sheet.hasFailure()) << "the message goes when the second try starts";
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet.isSaving(); }));
    // The agreement is announced before the sheet asks to close, so a listener knows the outcome
    // by the time the sheet goes.
    EXPECT_EQ(events, (std::vector<QString>{u"agreed"_s, u"close"_s}));
    EXPECT_TRUE(gate->cached());
}

TEST_F(AIConsentTest, NotNowDuringASaveClosesAtOnceAndTheSaveStillReportsItsAgreement) {
    startSignedIn();
    AIConsentSheetModel sheet;
    sheet.setGate(gate.get());
    int declined = 0;
    int agreed = 0;
    QObject::connect(&sheet, &AIConsentSheetModel::declined, [&] { ++declined; });
    QObject::connect(&sheet, &AIConsentSheetModel::agreed, [&] { ++agreed; });
    sheet.agree();
    // Comes while the request is still open. It does not cancel the save, so a listener gets
    // declined first and agreed later from the same sheet and must cope with both.
    sheet.notNow();
    EXPECT_EQ(declined, 1);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return agreed == 1; }));
    EXPECT_TRUE(gate->cached());
}

} // namespace
} // namespace tarvik::settings::profile::testing
