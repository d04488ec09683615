// The names of the user's secrets: decoding, the section's summary, the page's groups and lines,
// and the request to the account's own server.
#include "ProfileFixture.h"

#include "settings/personal/SecretsModel.h"

namespace tarvik::settings::personal {
namespace {

using namespace Qt::Literals::StringLiterals;
using profile::testing::run;

// The id also gives the name, in capitals, and parts and expiry stay unset, so a case states only
// what its texts depend on.
MySecret secret(const char* id, const char* scope, std::optional<MySecret::Place> world = std::nullopt,
                std::vector<MySecret::Place> scenes = {}) {
    MySecret s;
    s.id = QString::fromUtf8(id);
    s.name = s.id.toUpper();
    s.scope = QString::fromUtf8(scope);
    s.world = std::move(world);
    s.scenes = std::move(scenes);
    return s;
}
MySecret::Place place(const char* id, const char* name) {
    return MySecret::Place{QString::fromUtf8(id), QString::fromUtf8(name)};
}

TEST(SecretsDecoding, KeysDatesAndMissingScenes) {
    // The three entries differ on purpose: a snake-case key with a text date and an unknown key, a
    // camel-case key with a numeric date and explicit nulls, and an empty parts list with a
    // missing world.
    const auto list = MySecret::decode(R"({"secrets": [
        {"id": "a", "name": "A", "scope": "job", "expires_at": "2030-01-01T00:00:00Z", "scenes": [], "extra": 1},
        {"id": "b", "name": "B", "scope": "job", "expiresAt": 10.5, "parts": null, "world": null, "scenes": []},
        {"id": "c", "name": "C", "scope": "private", "parts": [], "scenes": [{"id": "s", "name": "S"}]}]})");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].expiresAt.has_value()) << "snake keys read too";
    // A number is read as seconds since the reference date, and its fraction is kept.
    EXPECT_EQ(list[1].expiresAt->secondsSinceReferenceDate, 10.5);
    // Null parts decode to no value and an empty list to a value with nothing in it. The line of
    // parts is empty for the latter too.
    EXPECT_FALSE(list[1].parts.has_value());
    EXPECT_TRUE(list[2].parts.has_value());
    EXPECT_TRUE(secrets::partsLine(list[2]).isEmpty());
    // Scenes are required, unlike parts and world, which this same entry also lacks and which may
    // be missing.
    EXPECT_ANY_THROW(MySecret::decode(R"({"secrets": [{"id": "a", "name": "A", "scope": "job"}]})"))
        << "a secret without scenes fails the whole answer";
    // A date that can't be read fails the decoding and is not taken as a secret without an expiry.
    EXPECT_ANY_THROW(MySecret::decode(R"({"secrets": [{"id": "a", "name": "A", "scope": "job", "scenes": [],
        "expiresAt": "soon"}]})"));
}

TEST(SecretsTexts, SummaryGroupsSymbolsAndPlaces) {
    // No value means the list is not known yet and gives the general description, while a loaded
    // empty list says that there are none.
    EXPECT_EQ(secrets::summary(std::nullopt), u"Names and where each applies"_s);
    EXPECT_EQ(secrets::summary(std::vector<MySecret>{}), u"None yet"_s);
    EXPECT_EQ(secrets::summary(std::vector{secret("a", "job", place("w1", "Studio"))}), u"1 secret"_s);
    // Worlds are counted by id: w1 and w2 share a name but count as two, w1 appears twice but
    // counts once, and the last secret has no world. That gives four secrets in two worlds.
    const std::vector<MySecret> four{secret("a", "world", place("w1", "Studio")),
                                     secret("b", "world", place("w2", "Studio")),
                                     secret("c", "private", place("w1", "Studio")), secret("d", "job")};
    EXPECT_EQ(secrets::summary(four), u"4 secrets in 2 worlds"_s);
    EXPECT_EQ(secrets::summary(std::vector{secret("a", "job"), secret("b", "job"), secret("c", "job")}),
              u"3 secrets"_s);

    // Groups go by the world's name, not its id, so w1 and w3 fall together. The secret without a
    // world goes under "Elsewhere", which is sorted among the other titles and not put last.
    const std::vector<MySecret> listed{secret("a", "job"), secret("b", "world", place("w1", "studio")),
                                       secret("c", "world", place("w2", "Archive")),
                                       secret("d", "world", place("w3", "studio"))};
    const auto groups = secrets::groups(listed);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, u"Archive"_s);
    EXPECT_EQ(groups[1].title, u"Elsewhere"_s);
    EXPECT_EQ(groups[2].title, u"studio"_s);
    ASSERT_EQ(groups[2].secrets.size(), 2u) << "same name, two worlds, one group";
    // Within a group the secrets keep the order of the list, so b comes before d.
    EXPECT_EQ(groups[2].secrets[0]->id, u"b"_s);

    // A fixed present keeps the lines independent of the real clock. The lapsing secret ends at
    // 1000 + 259200 seconds, three days later.
    const model::TKDate now = model::TKDate::fromReference(1000);
    struct Case {
        const char* name;
        MySecret secret;
        QString symbol;
        QString place;
    };
    MySecret lapsing = secret("j", "job", std::nullopt, {place("s", "S")});
    lapsing.expiresAt = model::TKDate::fromReference(1000 + 3 * 86400);
    // The scope is compared with its exact case, so "Job" is treated like an unknown word and
    // shows its scenes. A real job says "One job" even when it has a scene.
    const Case cases[] = {
        {"job without a date", secret("j", "job", std::nullopt, {place("s", "S")}), u"creditcard"_s,
         u"One job"_s},
        {"job with a date", lapsing, u"creditcard"_s, u"One job \u00B7 lapses "_s},
        {"private with scenes", secret("p", "private", std::nullopt, {place("a", "A"), place("b", "B")}),
         u"lock"_s, u"Only you \u00B7 A, B"_s},
        {"private alone", secret("p", "private"), u"lock"_s, u"Only you"_s},
        {"world without one", secret("w", "world"), u"globe"_s, u"Every scene in the world"_s},
        {"another word", secret("o", "scene"), u"square.stack.3d.up"_s, u"No scene yet"_s},
        {"Job is not job", secret("o", "Job", std::nullopt, {place("a", "A")}), u"square.stack.3d.up"_s,
         u"A"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(secrets::symbolName(c.secret), c.symbol);
        // Only the start is compared, which leaves the wording of the time after "lapses " open.
        EXPECT_TRUE(secrets::placeLine(c.secret, now).startsWith(c.place))
            << secrets::placeLine(c.secret, now).toStdString();
    }
}

class SecretsLoadTest : public profile::testing::ProfileTest {};

TEST_F(SecretsLoadTest, TheRequestGoesToTheAccountsOwnServerWithOnlyItsToken) {
    // Two accounts on two servers, with the first one active. The model below is made for the
    // other, so a request that followed the active account would reach the wrong server with the
    // wrong token.
    const QString active = addAccount(url(), "u1", "tok-1", profile::testing::userJSON("u1"));
    const QString elsewhere = addAccount(otherURL(), "u2", "tok-2", profile::testing::userJSON("u2"));
    start(active);
    otherRoutes.setSecrets(R"({"secrets": [{"id": "a", "name": "A", "scope": "job", "scenes": []}]})");
    SecretsModel model(*api, *auth, elsewhere, &clock, nullptr);
    run(model.loadTask(true));
    EXPECT_EQ(model.summary(), u"1 secret"_s);
    EXPECT_TRUE(model.overlay().isEmpty());
    const auto request = other.requestsTo("GET", u"/api/me/secrets"_s).front();
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer tok-2"));
    EXPECT_FALSE(request.hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(request.hasHeader("X-Tarvik-Timezone"));
    EXPECT_TRUE(server.requestsTo("GET", u"/api/me/secrets"_s).isEmpty());

    // From here the same server fails, while this model still holds the list from its first load.
    otherRoutes.setSecrets("{}", 500);
    run(model.loadTask(true));
    EXPECT_EQ(model.loadError(), u"Server error: GET /api/me/secrets \u2192 500"_s);
    EXPECT_TRUE(model.overlay().isEmpty()) << "a loaded list stays and hides the error";

    // A model that has never loaded has no list to fall back on, so the overlay goes from loading
    // to error.
    SecretsModel fresh(*api, *auth, elsewhere, &clock, nullptr);
    EXPECT_EQ(fresh.overlay(), u"loading"_s);
    run(fresh.loadTask(true));
    EXPECT_EQ(fresh.overlay(), u"error"_s);
    run(fresh.loadTask(false));
    EXPECT_EQ(fresh.overlay(), u"error"_s) << "the section's failure changes nothing";
    // Three loads have failed by now, one on the first model and two on this one, but the log
    // holds a single line: not every failed load is logged.
    EXPECT_EQ(log->matching(u"Failed to load secrets: "_s).size(), 1u);
}

TEST_F(SecretsLoadTest, NoTokenMeansNoRequest) {
    const QString active = addAccount(url(), "u1", "tok-1", profile::testing::userJSON("u1"));
    start(active);
    // The account stays active and only its token goes, so the load has to notice the missing
    // token itself. The error appears without any request to the server.
    tokens.deleteToken(services::authkeys::tokenKey(active));
    SecretsModel model(*api, *auth, active, &clock, nullptr);
    run(model.loadTask(true));
    EXPECT_EQ(model.loadError(), u"Session expired. Please sign in again."_s);
    EXPECT_TRUE(server.requestsTo("GET", u"/api/me/secrets"_s).isEmpty());
}

} // namespace
} // namespace tarvik::settings::personal
