/*
 * Signs accounts out through AuthService against a fake server and checks what goes and what
 * stays: tokens, cached users, the active account, the navigation route, share targets, drafts and
 * the push registration. A test fills the stores first, then calls start() for the service, then
 * signOut or signOutAll. Local state is checked straight after the call or after settle(), while
 * the DELETE request and its log line come later and are waited for. Counters such as storeClears
 * belong to the fixture, so a test that checks them after several sign-outs zeroes them or expects
 * running totals.
 */
#include "AuthTestFixture.h"
#include "QtPrinters.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "model/coding/WireHelpers.h"
#include "services/auth/ShareCaches.h"

#include <QSignalSpy>

using namespace tarvik::services;
using namespace tarvik::services::testing;

namespace {

class SignOutTest : public AuthTest {
  protected:
    // Three accounts on the fake server, each with a token and a cached user; u2 is active.
    void SetUp() override {
        AuthTest::SetUp();
        // Default answer for these tests; one that needs another outcome calls respond again for
        // the same route before signing out.
        server.respond("DELETE", q("/api/devices/*rest"), Response::empty(204));
        storeAccounts(
            {accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2"), accountOn(serverURL(), "u3")},
            idOf("u2"));
        for (const char* u : {"u1", "u2", "u3"}) {
            // The outer QByteArray holds the joined text, so constData stays valid until
            // storeToken returns. For u1 the token is "tok-u1", the value the bearer check
            // expects.
            storeToken(idOf(u), QByteArray(QByteArray("tok-") + u).constData());
            tokens.saveCachedUser(user(u), idOf(u));
        }
        // Gives sign-out a route to keep or remove: it has to survive while another account takes
        // over and go when none is left.
        app.setText(authkeys::kNavigationRoute, q("{\"route\":1}"));
    }

    // The slash and the space make the path encoding visible: as one path segment the token has to
    // travel as push%2Ftoken%201.
    void storePushToken() { app.setText(authkeys::kPushToken, q("push/token 1")); }
    void storeDraft(const QString& accountId, const char* context) {
        shared.setData(authkeys::draftKeyPrefix(accountId) + ServerConfig::serverKey(q(context)),
                       R"({"text":"x"})");
    }
    // Matches on the account's key prefix alone, so drafts of different contexts count together.
    int draftsOf(const QString& accountId) const {
        int n = 0;
        for (const QString& key : shared.keys())
            n += key.startsWith(authkeys::draftKeyPrefix(accountId)) ? 1 : 0;
        return n;
    }
    void expectForgotten(const QString& accountId) {
        EXPECT_FALSE(secrets.contains(authkeys::tokenKey(accountId)));
        EXPECT_FALSE(app.contains(authkeys::userKey(accountId)));
        // Reset after the two contains checks, so the count covers only the readToken that
        // follows. Zero reads means sign-out left the memo knowing the key is empty; a merely
        // dropped memo entry would cost one read.
        secrets.resetCounts();
        EXPECT_EQ(tokens.readToken(authkeys::tokenKey(accountId)), std::nullopt);
        EXPECT_EQ(secrets.readCount(), 0) << "the memo knows the key is empty";
    }
    // Handles the events that are already pending and does not wait for new ones, so replies from
    // the server need waitUntil or waitForRequest instead.
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(SignOutTest, SwitchesToTheFirstRemainingAccount) {
    struct Case {
        const char* name;
        const char* signedOut;
        const char* nextActive;
    };
    // The first account of the remaining list becomes active, whichever was active before.
    const Case cases[] = {
        {"the active account", "u2", "u1"},
        {"a non-active account while the second is active", "u3", "u1"},
        {"the first account", "u1", "u2"},
        {"an account that is not stored", "u9", "u1"},
    };
    // With u3 signed out the list is u1, u2 and u1 takes over although u2 was active; with u1
    // signed out it is u2, u3 and u2 takes over. The unknown u9 leaves the list whole, yet u1
    // still becomes active and the same resets run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeAccounts(
            {accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2"), accountOn(serverURL(), "u3")},
            idOf("u2"));
        for (const char* u : {"u1", "u2", "u3"}) {
            // Saved through the TokenStore because its memo remembers the key signed out in the
            // previous round as empty. An item put only into the secret store would stay unseen
            // behind that answer.
            tokens.saveToken(q("tok-") + q(u), authkeys::tokenKey(idOf(u)));
            tokens.saveCachedUser(user(u), idOf(u));
        }
        // Zeroed before start(), so the totals below cover starting the service as well as the
        // sign-out.
        storeClears = cacheClears = reloads = routeClears = windowClears = 0;
        AuthService& service = start();
        service.signOut(idOf(c.signedOut));
        settle();

        expectForgotten(idOf(c.signedOut));
        EXPECT_EQ(config->activeAccountId(), idOf(c.nextActive));
        ASSERT_TRUE(service.currentUser());
        EXPECT_EQ(service.currentUser()->id, q(c.nextActive));
        EXPECT_TRUE(service.isAuthenticated());
        EXPECT_EQ(storeClears, 1);
        EXPECT_EQ(windowClears, 1);
        EXPECT_EQ(cacheClears, 1);
        EXPECT_EQ(reloads, 1);
        // The route is dropped only when no account remains, so here it has to stay both in memory
        // and in storage.
        EXPECT_EQ(routeClears, 0);
        EXPECT_TRUE(app.contains(authkeys::kNavigationRoute));
        // Ends this round's service before the next round stores the accounts again.
        auth.reset();
    }
}

TEST_F(SignOutTest, TheLastAccountSignsTheApplicationOut) {
    // An account on the default server has an empty address, so its id is "|d1" with nothing
    // before the bar.
    storeAccounts({accountOn({}, "d1")}, q("|d1"));
    storeToken(q("|d1"), "tok-d");
    // A different server is stored first, so the default address expected after sign-out cannot
    // simply be left over from the setup.
    shared.setText(ServerConfig::activeServerKey, q("https://elsewhere.example"));
    AuthService& service = start();
    ASSERT_TRUE(service.isAuthenticated());
    // Attached after start(), so the single expected signal is the change from signed in to signed
    // out.
    QSignalSpy authChanges(&service, &AuthService::isAuthenticatedChanged);

    service.signOut(q("|d1"));
    settle();
    EXPECT_FALSE(service.isAuthenticated());
    EXPECT_EQ(service.currentUser(), std::nullopt);
    EXPECT_EQ(authChanges.count(), 1);
    EXPECT_EQ(config->activeAccountId(), std::nullopt);
    EXPECT_EQ(config->activeServerURL(), ServerConfig::defaultServerURL());
    EXPECT_FALSE(app.contains(authkeys::kNavigationRoute));
    EXPECT_EQ(routeClears, 1);
    // With no account to switch to there is nothing to load, unlike the switch to a remaining
    // account, which reloads once.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(storeClears, 1);
    EXPECT_EQ(windowClears, 1);
    EXPECT_EQ(cacheClears, 1);
}

TEST_F(SignOutTest, PushTokenIsUnregisteredOnlyWithBothTokens) {
    // No push token on this device: no request for anyone.
    AuthService& service = start();
    // A request sent by mistake here would not fail at once; it shows up in the total of one at
    // the end of the test.
    service.signOut(idOf("u2"));
    settle();

    // With a push token: one request for an account with a token, none for one without.
    storePushToken();
    // Removes only the token: u3 is still a stored account, so its sign-out runs in full but has
    // no credentials for a request.
    tokens.deleteToken(authkeys::tokenKey(idOf("u3")));
    service.signOut(idOf("u3"));
    service.signOut(idOf("u1"));
    const auto request = server.waitForRequest("DELETE", q("/api/devices/*rest"));
    ASSERT_TRUE(request);
    // Compared in raw form, since decoding would turn %2F back into a slash and hide a token split
    // over two segments.
    EXPECT_EQ(request->rawPath, QByteArray("/api/devices/push%2Ftoken%201"));
    EXPECT_EQ(request->bearerToken(), QByteArray("tok-u1"));
    // Sent with the account's credentials like the client's other calls for a named account.
    EXPECT_EQ(request->header("X-Tarvik-Client"), tarvik::api::APIService::clientVersion().toUtf8());
    EXPECT_EQ(request->header("X-Tarvik-Timezone"), tarvik::api::APIService::timeZoneIdentifier().toUtf8());
    EXPECT_EQ(request->header("Content-Type"), std::nullopt) << "no body";
    // The success line shows that the reply was handled, so the count and the log checks below
    // look at a finished exchange.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        for (const auto& e : log->entries())
            if (e.message == q("[Push] Unregistered device token on sign-out"))
                return true;
        return false;
    }));
    settle();
    // One request over three sign-outs: none for u2 without a push token, none for u3 without an
    // account token, one for u1.
    EXPECT_EQ(server.requestsTo("DELETE", q("/api/devices/*rest")).size(), 1);
    for (const auto& e : log->entries())
        EXPECT_FALSE(e.message.contains(q("push/token"))) << e.message.toStdString();
}

TEST_F(SignOutTest, APushTokenThatIsNoPathSegmentIsNeverSent) {
    AuthService& service = start();
    // Percent-encoding leaves dots as they are, and URL resolution reads these two as path steps:
    // /api/devices/.. would lead to /api/ and not to a device. Both accounts have a token, so only
    // the push token can stop the request.
    const char* cases[][2] = {{".", "u1"}, {"..", "u3"}};
    for (const auto& [pushToken, account] : cases) {
        SCOPED_TRACE(pushToken);
        app.setText(authkeys::kPushToken, q(pushToken));
        log->clear();
        service.signOut(idOf(account));
        // The log line marks the end of the attempt. Looking for a DELETE before it appears would
        // pass without proving anything.
        ASSERT_TRUE(tarvik::testing::waitUntil([&] {
            for (const auto& e : log->entries())
                if (e.message.startsWith(q("[Push] ")))
                    return true;
            return false;
        }));
        for (const auto& e : log->entries()) {
            if (e.message.startsWith(q("[Push] "))) {
                EXPECT_EQ(e.message, q("[Push] Could not unregister device token: Invalid server URL"));
            }
        }
        // Requests are not cleared between the rounds, so the second round checks the first one
        // again.
        for (const auto& request : server.requests())
            EXPECT_NE(request.method, QByteArray("DELETE")) << request.rawPath.toStdString();
    }
}

TEST_F(SignOutTest, AFailedUnregistrationOnlyLogs) {
    storePushToken();
    server.respond("DELETE", q("/api/devices/*rest"), Response::error(500, q("boom")));
    AuthService& service = start();
    service.signOut(idOf("u2"));
    // Checked before the event loop runs again, so the switch to u1 has to be complete when
    // signOut returns.
    EXPECT_EQ(config->activeAccountId(), idOf("u1")) << "sign-out does not wait for the request";
    // The first matching warning decides: if its source is not APIService the condition stays
    // false and the wait runs out.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        for (const auto& e : log->entries())
            if (e.level == tarvik::model::LogLevel::warn &&
                e.message.startsWith(q("[Push] Could not unregister device token: ")))
                return e.source == q("APIService");
        return false;
    }));
}

TEST_F(SignOutTest, TheUnregistrationOutcomeIsLoggedWithoutThePushToken) {
    using tarvik::model::LogLevel;
    struct Case {
        const char* name;
        const char* signedOut;
        Response response;
        LogLevel level;
        QString message;
    };
    const QString failed = q("[Push] Could not unregister device token: ");
    // Each case signs out a different account, because one that is already signed out has no token
    // left and would send no request.
    const Case cases[] = {
        {"unregistered", "u1", Response::empty(204), LogLevel::info,
         q("[Push] Unregistered device token on sign-out")},
        {"a refused token is an expired session", "u2", Response::error(401, q("no")), LogLevel::warn,
         failed + tarvik::api::APIError::unauthorized().errorDescription()},
        {"another status names the request, token masked", "u3", Response::error(500, q("boom")),
         LogLevel::warn, failed + q("Server error: DELETE /api/devices/<device token> \u2192 500")},
    };
    storePushToken();
    AuthService& service = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before signOut, which starts the request that gets this answer.
        server.respond("DELETE", q("/api/devices/*rest"), c.response);
        log->clear();
        service.signOut(idOf(c.signedOut));
        ASSERT_TRUE(tarvik::testing::waitUntil([&] {
            for (const auto& e : log->entries())
                if (e.message.startsWith(q("[Push] ")))
                    return true;
            return false;
        }));
        std::vector<std::pair<LogLevel, QString>> lines;
        for (const auto& e : log->entries())
            if (e.message.startsWith(q("[Push] ")))
                lines.emplace_back(e.level, e.message);
        // Exactly one line per sign-out. The assert also guards the two accesses to lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, c.level);
        EXPECT_EQ(lines[0].second, c.message);
    }
}

TEST_F(SignOutTest, ShareTargetsOfTheAccountGoAndItsDraftsStay) {
    const QString other = q("https://other.example");
    const QString otherId = idOn(other, "o1");
    storeAccounts({accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2"), accountOn(serverURL(), "u3"),
                   accountOn(other, "o1")},
                  idOf("u2"));
    storeDraft(idOf("u2"), "scene:s1:job-composer");
    storeDraft(idOf("u2"), "scene:s2:unsent-job");
    storeDraft(idOf("u1"), "scene:s1:job-composer");
    storeDraft(otherId, "scene:s2:job-composer");
    // One world and one scene for each server, so it can be seen which server's entries a sign-out
    // removes.
    sharecache::update(shared, {{q("w1"), q("Mine"), serverURL()}, {q("w2"), q("Other"), other}},
                       {{q("s1"), q("S"), q("i"), {}, q("w1"), q("Mine"), serverURL()},
                        {q("s2"), q("S"), q("i"), {}, q("w2"), q("Other"), other}},
                       clock);
    AuthService& service = start();
    service.signOut(idOf("u2"));
    EXPECT_EQ(draftsOf(idOf("u2")), 2) << "drafts come back when the account signs in again";
    EXPECT_EQ(draftsOf(idOf("u1")), 1);
    EXPECT_EQ(sharecache::storedWorlds(shared).size(), 2u) << "u1 and u3 still use that server";

    service.signOut(otherId);
    // The sign-out of o1 removes w2 and s2, as no other account uses that server, but the draft
    // belongs to the account and stays.
    EXPECT_EQ(draftsOf(otherId), 1);
    const auto worlds = sharecache::storedWorlds(shared);
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0].id, q("w1"));
    const auto scenes = sharecache::storedScenes(shared);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].id, q("s1"));
}

TEST_F(SignOutTest, ShareTargetsGoWithTheLastAccountOfTheirServer) {
    const QString a = q("https://a.example");
    const QString b = q("https://b.example");
    struct Case {
        const char* name;
        std::vector<ServerAccount> accounts;
        std::optional<QString> signedOut; // nothing: every account
        std::vector<QString> worldsLeft;
    };
    // Only entries of the signed-out account's server are at stake, not a sweep of unused ones: wb
    // stays in the first case although no account is on b. wd has no address and counts for the
    // default server, so it goes with d1 but survives when the accounts on a and b all sign out.
    const Case cases[] = {
        {"another account of the server stays",
         {accountOn(a, "u1"), accountOn(a, "u2")},
         idOn(a, "u2"),
         {q("wa"), q("wb"), q("wd")}},
        {"the last account of its server",
         {accountOn(a, "u1"), accountOn(b, "u1")},
         idOn(b, "u1"),
         {q("wa"), q("wd")}},
        {"an account that is not stored, its server still used",
         {accountOn(a, "u1")},
         idOn(a, "u9"),
         {q("wa"), q("wb"), q("wd")}},
        {"the default server: entries without an address go too",
         {accountOn({}, "d1"), accountOn(a, "u1")},
         q("|d1"),
         {q("wa"), q("wb")}},
        {"every account, two on one server",
         {accountOn(a, "u1"), accountOn(a, "u2"), accountOn(b, "u1")},
         std::nullopt,
         {q("wd")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeAccounts(c.accounts, c.accounts.front().id());
        sharecache::update(shared,
                           {{q("wa"), q("A"), a}, {q("wb"), q("B"), b}, {q("wd"), q("D"), std::nullopt}},
                           {{q("sa"), q("S"), q("i"), {}, q("wa"), q("A"), a}}, clock);
        AuthService& service = start();
        if (c.signedOut)
            service.signOut(*c.signedOut);
        else
            service.signOutAll();
        // Read without settle(), so the share targets have to be gone when the sign-out call
        // returns.
        std::vector<QString> left;
        for (const auto& world : sharecache::storedWorlds(shared))
            left.push_back(world.id);
        // Compares whole vectors, so the remaining worlds also have to keep their order.
        EXPECT_EQ(left, c.worldsLeft);
        // The scene of a.example goes exactly when its world does.
        const bool aLeft = std::find(left.begin(), left.end(), q("wa")) != left.end();
        EXPECT_EQ(sharecache::storedScenes(shared).size(), aLeft ? 1u : 0u);
        auth.reset();
    }
}

TEST_F(SignOutTest, SignOutAll) {
    storePushToken();
    storeDraft(idOf("u3"), "scene:s1:job-composer");
    AuthService& service = start();
    service.signOutAll();
    EXPECT_TRUE(config->accounts().empty());
    EXPECT_EQ(config->activeAccountId(), std::nullopt);
    EXPECT_EQ(config->activeServerURL(), ServerConfig::defaultServerURL());
    for (const char* u : {"u1", "u2", "u3"})
        expectForgotten(idOf(u));
    EXPECT_EQ(draftsOf(idOf("u3")), 1);
    EXPECT_FALSE(service.isAuthenticated());
    EXPECT_EQ(service.currentUser(), std::nullopt);
    EXPECT_FALSE(app.contains(authkeys::kNavigationRoute));
    EXPECT_EQ(routeClears, 1);
    EXPECT_EQ(storeClears, 1);
    EXPECT_EQ(windowClears, 1);
    // The checks above ran before pending events were handled; the cache clear is looked at only
    // afterwards.
    settle();
    EXPECT_EQ(cacheClears, 1);
    // One request for each account, since all three have a token and the push token is stored.
    EXPECT_EQ(server.waitForRequests("DELETE", q("/api/devices/*rest"), 3).size(), 3);

    // With nothing stored only the state, navigation, store and disk cache are reset.
    server.clearRequests();
    service.signOutAll();
    settle();
    EXPECT_EQ(storeClears, 2);
    EXPECT_EQ(windowClears, 2);
    EXPECT_EQ(cacheClears, 2);
    EXPECT_EQ(routeClears, 2);
    EXPECT_TRUE(server.requests().isEmpty());
}
