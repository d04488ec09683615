#include "AuthTestFixture.h"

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
        server.respond("DELETE", q("/api/devices/*rest"), Response::empty(204));
        storeAccounts(
            {accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2"), accountOn(serverURL(), "u3")},
            idOf("u2"));
        for (const char* u : {"u1", "u2", "u3"}) {
            storeToken(idOf(u), (QByteArray("tok-") + u).constData());
            tokens.saveCachedUser(user(u), idOf(u));
        }
        app.setText(authkeys::kNavigationRoute, q("{\"route\":1}"));
    }

    void storePushToken() { app.setText(authkeys::kPushToken, q("push/token 1")); }
    void storeDraft(const QString& accountId, const char* context) {
        shared.setData(authkeys::draftKeyPrefix(accountId) + ServerConfig::serverKey(q(context)),
                       R"({"text":"x"})");
    }
    int draftsOf(const QString& accountId) const {
        int n = 0;
        for (const QString& key : shared.keys())
            n += key.startsWith(authkeys::draftKeyPrefix(accountId)) ? 1 : 0;
        return n;
    }
    void expectForgotten(const QString& accountId) {
        EXPECT_FALSE(secrets.contains(authkeys::tokenKey(accountId)));
        EXPECT_FALSE(app.contains(authkeys::userKey(accountId)));
        secrets.resetCounts();
        EXPECT_EQ(tokens.readToken(authkeys::tokenKey(accountId)), std::nullopt);
        EXPECT_EQ(secrets.readCount(), 0) << "the memo knows the key is empty";
    }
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeAccounts(
            {accountOn(serverURL(), "u1"), accountOn(serverURL(), "u2"), accountOn(serverURL(), "u3")},
            idOf("u2"));
        for (const char* u : {"u1", "u2", "u3"}) {
            tokens.saveToken(q("tok-") + q(u), authkeys::tokenKey(idOf(u)));
            tokens.saveCachedUser(user(u), idOf(u));
        }
        storeClears = cacheClears = reloads = routeClears = 0;
        AuthService& service = start();
        service.signOut(idOf(c.signedOut));
        settle();

        expectForgotten(idOf(c.signedOut));
        EXPECT_EQ(config->activeAccountId(), idOf(c.nextActive));
        ASSERT_TRUE(service.currentUser());
        EXPECT_EQ(service.currentUser()->id, q(c.nextActive));
        EXPECT_TRUE(service.isAuthenticated());
        EXPECT_EQ(storeClears, 1);
        EXPECT_EQ(cacheClears, 1);
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(routeClears, 0);
        EXPECT_TRUE(app.contains(authkeys::kNavigationRoute));
        auth.reset();
    }
}

TEST_F(SignOutTest, TheLastAccountSignsTheApplicationOut) {
    storeAccounts({accountOn({}, "d1")}, q("|d1"));
    storeToken(q("|d1"), "tok-d");
    shared.setText(ServerConfig::activeServerKey, q("https://elsewhere.example"));
    AuthService& service = start();
    ASSERT_TRUE(service.isAuthenticated());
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
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(storeClears, 1);
    EXPECT_EQ(cacheClears, 1);
}

TEST_F(SignOutTest, PushTokenIsUnregisteredOnlyWithBothTokens) {
    // No push token on this device: no request for anyone.
    AuthService& service = start();
    service.signOut(idOf("u2"));
    settle();

    // With a push token: one request for an account with a token, none for one without.
    storePushToken();
    tokens.deleteToken(authkeys::tokenKey(idOf("u3")));
    service.signOut(idOf("u3"));
    service.signOut(idOf("u1"));
    const auto request = server.waitForRequest("DELETE", q("/api/devices/*rest"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->rawPath, QByteArray("/api/devices/push%2Ftoken%201"));
    EXPECT_EQ(request->bearerToken(), QByteArray("tok-u1"));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        for (const auto& e : log->entries())
            if (e.message == q("[Push] Unregistered device token on sign-out"))
                return true;
        return false;
    }));
    settle();
    EXPECT_EQ(server.requestsTo("DELETE", q("/api/devices/*rest")).size(), 1);
    for (const auto& e : log->entries())
        EXPECT_FALSE(e.message.contains(q("push/token"))) << e.message.toStdString();
}

TEST_F(SignOutTest, AFailedUnregistrationOnlyLogs) {
    storePushToken();
    server.respond("DELETE", q("/api/devices/*rest"), Response::error(500, q("boom")));
    AuthService& service = start();
    service.signOut(idOf("u2"));
    EXPECT_EQ(config->activeAccountId(), idOf("u1")) << "sign-out does not wait for the request";
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        for (const auto& e : log->entries())
            if (e.level == tarvik::model::LogLevel::warn &&
                e.message.startsWith(q("[Push] Could not unregister device token: ")))
                return e.source == q("APIService");
        return false;
    }));
}

TEST_F(SignOutTest, DraftsAndShareTargetsOfTheAccountGo) {
    const QString other = q("https://other.example");
    storeDraft(idOf("u2"), "scene:s1:job-composer");
    storeDraft(idOf("u2"), "scene:s2:unsent-job");
    storeDraft(idOf("u1"), "scene:s1:job-composer");
    sharecache::update(shared, {{q("w1"), q("Mine"), serverURL()}, {q("w2"), q("Other"), other}},
                       {{q("s1"), q("S"), q("i"), {}, q("w1"), q("Mine"), serverURL()},
                        {q("s2"), q("S"), q("i"), {}, q("w2"), q("Other"), other}},
                       clock);
    AuthService& service = start();
    service.signOut(idOf("u2"));
    EXPECT_EQ(draftsOf(idOf("u2")), 0);
    EXPECT_EQ(draftsOf(idOf("u1")), 1);
    const auto worlds = sharecache::storedWorlds(shared);
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0].id, q("w2"));
    ASSERT_EQ(sharecache::storedScenes(shared).size(), 1u);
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
    EXPECT_EQ(draftsOf(idOf("u3")), 0);
    EXPECT_FALSE(service.isAuthenticated());
    EXPECT_EQ(service.currentUser(), std::nullopt);
    EXPECT_FALSE(app.contains(authkeys::kNavigationRoute));
    EXPECT_EQ(routeClears, 1);
    EXPECT_EQ(storeClears, 1);
    settle();
    EXPECT_EQ(cacheClears, 1);
    EXPECT_EQ(server.waitForRequests("DELETE", q("/api/devices/*rest"), 3).size(), 3);

    // With nothing stored only the state, navigation, store and disk cache are reset.
    server.clearRequests();
    service.signOutAll();
    settle();
    EXPECT_EQ(storeClears, 2);
    EXPECT_EQ(cacheClears, 2);
    EXPECT_EQ(routeClears, 2);
    EXPECT_TRUE(server.requests().isEmpty());
}
