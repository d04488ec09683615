/*
 * Checks how TokenStore keeps its remembered answers, the memo, in step with the secret store,
 * which token it picks for a server or the active account, and how cached users and storage keys
 * are written. Table-driven tests build a MemorySecretStore and TokenStore for each case so that
 * no memo carries over; the others use the fixture's secrets and tokens. Hooks in the secret store
 * place a second operation at an exact point inside the first. The number of keychain reads then
 * shows whether an answer came from the memo.
 */
#include "AuthTestFixture.h"

#include "services/auth/AuthError.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace tarvik::services;
using namespace tarvik::services::testing;
using tarvik::model::User;

namespace {

class TokenStoreTest : public AuthTest {};

// The memo tests share this one key, so their reads and changes meet on the same memo entry.
const QString kKey = QStringLiteral("tarvik_auth_token_000000000001");

using Step = std::function<void(TokenStore&, MemorySecretStore&)>;
// Stands in for a step with nothing to do; an empty std::function would throw when called.
void nothing(TokenStore&, MemorySecretStore&) {}

} // namespace

TEST_F(TokenStoreTest, MemoDecidesWhenTheKeychainIsAsked) {
    // Each case: the keychain before the first read, the steps between the first and the second
    // read, both answers and how many keychain queries the two reads made together.
    struct Case {
        const char* name;
        Step before;
        Step between;
        std::optional<QString> first;
        std::optional<QString> second;
        int queries;
    };
    // With two reads per case, one query means the second answer came from the memo and two mean
    // the keychain was asked again.
    const Case cases[] = {
        {"absence is remembered", nothing, nothing, std::nullopt, std::nullopt, 1},
        {"another program's new item stays unseen", nothing,
         [](TokenStore&, MemorySecretStore& s) { s.put(kKey, "late"); }, std::nullopt, std::nullopt, 1},
        {"activation empties the memo", nothing,
         [](TokenStore& t, MemorySecretStore& s) {
             // put goes to the keychain directly and past the memo, as a change by another program
             // would; only resetMemo makes "late" visible.
             s.put(kKey, "late");
             t.resetMemo();
         },
         std::nullopt, q("late"), 2},
        {"a saved token is answered from the memo",
         [](TokenStore&, MemorySecretStore& s) { s.put(kKey, "old"); },
         [](TokenStore& t, MemorySecretStore&) { t.saveToken(q("new"), kKey); }, q("old"), q("new"), 1},
        {"a deleted key reads empty, even when re-created elsewhere",
         [](TokenStore&, MemorySecretStore& s) { s.put(kKey, "old"); },
         [](TokenStore& t, MemorySecretStore& s) {
             // Deleting leaves the key remembered as empty, not as unknown, so "again" is not seen
             // and the first read stays the only query.
             t.deleteToken(kKey);
             s.put(kKey, "again");
         },
         q("old"), std::nullopt, 1},
        {"a keychain failure is remembered as absence",
         [](TokenStore&, MemorySecretStore& s) {
             // The item exists, so the missing answer comes from the failed read. It stays
             // remembered even after reads work again.
             s.put(kKey, "tok");
             s.setReadOutcome(SecretRead::Status::failed);
         },
         [](TokenStore&, MemorySecretStore& s) { s.setReadOutcome(std::nullopt); }, std::nullopt,
         std::nullopt, 1},
        {"a timed-out read is not remembered",
         [](TokenStore&, MemorySecretStore& s) {
             // A timeout says nothing about the item, so the memo must not keep it as absence: the
             // second read asks again and finds "tok".
             s.put(kKey, "tok");
             s.setReadOutcome(SecretRead::Status::timedOut);
         },
         [](TokenStore&, MemorySecretStore& s) { s.setReadOutcome(std::nullopt); }, std::nullopt, q("tok"),
         2},
        {"bytes that are not UTF-8 read as no token",
         [](TokenStore&, MemorySecretStore& s) { s.put(kKey, QByteArray("\xff\xfe", 2)); }, nothing,
         std::nullopt, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, as the query counts only hold for an empty memo.
        MemorySecretStore keychain;
        TokenStore store(keychain, shared, app);
        c.before(store, keychain);
        EXPECT_EQ(store.readToken(kKey), c.first);
        c.between(store, keychain);
        EXPECT_EQ(store.readToken(kKey), c.second);
        EXPECT_EQ(keychain.readCount(kKey), c.queries);
    }
}

TEST_F(TokenStoreTest, AReadRacingASaveKeepsItsAnswerButNotTheMemo) {
    secrets.put(kKey, "old");
    // The save lands after the keychain answered the read and before the read stores its answer.
    secrets.setDuringRead([this](const QString&) {
        // The hook removes itself first, so it runs for this one read only.
        secrets.setDuringRead({});
        tokens.saveToken(q("new"), kKey);
    });
    EXPECT_EQ(tokens.readToken(kKey), q("old"));
    // Clears the count of the raced read. That read returned "old" but must not write it over the
    // "new" the save put into the memo, so the next read gives "new" without a query.
    secrets.resetCounts();
    EXPECT_EQ(tokens.readToken(kKey), q("new"));
    EXPECT_EQ(secrets.readCount(), 0);
}

TEST_F(TokenStoreTest, RacingChangesLeaveTheMemoAsTheKeychain) {
    // The second change starts on another thread once the first has landed in the keychain and
    // before the first has told the memo. It may not finish first: it is given a while, then the
    // first goes on either way.
    using Change = std::function<void(TokenStore&)>;
    const Change saveA = [](TokenStore& t) { t.saveToken(q("a"), kKey); };
    const Change saveB = [](TokenStore& t) { t.saveToken(q("b"), kKey); };
    const Change remove = [](TokenStore& t) { t.deleteToken(kKey); };
    struct Case {
        const char* name;
        Change first;
        Change second;
    };
    const Case cases[] = {
        {"two saves", saveA, saveB},
        {"a save, then a delete", saveA, remove},
        {"a delete, then a save", remove, saveB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecretStore keychain;
        keychain.put(kKey, "old");
        TokenStore store(keychain, shared, app);
        std::thread second;
        std::promise<void> secondDone;
        keychain.setAfterChange([&](const QString&) {
            // Removed before the thread starts; otherwise the second change would set off the hook
            // again and start a further thread.
            keychain.setAfterChange({});
            second = std::thread([&] {
                c.second(store);
                secondDone.set_value();
            });
            // The wait has a limit because the second change may be blocked until the first is
            // done, and the first cannot go on while this hook runs. Waiting for the result
            // without a limit would then deadlock.
            secondDone.get_future().wait_for(std::chrono::milliseconds(200));
        });
        c.first(store);
        // The thread uses store, c and secondDone by reference, so it has to end before they go
        // out of scope, and before the final state is read.
        second.join();
        keychain.resetCounts();
        // Either order of landing is accepted; what counts is that both sides agree. For a save
        // followed by a delete that lands last, the keychain is empty and the memo has to answer
        // with no token.
        const auto stored = keychain.item(kKey);
        EXPECT_EQ(store.readToken(kKey),
                  stored ? std::optional<QString>(QString::fromUtf8(*stored)) : std::nullopt);
        EXPECT_EQ(keychain.readCount(), 0) << "answered from the memo";
    }
}

TEST_F(TokenStoreTest, AFailedSaveKeepsThePreviousToken) {
    secrets.put(kKey, "old");
    ASSERT_EQ(tokens.readToken(kKey), q("old"));
    // A failed save must not touch the memo at all, so the generation has to be the same
    // afterwards.
    const auto generation = tokens.memoGeneration();
    secrets.failNextWrite();
    try {
        tokens.saveToken(q("new"), kKey);
        // Reached only if saveToken does not throw; FAIL also ends the test here.
        FAIL() << "no error";
    } catch (const AuthError& error) {
        EXPECT_EQ(error.kind(), AuthError::Kind::keychainError);
        EXPECT_EQ(error.errorDescription(), q("Failed to save credentials"));
    }
    EXPECT_EQ(secrets.item(kKey), QByteArray("old"));
    EXPECT_EQ(tokens.readToken(kKey), q("old"));
    EXPECT_EQ(tokens.memoGeneration(), generation);
    // Saving must not remove the old item first: if the write then failed, the previous token
    // would be lost.
    EXPECT_EQ(secrets.removeCount(), 0);
}

TEST_F(TokenStoreTest, ATimedOutSaveLeavesTheKeyToTheKeychain) {
    secrets.put(kKey, "old");
    ASSERT_EQ(tokens.readToken(kKey), q("old"));
    // The write lands after its caller stopped waiting.
    secrets.timeOutNextWrite();
    try {
        // The caller gets the same kind of error as for a failed write, but here the new value may
        // still arrive. The memo can therefore vouch for neither "old" nor "new" and has to forget
        // the key.
        tokens.saveToken(q("new"), kKey);
        FAIL() << "no error";
    } catch (const AuthError& error) {
        EXPECT_EQ(error.kind(), AuthError::Kind::keychainError);
    }
    secrets.resetCounts();
    EXPECT_EQ(tokens.readToken(kKey), q("new"));
    // Exactly one query shows that "new" came from the keychain and not from a guess in the memo.
    EXPECT_EQ(secrets.readCount(kKey), 1);

    // A read under way when a save times out keeps its answer, but not in the memo.
    tokens.resetMemo();
    secrets.setDuringRead([this](const QString&) {
        secrets.setDuringRead({});
        secrets.timeOutNextWrite();
        // Runs inside the outer read, after the keychain has answered "new" and before that answer
        // is stored.
        EXPECT_THROW(tokens.saveToken(q("newer"), kKey), AuthError);
    });
    EXPECT_EQ(tokens.readToken(kKey), q("new"));
    // Had the outer read put its "new" into the memo, this read would repeat it and miss the value
    // that landed meanwhile.
    EXPECT_EQ(tokens.readToken(kKey), q("newer"));
}

TEST_F(TokenStoreTest, TokenForServerLookupRules) {
    const QString def = ServerConfig::defaultServerURL();
    const QString a = q("https://a.example");
    struct Case {
        const char* name;
        std::vector<ServerAccount> accounts;
        QString address;
        std::optional<QString> expected;
    };
    // Tokens: "|d1" → D1, a|u1 → none, a|u2 → A2, per-server of a → PA, of a + "/" → PS,
    // per-server of the default address → PD, of the empty text → PE.
    const Case cases[] = {
        {"default address matches the empty url", {accountOn({}, "d1"), accountOn(a, "u2")}, def, q("D1")},
        {"an account with the default address as url is not the default server's",
         {accountOn(def, "x"), accountOn({}, "d1")},
         def,
         q("D1")},
        {"first account of the server wins, even without a token",
         {accountOn(a, "u1"), accountOn(a, "u2")},
         a,
         std::nullopt},
        {"exact text: a trailing slash is another server", {accountOn(a, "u2")}, a + q("/"), q("PS")},
        {"no account: the per-server key of the address as given", {}, a, q("PA")},
        {"no account on the default server: the key of the full default address",
         {accountOn(a, "u2")},
         def,
         q("PD")},
    };
    // The first account whose address text matches decides, with no fallback: for u1 and u2 on a
    // the result is empty although u2 has A2 and the server has PA. The per-server keys count only
    // when no account matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecretStore keychain;
        keychain.put(authkeys::tokenKey(q("|d1")), "D1");
        keychain.put(authkeys::tokenKey(a + q("|u2")), "A2");
        // The token of an account stored with the default address written out. A lookup of that
        // address goes to the account with the empty url, so D1 is expected and X never is.
        keychain.put(authkeys::tokenKey(def + q("|x")), "X");
        keychain.put(authkeys::tokenKey(a), "PA");
        keychain.put(authkeys::tokenKey(a + q("/")), "PS");
        keychain.put(authkeys::tokenKey(def), "PD");
        // A decoy: without an account on the default server the key is made from its full address,
        // giving PD, not from the empty text.
        keychain.put(authkeys::tokenKey(QString()), "PE");
        storeAccounts(c.accounts);
        TokenStore store(keychain, shared, app);
        EXPECT_EQ(store.tokenForServer(c.address), c.expected);
    }
}

TEST_F(TokenStoreTest, ActiveTokenFollowsTheActiveAccountWithoutFallback) {
    const QString a = q("https://a.example");
    storeAccounts({accountOn(a, "u1"), accountOn(a, "u2")}, a + q("|u1"));
    secrets.put(authkeys::tokenKey(a + q("|u2")), "T2");
    // Present only to show that the active account's missing token is not replaced by the one
    // stored for its server.
    secrets.put(authkeys::tokenKey(a), "PER-SERVER");
    // Takes up the active account now and keeps it when the shared store is changed directly,
    // whereas currentToken looks at the store on each call.
    ServerConfig cfg(shared);

    // The active account has no token: nothing, not the server's token.
    EXPECT_EQ(tokens.currentToken(), std::nullopt);
    EXPECT_EQ(tokens.activeToken(cfg), std::nullopt);

    // Another program switches the account in the shared file: any-thread reads follow at once,
    // the observable configuration of this process does not.
    shared.setText(ServerConfig::activeAccountKey, a + q("|u2"));
    EXPECT_EQ(tokens.currentToken(), q("T2"));
    EXPECT_EQ(tokens.activeToken(cfg), std::nullopt);

    // Without any active account nobody is signed in: no token, not even one left under the
    // current server's key.
    shared.remove(ServerConfig::activeAccountKey);
    shared.setText(ServerConfig::activeServerKey, q("https://b.example"));
    secrets.put(authkeys::tokenKey(q("https://b.example")), "B");
    // A new configuration is needed here, because cfg still holds the account it was built with.
    ServerConfig signedOut(shared);
    EXPECT_EQ(tokens.currentToken(), std::nullopt);
    EXPECT_EQ(tokens.activeToken(signedOut), std::nullopt);
}

TEST_F(TokenStoreTest, CachedUserRoundTripWithoutTheAPIKey) {
    User u = user("u1");
    u.email = q("ada@mail.example");
    u.apiKey = q("secret-api-key");
    u.emailVerified = true;
    u.language = q("fr");
    tokens.saveCachedUser(u, q("|u1"));

    const auto stored = app.data(authkeys::userKey(q("|u1")));
    ASSERT_TRUE(stored);
    // Searches the raw stored bytes, so the API key is caught under whatever field name it might
    // have been written.
    EXPECT_FALSE(stored->contains("secret-api-key"));
    EXPECT_TRUE(stored->contains("\"emailVerified\"")) << "written with the field names as keys";
    EXPECT_FALSE(shared.contains(authkeys::userKey(q("|u1")))) << "cached users stay out of the shared file";

    User expected = u;
    // The API key is the only field lost on the way; the rest, including the optional ones set
    // above, has to come back equal.
    expected.apiKey.reset();
    EXPECT_EQ(tokens.loadCachedUser(q("|u1")), expected);

    // Older data in snake case reads too; data that does not decode reads as absent and stays.
    app.setData(authkeys::userKey(q("|u2")), R"({"id":"u2","username":"bo","email_verified":true})");
    const auto snake = tokens.loadCachedUser(q("|u2"));
    ASSERT_TRUE(snake);
    EXPECT_EQ(snake->emailVerified, true);
    // Without a username the data does not decode, while the entry above with id and username
    // does.
    app.setData(authkeys::userKey(q("|u3")), R"({"id":"u3"})");
    EXPECT_EQ(tokens.loadCachedUser(q("|u3")), std::nullopt);
    // Reading must not clean up what it cannot decode, so the entry is still there after the
    // failed load.
    EXPECT_TRUE(app.contains(authkeys::userKey(q("|u3"))));
    EXPECT_EQ(tokens.loadCachedUser(q("|nobody")), std::nullopt);
}

TEST_F(TokenStoreTest, KeysAreThePrefixAndTheDigestOfTheSource) {
    // Literal names pin the storage format: with another prefix or digest, tokens and users saved
    // earlier would no longer be found. The source "|u1" gives the same twelve characters in the
    // token key and the draft prefix.
    EXPECT_EQ(authkeys::tokenKey(q("|u1")), q("tarvik_auth_token_bedbf0a9a7ae"));
    EXPECT_EQ(authkeys::userKey(q("https://a.example|u1")), q("tarvik_user_8407a9f07fc6"));
    EXPECT_EQ(authkeys::draftKeyPrefix(q("|u1")), q("tarvik_composer_draft_bedbf0a9a7ae_"));
    // The default address is shortened to nothing before the bar, while another server's address
    // is kept in full, so equal user ids on two servers stay apart.
    EXPECT_EQ(authkeys::accountId(ServerConfig::defaultServerURL(), q("u1")), q("|u1"));
    EXPECT_EQ(authkeys::accountId(q("https://a.example"), q("u1")), q("https://a.example|u1"));
}
