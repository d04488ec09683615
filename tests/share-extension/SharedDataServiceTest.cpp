// The account store reading what the application's settings and secret-store layers wrote.

#include "ShareStoreFixture.h"

#include <gtest/gtest.h>

#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"

#include <QCryptographicHash>

namespace tarvik::share::test {
namespace {

using services::ServerConfig;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The name under which a token is kept. The source is an account's id or a server's address, so
// both sorts of item are named by the same rule.
QString tokenItem(const QString& source) {
    return services::authkeys::tokenKey(source);
}

// The first 6 bytes of the SHA-256 digest, written as 12 hex digits. A null text is accepted and
// hashed as no bytes at all.
TEST(ShareStoreKeys, ShortHashIsTheStartOfTheDigest) {
    EXPECT_EQ(shortHash(q("abc")), q("ba7816bf8f01"));
    EXPECT_EQ(shortHash(QString()), q("e3b0c44298fc"));
    // Texts are hashed as UTF-8, unchanged (no normalisation, no trimming).
    const QString accented = QString::fromUtf8("caf\u00e9");
    // The digest is cut while it is still raw bytes, so left(6) means 6 bytes and not 6 digits.
    // The accented letter counts as two bytes in UTF-8.
    EXPECT_EQ(shortHash(accented),
              QString::fromLatin1(
                  QCryptographicHash::hash(accented.toUtf8(), QCryptographicHash::Sha256).left(6).toHex()));
    // A trailing slash changes the hash, so two spellings of one address are two different
    // sources.
    EXPECT_NE(shortHash(q("https://a.example")), shortHash(q("https://a.example/")));
}

TEST(ShareStoreServer, StoredAddressesAndTheirFallbacks) {
    // A missing value and an empty one are different cases: missing means the key is never stored,
    // empty means it is stored without text.
    struct Case {
        const char* name;
        std::optional<QString> active;
        std::optional<QString> legacy;
        QString expected;
    };
    const QString fallback = ServerConfig::defaultServerURL();
    // The legacy address counts only while no active one is stored. An active address that is
    // stored but empty leads to the built-in server, not to the legacy one. Blanks and the last
    // slash come back untouched, so any trimming is up to the caller.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, fallback},
        {"an empty active address hides the legacy one", q(""), q("https://old.example"), fallback},
        {"the legacy address alone", std::nullopt, q("https://old.example"), q("https://old.example")},
        {"the active address wins", q("https://new.example"), q("https://old.example"),
         q("https://new.example")},
        {"kept as stored", q(" https://x.example/ "), std::nullopt, q(" https://x.example/ ")},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that no key is left over from the one before.
        ShareStore s;
        if (c.active)
            s.shared->setText(ServerConfig::activeServerKey, *c.active);
        if (c.legacy)
            s.shared->setText(ServerConfig::serverURLKey, *c.legacy);
        EXPECT_EQ(s.store->serverURL(), c.expected) << c.name;
    }
}

// The active account's item comes first, then the server's, and last the item without a server,
// which counts only while the built-in server is in use. That last rule keeps a token from going
// to a server it was not issued for.
TEST(ShareStoreTokens, LookupOrder) {
    // An account's id is the server's address, a bar and the user's id.
    const QString account = q("https://work.example|u1");
    const QString server = q("https://work.example");
    const QString fallback = ServerConfig::defaultServerURL();
    struct Case {
        const char* name;
        std::optional<QString> activeServer;
        bool activeAccount;
        std::vector<std::pair<QString, QByteArray>> items;
        std::optional<QString> expected;
    };
    // The first cases take away one item at a time: with all three the answer is "acct", without
    // the account's item it is "srv". Bytes that are not UTF-8 count as no item and the search
    // goes on. With only the old item left, the work server gets no token, while the built-in one
    // gets "old".
    const Case cases[] = {
        {"the active account's item",
         server,
         true,
         {{tokenItem(account), "acct"}, {tokenItem(server), "srv"}, {q("tarvik_auth_token"), "old"}},
         q("acct")},
        {"the server's item when the account has none",
         server,
         true,
         {{tokenItem(server), "srv"}, {q("tarvik_auth_token"), "old"}},
         q("srv")},
        {"an account item that is not UTF-8 is missing",
         server,
         true,
         {{tokenItem(account), QByteArray("\xff\xfe", 2)}, {tokenItem(server), "srv"}},
         q("srv")},
        {"the item of no server for the built-in server",
         std::nullopt,
         false,
         {{q("tarvik_auth_token"), "old"}},
         q("old")},
        {"the item of no server is never sent to another server",
         server,
         true,
         {{q("tarvik_auth_token"), "old"}},
         std::nullopt},
        {"nothing at all", std::nullopt, false, {}, std::nullopt},
        {"the built-in server's own item",
         std::nullopt,
         false,
         {{tokenItem(fallback), "builtin"}, {q("tarvik_auth_token"), "old"}},
         q("builtin")},
    };
    for (const Case& c : cases) {
        ShareStore s;
        if (c.activeServer)
            s.shared->setText(ServerConfig::activeServerKey, *c.activeServer);
        if (c.activeAccount)
            s.shared->setText(ServerConfig::activeAccountKey, account);
        // Items go straight into the secret store as bytes, which is how a value that is not UTF-8
        // can be put there.
        for (const auto& [key, value] : c.items)
            s.secrets.put(key, value);
        EXPECT_EQ(s.store->authToken(), c.expected) << c.name;
    }
}

// Checks that both sides agree on key names and formats: the application's classes write, the
// share program's store reads, and no key is written by hand.
TEST(ShareStoreTokens, ReadsWhatTheApplicationWrote) {
    // The application's own layers write the account and its token...
    QTemporaryDir folder;
    // Kept outside the block below because it lives in memory: both halves must use this one
    // object. The settings meet only through the folder.
    services::MemorySecretStore keychain;
    const services::ServerAccount account{q("https://work.example"), q("u7"), q("Ada"), q("ada@work.example"),
                                          std::nullopt};
    {
        // The writing objects live only in this block, so they are gone before the same folder is
        // opened again for reading.
        model::Settings appShared(folder.path(), model::Settings::Kind::shared);
        model::Settings appOwn(folder.path(), model::Settings::Kind::app);
        ServerConfig config(appShared);
        config.upsertAccount(account);
        config.setActiveAccount(account.id());
        services::TokenStore tokens(keychain, appShared, appOwn);
        // The token is saved under the account's id, the same id that was made active. The lookup
        // below finds it only because the two match.
        tokens.saveToken(q("secret-7"), tokenItem(account.id()));
        appShared.setText(SharedDataService::accentHexKey, q("FF8800"));
    }
    // ...and the share program, opening the same file afresh, finds them.
    model::Settings shared(folder.path(), model::Settings::Kind::shared);
    model::Settings own(folder.path(), model::Settings::Kind::app);
    services::TokenStore tokens(keychain, shared, own);
    model::ManualClock clock;
    SharedDataService store(shared, tokens, clock);
    EXPECT_EQ(store.serverURL(), q("https://work.example"));
    EXPECT_EQ(store.activeAccountId(), account.id());
    EXPECT_EQ(store.authToken(), q("secret-7"));
    EXPECT_EQ(store.accentHex(), q("FF8800"));
}

// Only a missing key gives the default colour. A null text that was stored counts as present and
// comes back empty.
TEST(ShareStoreAccent, AbsentGivesTheDefaultAndEmptyStaysEmpty) {
    ShareStore s;
    EXPECT_EQ(s.store->accentHex(), q("34D058"));
    s.shared->setText(SharedDataService::accentHexKey, QString());
    EXPECT_EQ(s.store->accentHex(), QString());
}

// The choice goes in three steps: the scene last shared to, then the scene last opened if that was
// less than a day ago, then the newest of the recent scenes.
TEST(ShareStoreScenes, PreferredScene) {
    // The older scene stands first, so taking the first entry without comparing the times would
    // give the wrong answer.
    const QByteArray recent = R"([{"id":"older","name":"O","orgId":"w","orgName":"W","lastUsed":100},)"
                              R"({"id":"newest","name":"N","orgId":"w","orgName":"W","lastUsed":300}])";
    struct Case {
        const char* name;
        std::optional<QString> lastShare;
        std::optional<double> openedSecondsAgo; // none: no time stored; 0 stores the time 0
        bool storeZeroTime;
        std::optional<QString> expected;
    };
    // A day is 86400 seconds: an age of 86399 still counts, 86400 no longer does. A time 500
    // seconds ahead gives an age of -500, which is below the limit and so counts as recent.
    const Case cases[] = {
        {"the last share wins", q("shared"), 10, false, q("shared")},
        {"opened a moment under a day ago", std::nullopt, 86399, false, q("last")},
        {"opened a day ago falls through", std::nullopt, 86400, false, q("newest")},
        {"an open in the future counts as recent", std::nullopt, -500, false, q("last")},
        {"a stored time of 0 is ignored", std::nullopt, std::nullopt, true, q("newest")},
    };
    for (const Case& c : cases) {
        ShareStore s;
        // The last opened scene is stored in every case, so only its time decides whether it is
        // used.
        s.shared->setText(SharedDataService::lastSceneKey, q("last"));
        s.shared->setData(SharedDataService::recentScenesKey, recent);
        if (c.lastShare)
            s.store->setLastShareSceneId(*c.lastShare);
        // The table gives ages, and the stored value is a point in time, so the age is taken from
        // the clock's now. A stored 0 cannot be written as a fixed age and has its own flag.
        if (c.openedSecondsAgo)
            s.shared->setNumber(SharedDataService::lastOpenTimestampKey,
                                s.clock.now().unixSeconds() - *c.openedSecondsAgo);
        if (c.storeZeroTime)
            s.shared->setNumber(SharedDataService::lastOpenTimestampKey, 0);
        EXPECT_EQ(s.store->preferredSceneId(), c.expected) << c.name;
    }
    // With nothing stored there is no scene to prefer, and the answer is no value instead of an
    // empty id.
    ShareStore empty;
    EXPECT_EQ(empty.store->preferredSceneId(), std::nullopt);
}

// b was used at 9 and comes first. a and c were both used at 5 and keep their stored order, which
// a sort that is not stable could change. An unknown key such as extra is ignored, and a null tint
// is the same as none.
TEST(ShareStoreScenes, RecentScenesSortNewestFirstAndStably) {
    ShareStore s;
    s.shared->setData(SharedDataService::recentScenesKey,
                      R"([{"id":"a","name":"A","orgId":"w","orgName":"W","lastUsed":5,"extra":1},)"
                      R"({"id":"b","name":"B","orgId":"w","orgName":"W","lastUsed":9,"icon":"star"},)"
                      R"({"id":"c","name":"C","orgId":"w","orgName":"W","lastUsed":5,"tint":null}])");
    const auto scenes = s.store->recentScenes();
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].id, q("b"));
    EXPECT_EQ(scenes[0].icon, q("star"));
    EXPECT_EQ(scenes[1].id, q("a"));
    EXPECT_EQ(scenes[2].id, q("c"));
    EXPECT_EQ(scenes[2].tint, std::nullopt);

    // The first entry is complete and would do alone, yet the list is decoded as a whole, so it is
    // lost with the second.
    s.shared->setData(SharedDataService::recentScenesKey,
                      R"([{"id":"a","name":"A","orgId":"w","orgName":"W","lastUsed":5},)"
                      R"({"id":"b","name":"B","orgId":"w","lastUsed":9}])");
    EXPECT_TRUE(s.store->recentScenes().empty()) << "one entry without orgName spoils the list";
}

// The cache is stricter than the recent scenes above: a scene must have an icon here. A tint and a
// server address may be missing. Content that cannot be decoded reads as an empty list.
TEST(ShareStoreCache, ReadsAndWritesTheShareCache) {
    ShareStore s;
    s.shared->setData(q("share_cached_scenes"),
                      R"([{"id":"s1","name":"Notes","icon":"doc","orgId":"w","orgName":"W"}])");
    const auto scenes = s.store->cachedScenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].tint, std::nullopt);
    EXPECT_EQ(scenes[0].serverURL, std::nullopt);

    s.shared->setData(q("share_cached_scenes"), R"([{"id":"s1","name":"Notes","orgId":"w","orgName":"W"}])");
    EXPECT_TRUE(s.store->cachedScenes().empty()) << "a scene without an icon spoils the list";
    s.shared->setData(q("share_cached_orgs"), "not json");
    EXPECT_TRUE(s.store->cachedOrgs().empty());

    // Empty lists are written as "[]" and not left out, so a save replaces what was cached before.
    // The unusable texts stored above are gone after this call. The time of the save is the
    // clock's, in seconds.
    s.store->saveCache({}, {});
    EXPECT_EQ(s.shared->data(q("share_cached_orgs")), QByteArray("[]"));
    EXPECT_EQ(s.shared->data(q("share_cached_scenes")), QByteArray("[]"));
    EXPECT_EQ(s.shared->number(q("share_cache_timestamp")), s.clock.now().unixSeconds());

    s.store->saveCache({{q("w"), q("World"), std::nullopt}}, {});
    const auto orgs = s.store->cachedOrgs();
    ASSERT_EQ(orgs.size(), 1u);
    EXPECT_EQ(orgs[0].name, q("World"));
    // The value that is not set is left out of the stored text, not written as null.
    EXPECT_EQ(s.shared->data(q("share_cached_orgs")), QByteArray(R"([{"id":"w","name":"World"}])"));
}

TEST(ShareStoreColour, HexTexts) {
    struct Case {
        const char* hex;
        int r, g, b, a;
    };
    // Characters that are neither letters nor digits are dropped before the length decides. Three
    // digits are doubled, so F00 is FF0000, and eight digits start with the alpha, so 80 gives
    // 128. Another length gives the default 66, 133, 244. Reading stops at the first letter that
    // is not hex: 12G456 has six characters but yields only 0x12, which lands in the blue part,
    // and GG0000 yields 0.
    const Case cases[] = {
        {"#FF0000", 255, 0, 0, 255},  {"80FF0000", 255, 0, 0, 128}, {"F00", 255, 0, 0, 255},
        {"12345", 66, 133, 244, 255}, {"GG0000", 0, 0, 0, 255},     {"  #34d058!", 0x34, 0xD0, 0x58, 255},
        {"", 66, 133, 244, 255},      {"12G456", 0, 0, 0x12, 255},
    };
    for (const Case& c : cases) {
        const QColor colour = hexColor(q(c.hex));
        EXPECT_EQ(colour.red(), c.r) << c.hex;
        EXPECT_EQ(colour.green(), c.g) << c.hex;
        EXPECT_EQ(colour.blue(), c.b) << c.hex;
        EXPECT_EQ(colour.alpha(), c.a) << c.hex;
    }
}

} // namespace
} // namespace tarvik::share::test
