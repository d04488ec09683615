/*
 * Pins how ServerConfig keeps the account list, the active account and the active server address
 * in a shared settings file, and what it falls back to when parts are absent or unreadable. Cases
 * that touch settings each get a fresh Folder: they seed the file, construct a ServerConfig where
 * one is needed, act on it, and compare the object with what is stored. Seeding has to come before
 * construction, because that is when the start-up rules read the file. Ids, digests and host names
 * are checked without any file.
 */
#include "services/ServerConfig.h"

#include "model/core/Settings.h"

#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using tarvik::model::Settings;
using tarvik::services::ServerAccount;
using tarvik::services::ServerConfig;

namespace {

// Asked of the code under test, so the cases do not repeat the address. An account on this server
// has an empty url, not this text.
const QString kDefault = ServerConfig::defaultServerURL();

QString q(const char* s) {
    return QString::fromUtf8(s);
}

ServerAccount account(const char* url, const char* user, const char* name = "Name") {
    return ServerAccount{q(url), q(user), q(name), q(user) + QStringLiteral("@mail.example"), std::nullopt};
}

// dir must be declared before settings: members are initialised in order of declaration, and
// settings is opened on dir's path.
struct Folder {
    QTemporaryDir dir;
    Settings settings{dir.path(), Settings::Kind::shared};

    std::optional<QString> text(QLatin1String key) const { return settings.text(key); }
    // Writes the list past ServerConfig, so that a later construction finds it as an existing
    // file. It must be stored as data, since a list stored as text is not recognised.
    void storeAccounts(const std::vector<ServerAccount>& accounts) {
        settings.setData(ServerConfig::accountsKey, tarvik::model::plainJSONEncoder().encode(accounts));
    }
};

std::vector<QString> idsOf(const std::vector<ServerAccount>& accounts) {
    std::vector<QString> ids;
    for (const auto& a : accounts)
        ids.push_back(a.id());
    return ids;
}

} // namespace

TEST(ServerConfig, AccountIdParts) {
    struct Case {
        const char* id;
        QString server;
        std::optional<QString> user;
    };
    const Case cases[] = {
        {"|u1", kDefault, q("u1")},
        {"https://a.example|u2", q("https://a.example"), q("u2")},
        {"https://a.example", q("https://a.example"), std::nullopt},
        {"https://a.example|", q("https://a.example"), std::nullopt},
        {"https://a.example|u|v", q("https://a.example"), q("u|v")},
        {"", kDefault, std::nullopt},
        {"|", kDefault, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ServerConfig::serverURLOfAccount(q(c.id)), c.server);
        EXPECT_EQ(ServerConfig::userIdOfAccount(q(c.id)), c.user);
    }
    // The id keeps the url as it is in the account: for the built-in server it starts with the bar
    // and does not hold the full address.
    EXPECT_EQ(account("", "u1").id(), QStringLiteral("|u1"));
    EXPECT_EQ(account("https://a.example", "u1").id(), QStringLiteral("https://a.example|u1"));
}

TEST(ServerConfig, ServerKeyIsAFixedDigestPrefix) {
    // The share program derives the same names from the same inputs: digest, length and case are fixed.
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example|u1", "8407a9f07fc6"},
        {"|u1", "bedbf0a9a7ae"},
        {"https://a.example", "38612c965a9c"},
        {" https://a.example", "82ce66fe7667"},
        {"\xc3\xa9", "4a99557e4033"},
    };
    // Each key is 12 lower-case hex digits. The address with a leading space has a key of its own,
    // so callers must pass exactly the same text to get the same name.
    for (const auto& [text, key] : cases)
        EXPECT_EQ(ServerConfig::serverKey(q(text)), q(key)) << text;
    // Both texts show an accented e, one as a single code point and the other as e with a
    // combining accent, and they must keep different keys.
    EXPECT_NE(ServerConfig::serverKey(q("\xc3\xa9")), ServerConfig::serverKey(q("e\xcc\x81")))
        << "no normalisation";
}

TEST(ServerConfig, DisplayHost) {
    EXPECT_EQ(account("", "u").displayHost(), QStringLiteral("Tarvik Cloud"));
    // Scheme, port and path are dropped. An address without a scheme, or one that cannot be
    // parsed, is shown as it was stored.
    EXPECT_EQ(account("https://work.example.org:8443/base", "u").displayHost(),
              QStringLiteral("work.example.org"));
    EXPECT_EQ(account("work.example.org", "u").displayHost(), QStringLiteral("work.example.org"));
    EXPECT_EQ(account("http://[bad", "u").displayHost(), QStringLiteral("http://[bad"));
}

// Covers the static read, which needs no ServerConfig object. Here a stored but empty active
// address counts as an answer and gives the built-in server; start-up treats the same file
// differently and goes on to the typed address.
TEST(ServerConfig, CurrentServerURLReadsTheFileEachTime) {
    struct Case {
        const char* name;
        // The optional keeps a missing key apart from an empty value, because the two lead to
        // different answers.
        std::optional<const char*> active;
        std::optional<const char*> typed;
        QString expected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, kDefault},
        {"empty active wins over typed", "", "https://typed.example", kDefault},
        {"typed only when active is missing", std::nullopt, "https://typed.example",
         q("https://typed.example")},
        {"active as stored, untrimmed", " https://a.example/ ", "https://typed.example",
         q(" https://a.example/ ")},
        {"empty typed", std::nullopt, "", kDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        if (c.active)
            f.settings.setText(ServerConfig::activeServerKey, q(*c.active));
        if (c.typed)
            f.settings.setText(ServerConfig::serverURLKey, q(*c.typed));
        EXPECT_EQ(ServerConfig::currentServerURL(f.settings), c.expected);
    }

    // A change made by the other program through its own copy of the file is seen at once.
    Folder f;
    // f.settings has already written its own value here, so an answer kept in memory would show up
    // as one.example below.
    f.settings.setText(ServerConfig::activeServerKey, q("https://one.example"));
    Settings other(f.dir.path(), Settings::Kind::shared);
    other.setText(ServerConfig::activeServerKey, q("https://two.example"));
    EXPECT_EQ(ServerConfig::currentServerURL(f.settings), QStringLiteral("https://two.example"));
}

// Start-up takes the address from the active id if there is one, then from a non-empty active
// address, then from the typed address, and otherwise uses the built-in server.
TEST(ServerConfig, StartUp) {
    const auto a1 = account("https://a.example", "u1");
    const auto d1 = account("", "d1");
    struct Case {
        const char* name;
        std::function<void(Folder&)> store;
        std::vector<QString> ids;
        std::optional<QString> activeId;
        QString activeURL;
    };
    const Case cases[] = {
        {"nothing stored", [](Folder&) {}, {}, std::nullopt, kDefault},
        {"empty active address falls back to the typed one",
         [](Folder& f) {
             f.settings.setText(ServerConfig::activeServerKey, q(""));
             f.settings.setText(ServerConfig::serverURLKey, q("https://typed.example"));
         },
         {},
         std::nullopt,
         q("https://typed.example")},
        {"active address before typed",
         [](Folder& f) {
             f.settings.setText(ServerConfig::activeServerKey, q("https://active.example"));
             f.settings.setText(ServerConfig::serverURLKey, q("https://typed.example"));
         },
         {},
         std::nullopt,
         q("https://active.example")},
        {"active id decides the server, listed or not",
         [&](Folder& f) {
             f.storeAccounts({d1});
             f.settings.setText(ServerConfig::activeServerKey, q("https://stale.example"));
             f.settings.setText(ServerConfig::activeAccountKey, q("https://other.example|u9"));
         },
         {d1.id()},
         q("https://other.example|u9"),
         q("https://other.example")},
        {"active id of the built-in server",
         [&](Folder& f) {
             f.storeAccounts({a1, d1});
             // The id is "|d1", whose empty server part has to come out as the full built-in
             // address.
             f.settings.setText(ServerConfig::activeAccountKey, d1.id());
         },
         {a1.id(), d1.id()},
         d1.id(),
         kDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        // Must run before the construction below, whose reading of the file is what is being
        // tested.
        c.store(f);
        ServerConfig config(f.settings);
        EXPECT_EQ(idsOf(config.accounts()), c.ids);
        EXPECT_EQ(config.activeAccountId(), c.activeId);
        EXPECT_EQ(config.activeServerURL(), c.activeURL);
        // This holds even for the empty file, where the built-in address is written out in full.
        EXPECT_EQ(f.text(ServerConfig::activeServerKey), c.activeURL)
            << "start-up always writes the active address";
        // The static read agrees only because start-up has written the address. With an empty
        // active address and a typed one, it would have given the built-in server before that.
        EXPECT_EQ(ServerConfig::currentServerURL(f.settings), c.activeURL);
    }
}

// The list is read as a whole or not at all: one object without userEmail empties it, although the
// object before it is complete. Camel and snake key names are both accepted, and a null label
// counts as no label.
TEST(ServerConfig, StoredAccountList) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<ServerAccount> expected;
    };
    ServerAccount labelled = account("https://a.example", "u1", "Ann");
    labelled.label = q("Work");
    const Case cases[] = {
        {"camel keys",
         R"([{"url":"","userId":"d1","userName":"Name","userEmail":"d1@mail.example"}])",
         {account("", "d1")}},
        {"snake keys and a label",
         R"([{"url":"https://a.example","user_id":"u1","user_name":"Ann","user_email":"u1@mail.example","label":"Work"}])",
         {labelled}},
        {"null label",
         R"([{"url":"","userId":"d1","userName":"Name","userEmail":"d1@mail.example","label":null}])",
         {account("", "d1")}},
        {"one object lacks userEmail",
         R"([{"url":"","userId":"d1","userName":"Name","userEmail":"d1@mail.example"},{"url":"","userId":"d2","userName":"N"}])",
         {}},
        {"lacks url", R"([{"userId":"d1","userName":"Name","userEmail":"x"}])", {}},
        {"not JSON", "[{", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.settings.setData(ServerConfig::accountsKey, QByteArray(c.json));
        EXPECT_EQ(ServerConfig::storedAccounts(f.settings), c.expected);
        ServerConfig config(f.settings);
        EXPECT_EQ(config.accounts(), c.expected);
        // A list that cannot be read, or one with snake keys, stays in the file byte for byte;
        // constructing a ServerConfig neither clears nor converts it.
        EXPECT_EQ(f.settings.data(ServerConfig::accountsKey), QByteArray(c.json))
            << "start-up leaves the stored list alone";
    }
    // Stored as text instead of data: not a list.
    Folder f;
    // The same JSON is a valid list in the first case, so the kind of storage is the only thing
    // that makes it fail here.
    f.settings.setText(ServerConfig::accountsKey, q(cases[0].json));
    EXPECT_TRUE(ServerConfig::storedAccounts(f.settings).empty());
}

TEST(ServerConfig, PersistedListIsPlainCompactJSONData) {
    Folder f;
    ServerConfig config(f.settings);
    ServerAccount labelled = account("https://a.example", "u1", "Ann");
    labelled.label = q("Work");
    config.upsertAccount(account("", "d1"));
    config.upsertAccount(labelled);
    // Compares exact bytes: camel keys in a fixed order, no spaces, unescaped slashes, and no
    // label member for an account that has none.
    EXPECT_EQ(
        f.settings.data(ServerConfig::accountsKey),
        QByteArray(
            R"([{"url":"","userId":"d1","userName":"Name","userEmail":"d1@mail.example"},)"
            R"({"url":"https://a.example","userId":"u1","userName":"Ann","userEmail":"u1@mail.example","label":"Work"}])"));
}

TEST(ServerConfig, AccountOperations) {
    const auto a1 = account("https://a.example", "u1");
    const auto a2 = account("https://a.example", "u2");
    const auto b1 = account("https://b.example", "u1");
    const auto d1 = account("", "d1");
    // The id is built from the url and the user, so this copy keeps a1's id and differs only in
    // its name.
    auto renamed = a1;
    renamed.userName = q("Renamed");

    struct Case {
        const char* name;
        std::vector<ServerAccount> initial;
        std::optional<QString> initialActive;
        // Operations without a result return nullopt, and setServerURL passes on its bool. Both
        // convert to the optional, so one table can hold all the operations.
        std::function<std::optional<bool>(ServerConfig&)> op;
        std::vector<ServerAccount> accounts;
        std::optional<QString> active;
        QString url;
        std::optional<QString> typedKey = std::nullopt; // "tarvik_server_url" afterwards
        std::optional<bool> answer = std::nullopt;
    };
    const Case cases[] = {
        {"upsert of a listed id replaces it in place and activates it",
         {a1, b1},
         b1.id(),
         [&](ServerConfig& c) {
             // b1 is active beforehand, so the case shows both that the entry keeps its place and
             // that the active account moves to it.
             c.upsertAccount(renamed);
             return std::nullopt;
         },
         {renamed, b1},
         a1.id(),
         q("https://a.example")},
        {"upsert of a new account appends and activates",
         {a1},
         a1.id(),
         [&](ServerConfig& c) {
             c.upsertAccount(d1);
             return std::nullopt;
         },
         {a1, d1},
         d1.id(),
         kDefault},
        {"update replaces without activating",
         {a1, b1},
         b1.id(),
         [&](ServerConfig& c) {
             c.updateAccount(renamed);
             return std::nullopt;
         },
         {renamed, b1},
         b1.id(),
         q("https://b.example")},
        {"update of an unlisted account does nothing",
         {b1},
         b1.id(),
         [&](ServerConfig& c) {
             // a1 is not in the list, and update, unlike upsert, must not add it.
             c.updateAccount(a1);
             return std::nullopt;
         },
         {b1},
         b1.id(),
         q("https://b.example")},
        {"removing the only, active account resets to the built-in server",
         {a1},
         a1.id(),
         [&](ServerConfig& c) {
             c.removeAccount(a1.id());
             return std::nullopt;
         },
         {},
         std::nullopt,
         kDefault},
        {"removing the active account activates the first remaining one",
         {a1, a2, b1},
         a2.id(),
         [&](ServerConfig& c) {
             // The choice is the first of what remains, a1, and not b1, which followed the removed
             // entry.
             c.removeAccount(a2.id());
             return std::nullopt;
         },
         {a1, b1},
         a1.id(),
         q("https://a.example")},
        {"removing an inactive account leaves the active one alone",
         {a1, b1},
         b1.id(),
         [&](ServerConfig& c) {
             c.removeAccount(a1.id());
             return std::nullopt;
         },
         {b1},
         b1.id(),
         q("https://b.example")},
        {"setActiveAccount takes an unlisted id",
         {a1},
         a1.id(),
         [&](ServerConfig& c) {
             c.setActiveAccount(q("https://c.example|u7"));
             return std::nullopt;
         },
         {a1},
         q("https://c.example|u7"),
         q("https://c.example")},
        {"switch to the built-in address activates its account",
         {a1, d1},
         a1.id(),
         [&](ServerConfig& c) {
             // The full built-in address has to match d1, whose own url is empty.
             c.switchServer(kDefault);
             return std::nullopt;
         },
         {a1, d1},
         d1.id(),
         kDefault},
        {"switch to a server with an account picks its first",
         {b1, a1, a2},
         b1.id(),
         [&](ServerConfig& c) {
             // b1 stands first in the list but belongs to another server; among the accounts of
             // a.example, a1 comes before a2.
             c.switchServer(q("https://a.example"));
             return std::nullopt;
         },
         {b1, a1, a2},
         a1.id(),
         q("https://a.example")},
        {"switch to a server without accounts leaves none active",
         {a1},
         a1.id(),
         [&](ServerConfig& c) {
             // The active id has to go, because keeping a1 would contradict the new address.
             c.switchServer(q("https://new.example"));
             return std::nullopt;
         },
         {a1},
         std::nullopt,
         q("https://new.example")},
        {"typed address is trimmed of spaces and trailing slashes",
         {a1},
         a1.id(),
         [&](ServerConfig& c) { return c.setServerURL(q(" \n https://new.example/// \t")); },
         {a1},
         std::nullopt,
         q("https://new.example"),
         q("https://new.example"),
         true},
        {"typed address of a listed server activates its account",
         {a1, b1},
         a1.id(),
         [&](ServerConfig& c) { return c.setServerURL(q("https://b.example/")); },
         {a1, b1},
         b1.id(),
         q("https://b.example"),
         q("https://b.example"),
         true},
        {"only spaces",
         {a1},
         a1.id(),
         [&](ServerConfig& c) { return c.setServerURL(q("   ")); },
         {a1},
         a1.id(),
         q("https://a.example"),
         std::nullopt,
         false},
        {"only slashes",
         {a1},
         a1.id(),
         [&](ServerConfig& c) { return c.setServerURL(q("///")); },
         {a1},
         a1.id(),
         q("https://a.example"),
         std::nullopt,
         false},
        {"the active address is not written again",
         {a1},
         a1.id(),
         [&](ServerConfig& c) { return c.setServerURL(q("https://a.example/")); },
         {a1},
         a1.id(),
         q("https://a.example"),
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.storeAccounts(c.initial);
        // Just the id is seeded, not the active address, so start-up has to derive the address
        // from it before the operation runs.
        if (c.initialActive)
            f.settings.setText(ServerConfig::activeAccountKey, *c.initialActive);
        ServerConfig config(f.settings);
        const auto answer = c.op(config);
        EXPECT_EQ(answer, c.answer);

        // The same state is checked in the object, in the stored keys and through the static
        // reads, so a change that reaches only one of them fails.
        EXPECT_EQ(config.accounts(), c.accounts);
        EXPECT_EQ(config.activeAccountId(), c.active);
        EXPECT_EQ(config.activeServerURL(), c.url);
        // With no active account the key must be absent, not empty.
        EXPECT_EQ(f.text(ServerConfig::activeAccountKey), c.active);
        EXPECT_EQ(f.text(ServerConfig::activeServerKey), c.url);
        EXPECT_EQ(f.text(ServerConfig::serverURLKey), c.typedKey);
        EXPECT_EQ(ServerConfig::currentServerURL(f.settings), c.url);
        EXPECT_EQ(ServerConfig::storedAccounts(f.settings), c.accounts);

        // A restart rebuilds the same state from the file.
        ServerConfig restarted(f.settings);
        EXPECT_EQ(restarted.accounts(), c.accounts);
        EXPECT_EQ(restarted.activeAccountId(), c.active);
        EXPECT_EQ(restarted.activeServerURL(), c.url);
    }
}

TEST(ServerConfig, ObserversHearOnlyRealChanges) {
    Folder f;
    ServerConfig config(f.settings);
    int accounts = 0, url = 0, active = 0;
    // A connection to a lambda without a context object is a direct one, so the counters are up to
    // date as soon as each call returns. They are running totals and are never reset between
    // steps.
    QObject::connect(&config, &ServerConfig::accountsChanged, [&] { ++accounts; });
    QObject::connect(&config, &ServerConfig::activeServerURLChanged, [&] { ++url; });
    QObject::connect(&config, &ServerConfig::activeAccountIdChanged, [&] { ++active; });

    const auto a1 = account("https://a.example", "u1");
    // Starting from an empty list on the built-in server, the first account changes the list, the
    // address and the active id together.
    config.upsertAccount(a1);
    EXPECT_EQ(std::tuple(accounts, url, active), std::tuple(1, 1, 1));
    config.upsertAccount(a1); // same account again: the list is rewritten, nothing else moves
    EXPECT_EQ(std::tuple(accounts, url, active), std::tuple(2, 1, 1));
    config.setActiveAccount(q("https://a.example|u2")); // same server, other user
    EXPECT_EQ(std::tuple(accounts, url, active), std::tuple(2, 1, 2));
    EXPECT_EQ(config.property("activeAccountId").toString(), QStringLiteral("https://a.example|u2"));
    // No account is listed for this server, so the active id is cleared along with the change of
    // address, while the list is left alone.
    config.switchServer(q("https://b.example"));
    EXPECT_EQ(std::tuple(accounts, url, active), std::tuple(2, 2, 3));
    // No active account reads as an empty string through the property, whereas activeAccountId()
    // gives nullopt.
    EXPECT_EQ(config.property("activeAccountId").toString(), QString());
    // The lookup covers the whole list, whichever server is active, and needs the full id: the
    // same user u1 on b.example is not found.
    EXPECT_EQ(config.account(a1.id()), a1);
    EXPECT_EQ(config.account(q("https://b.example|u1")), std::nullopt);
}
