// The OAuth sheet against the fake server: the permission load, the address it opens, the wait.
#include "support/ProviderSheetStage.h"

#include "model/async/Launch.h"
#include "providers/connections/ProviderOAuthModel.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <atomic>

namespace tarvik::providers::testing {
namespace {

// "write" brings "read", while "mail" is neither a default nor included by another set. A ticked
// "mail" must therefore come from an account that holds it or from the user.
api::ProviderPermissions driveOffer(bool choosable) {
    api::ProviderPermissions p;
    p.choosable = choosable;
    api::PermissionSet read;
    read.id = q("read");
    read.label = q("Read files");
    api::PermissionSet write;
    write.id = q("write");
    write.label = q("Change files");
    write.includes = {q("read")};
    api::PermissionSet mail;
    mail.id = q("mail");
    mail.label = q("Send mail");
    p.sets = {read, write, mail};
    p.defaultSets = {q("read")};
    return p;
}

// The space in "google drive" and the ampersand in "w&1" would break an address that was not
// encoded. The provider id triggers the permission load; tests that do not want the load reset it.
OAuthSheetInputs inputs() {
    OAuthSheetInputs in;
    in.oauthProvider = q("google drive");
    in.orgId = q("w&1");
    in.providerName = q("Drive");
    in.providerIcon = q("folder");
    in.providerColor = q("4285F4");
    in.providerId = q("drive");
    in.permissions = driveOffer(true);
    return in;
}

// begin() takes the offer from the inputs and asks the server only for the accounts.
// connectAccount() then fetches a hand-off token and opens the address, after which the sheet
// waits until the provider is announced as linked.
struct OAuthTest : ::testing::Test {
    ProviderSheetStage stage;
    ProviderOAuthModel model{stage.services(), nullptr};

    // One account already holds "mail", so a finished load can be seen in two places: the accounts
    // line is filled and "mail" joins the choice.
    void SetUp() override {
        stage.server.respond(
            "GET", q("/api/providers/:id/permissions"),
            Response::json(json::object{
                {"accounts",
                 json::array{json::object{{"id", "a1"}, {"name", "ada@work"}, {"held", {"mail"}}}}}}));
    }
    // The query of the one address opened.
    QUrlQuery opened() {
        // EXPECT is used because an ASSERT cannot return from a function that has a result. The
        // empty query at the end keeps a failed wait from reading past an empty list.
        EXPECT_TRUE(waitUntil([&] { return !stage.opened.empty(); }));
        EXPECT_EQ(stage.opened.size(), 1u);
        return stage.opened.empty() ? QUrlQuery() : QUrlQuery(stage.opened.back());
    }
};

TEST_F(OAuthTest, HeldSetsJoinTheDefaultsAndTheAddressCarriesEveryKeyEncoded) {
    model.begin(inputs());
    EXPECT_EQ(model.chosen(), permissions::Chosen{q("read")}); // the defaults at once
    // The accounts line stays blank until the load has come back, so it serves as the sign that
    // the held sets have been merged.
    ASSERT_TRUE(waitUntil([&] { return !model.accountsLine().isEmpty(); }));
    EXPECT_EQ(model.chosen(), (permissions::Chosen{q("read"), q("mail")}));
    const auto asked = stage.server.requestsTo("GET", q("/api/providers/:id/permissions"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].queryValue(q("orgId")), q("w&1"));

    model.toggleSet(q("write")); // brings read along: only write goes out
    model.selectAudience(q("shared"));
    model.connectAccount();
    ASSERT_TRUE(waitUntil([&] { return !stage.opened.empty(); }));
    ASSERT_EQ(stage.opened.size(), 1u);
    const QUrl url = stage.opened[0];
    EXPECT_EQ(url.path(), q("/auth/google drive"));
    // Everything from the question mark on is cut off, leaving the encoded path to be compared
    // with the server's base address.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded).section(u'?', 0, 0),
              stage.server.baseUrl().toString() + q("/auth/google%20drive"));
    const QUrlQuery query(url);
    // Fully decoded, because an ampersand inside a value stays as %26 in the default form.
    EXPECT_EQ(query.queryItemValue(q("orgId"), QUrl::FullyDecoded), q("w&1"));
    // A one-time hand-off, never the account's own token.
    EXPECT_EQ(query.queryItemValue(q("handoff")), q("hand-1"));
    EXPECT_FALSE(query.hasQueryItem(q("token")));
    EXPECT_FALSE(url.toString().contains(q("tok-1")));
    ASSERT_EQ(stage.server.requestsTo("POST", q("/auth/handoff")).size(), 1);
    EXPECT_FALSE(query.hasQueryItem(q("service")));
    EXPECT_EQ(query.queryItemValue(q("audience")), q("shared"));
    // The choice is now read, mail and write. "read" is dropped because "write" brings it, and the
    // others follow the offer's order: "write,mail".
    EXPECT_EQ(query.queryItemValue(q("access"), QUrl::FullyDecoded), q("write,mail"));
    // Opening the address does not end the sign-in; the sheet stays busy, and a second connect is
    // barred, until the link is announced.
    EXPECT_TRUE(model.isAuthenticating());
    EXPECT_FALSE(model.canConnect());
}

TEST_F(OAuthTest, ServiceAudienceAndAccessRules) {
    auto in = inputs();
    in.permissions = driveOffer(false);
    // An assigned service gets its key in the query; the test above leaves it unset and finds no
    // key.
    in.service = QString();
    // A team of one has nobody to share with, so the audience choice is hidden. With no size
    // given, as further down, it is shown.
    in.teamSize = 1;
    in.providerId.reset(); // no permissions request
    model.begin(in);
    EXPECT_FALSE(model.showsAudience());
    EXPECT_TRUE(model.canConnect());
    model.connectAccount();
    const QUrlQuery query = opened();
    EXPECT_TRUE(query.hasQueryItem(q("service")));
    EXPECT_TRUE(query.queryItemValue(q("service")).isEmpty());
    EXPECT_EQ(query.queryItemValue(q("audience")), q("mine")); // no default audience
    EXPECT_FALSE(query.hasQueryItem(q("access")));             // the user may not pick
    EXPECT_TRUE(stage.server.requestsTo("GET", q("/api/providers/:id/permissions")).isEmpty());

    in = inputs();
    // Without an offer the permission section disappears. The model is shown again without being
    // closed first, so begin() has to replace everything left from the earlier showing.
    in.permissions.reset();
    in.defaultAudience = q("shared");
    model.begin(in);
    EXPECT_FALSE(model.showsPermissions());
    EXPECT_TRUE(model.showsAudience()); // no team size: shown
    // opened() expects exactly one address, so the one from the first showing has to go.
    stage.opened.clear();
    model.connectAccount();
    EXPECT_EQ(opened().queryItemValue(q("audience")), q("shared"));
}

TEST_F(OAuthTest, TheButtonNeedsATickAndATokenAndTheSheetWaitsForTheLink) {
    auto in = inputs();
    in.providerId.reset();
    model.begin(in);
    // "read" is ticked by default, so this toggle unticks it. With no provider id there is no
    // load, and no held set can fill the gap.
    model.toggleSet(q("read"));
    EXPECT_FALSE(model.canConnect()); // choosable with nothing ticked
    model.toggleSet(q("mail"));
    EXPECT_TRUE(model.canConnect());

    // Without an account token the attempt fails within the call: the error is there at once and
    // the sheet does not start waiting.
    stage.environment.token.reset();
    model.connectAccount();
    EXPECT_EQ(model.error(), q("Failed to create authorization URL"));
    EXPECT_TRUE(stage.opened.empty());
    EXPECT_FALSE(model.isAuthenticating());

    QSignalSpy finished(&model, &ProviderOAuthModel::finished);
    ProviderSheets::instance().announceProviderLinked(q("drive")); // not waiting: nothing happens
    EXPECT_EQ(finished.count(), 0);
    stage.environment.token = q("tok-2");
    model.connectAccount();
    EXPECT_TRUE(model.error().isEmpty());
    // The announcement counts only while the sheet is waiting for the link, so the test first lets
    // the sign-in get as far as the browser.
    ASSERT_TRUE(waitUntil([&] { return !stage.opened.empty(); }));
    ProviderSheets::instance().announceProviderLinked(q("drive"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    ProviderSheets::instance().announceProviderLinked(q("drive")); // closed: once only
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(OAuthTest, AHandOffTheServerRefusesIsShownAndConnectIsOfferedAgain) {
    stage.server.respond("POST", q("/auth/handoff"), Response::json(500, json::object{{"error", "down"}}));
    model.begin(inputs());
    model.connectAccount();
    EXPECT_TRUE(model.isAuthenticating()); // disabled while it is minted
    ASSERT_TRUE(waitUntil([&] { return !model.isAuthenticating(); }));
    // The sheet shows its own wording here, not the "down" from the server's body.
    EXPECT_EQ(model.error(), q("Server error: Failed to mint browser handoff"));
    EXPECT_TRUE(model.canConnect());
    EXPECT_TRUE(stage.opened.empty());
}

TEST_F(OAuthTest, AHandOffThatComesBackAfterTheSheetWasShownAgainIsDropped) {
    // The first hand-off is held and then refused; later ones are minted at once.
    auto gate = stage.server.gate();
    // Atomic because the handler can block in the gate while the test goes on, so the two run side
    // by side. It is captured by reference and must stay in scope as long as requests can arrive.
    std::atomic<int> calls = 0;
    stage.server.route("POST", q("/auth/handoff"), [gate, &calls](const Request&) {
        // The first call sees 0 and goes on to the gate; the second sees 1 and gets its token at
        // once.
        if (calls++ > 0)
            return Response::json(json::object{{"token", "second"}});
        gate->wait();
        return Response::json(500, json::object{{"error", "down"}});
    });
    model.begin(inputs());
    model.connectAccount();
    // The first request must be inside the handler before the sheet is shown again. Otherwise the
    // second sign-in could arrive first and get the answer meant for the other.
    ASSERT_TRUE(gate->waitForWaiters());
    model.begin(inputs());
    EXPECT_FALSE(model.isAuthenticating()); // the new showing waits for nothing yet
    gate->open();
    // No waiters means that the handler has passed the gate. The refusal may still be on its way
    // while the second sign-in runs, and it has to be ignored then too.
    ASSERT_TRUE(waitUntil([&] { return gate->waiting() == 0; }));
    // The new showing's own sign-in opens its address; the refusal that came back for the first
    // showing is not shown and does not end its wait.
    model.connectAccount();
    ASSERT_TRUE(waitUntil([&] { return !stage.opened.empty(); }));
    // Each showing made its own request; the second did not take over the first one's hand-off.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(QUrlQuery(stage.opened[0]).queryItemValue(q("handoff")), q("second"));
    EXPECT_TRUE(model.isAuthenticating());
    EXPECT_TRUE(model.error().isEmpty());
}

// A showing whose load has come back, and which is then closed, leaves nothing running behind it:
// not the load, and not the watchdog of its request, though the sheet's clock never moves.
TEST_F(OAuthTest, NothingIsLeftRunningOnceTheLoadIsDoneAndTheSheetClosed) {
    // The launch count is global, so the test compares it with its own starting value.
    const auto running = model::runningLaunches();
    model.begin(inputs());
    ASSERT_TRUE(waitUntil([&] { return !model.accountsLine().isEmpty(); }));
    EXPECT_FALSE(model.isLoadingPermissions());
    model.dismiss();
    // The last launch may need a turn of the event loop to end, so the count is waited for and not
    // read once.
    EXPECT_TRUE(waitUntil([&] { return model::runningLaunches() == running; }))
        << model::runningLaunches() << " still running";
    EXPECT_EQ(stage.clock.sleeperCount(), 0u);
}

TEST_F(OAuthTest, AFailedPermissionLoadKeepsTheDefaults) {
    stage.server.respond("GET", q("/api/providers/:id/permissions"), Response::error(500, q("down")));
    model.begin(inputs());
    // begin() marks the load as running before it returns, so the wait below cannot end too early.
    EXPECT_TRUE(model.isLoadingPermissions());
    ASSERT_TRUE(waitUntil([&] { return !model.isLoadingPermissions(); }));
    // The defaults were ticked before the load and survive its failure. The user can still
    // connect, so the failure is not shown as an error.
    EXPECT_EQ(model.chosen(), permissions::Chosen{q("read")});
    EXPECT_TRUE(model.accountsLine().isEmpty());
    EXPECT_TRUE(model.error().isEmpty());

    QSignalSpy finished(&model, &ProviderOAuthModel::finished);
    // Closing without a link reports false, and does so once.
    model.dismiss();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
}

} // namespace
} // namespace tarvik::providers::testing
