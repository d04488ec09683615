// The model catalogue, provider catalogue and provider permission calls.
#include "ContentTestSupport.h"

#include "api/content/ProviderCalls.h"

namespace tarvik::api::test {
namespace {

// Checks the model catalogue, the provider list and the provider permissions against served JSON.
// Status tables establish which answers are accepted, and separate calls then look into the
// decoded values. The model test also uses a route that demands a valid token, so that the number
// of requests shows whether the token was sent at once.
const char* kCatalog = R"({"models":[{"id":"m1","name":"Model One","provider":"p"}],
    "providers":{"p":{"name":"P","color":"#000","icon":"cpu"}},"defaultModel":"m1"})";

// A bare array with snake_case keys and a nested asset type, which lets one text check both the
// key spelling and the optional cell display.
const char* kProviders = R"([{"id":"github","name":"GitHub","icon":"chevron.left","color":"#000",
    "requires_connection":true,"connected":false,"logo_url":"https://x.test/logo.png","asset_types":[
      {"id":"repo","name":"Repository","icon":"folder","cell_display":{"subtitle":"owner"}}]}])";

class ProviderCallsTest : public ContentCallsTest {};

TEST_F(ProviderCallsTest, ModelCatalogueCarriesTheTokenFromTheFirstAttempt) {
    server.route("GET", QStringLiteral("/api/models"), auth.protect([](const Request&) {
        return Response::bytes(200, QByteArray(kCatalog), "application/json");
    }));
    auto outcome = finish(fetchModels(*service, QStringLiteral("s 1&x")));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_EQ(outcome->value->defaultModel, QStringLiteral("m1"));
    EXPECT_EQ(auth.refreshCount(), 0);
    // One request with no refresh is the proof that the token went along at first. A first try
    // without it would have been refused by the protected route and would show up here as a
    // further request.
    ASSERT_EQ(server.requests().size(), 1);
    const Request r = lastRequest();
    EXPECT_EQ(r.bearerToken(), auth.validToken());
    EXPECT_EQ(r.target, QByteArray("/api/models?scene=s%201%26x"));

    // No scene and an empty scene are treated alike: the query is dropped entirely, leaving
    // neither "?" nor "scene=" behind.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
        finish(fetchModels(*service, none));
        EXPECT_EQ(lastRequest().target, QByteArray("/api/models"));
    }
}

TEST_F(ProviderCallsTest, ModelCatalogueStatuses) {
    // A complete catalogue sent with 201 is still refused, and a catalogue without its default
    // model does not decode.
    checkStatuses<model::ModelCatalogResponse>("GET", QStringLiteral("/api/models"),
                                               {ok(200, kCatalog), invalid(201, kCatalog), invalid(304),
                                                undecodable(200, R"({"models":[],"providers":{}})")},
                                               [this] { return fetchModels(*service, std::nullopt); });
}

TEST_F(ProviderCallsTest, ProvidersOfAWorld) {
    // The list must be the top-level value, so an object that wraps it in "providers" is
    // undecodable, while an empty array is a valid answer.
    checkStatuses<std::vector<Provider>>(
        "GET", QStringLiteral("/api/providers"),
        {ok(200, kProviders), ok(200, "[]"), undecodable(200, R"({"providers":[]})"),
         invalid(201, kProviders),
         // One provider without "connected" fails the whole list.
         undecodable(200, R"([{"id":"a","name":"A","icon":"i","color":"c","requiresConnection":false,
            "assetTypes":[]}])")},
        [this] { return fetchProviders(*service, QStringLiteral("w+1")); });
    // This is the request of the last row in the table above. The address is the same for all the
    // rows, so any of them would do.
    const Request r = lastRequest();
    EXPECT_EQ(r.target, QByteArray("/api/providers?orgId=w%2B1"));
    EXPECT_EQ(r.bearerToken(), auth.validToken());

    serve("GET", QStringLiteral("/api/providers"), 200, kProviders);
    auto outcome = finish(fetchProviders(*service, QStringLiteral("w1")));
    ASSERT_TRUE(outcome->value);
    ASSERT_EQ(outcome->value->size(), 1u);
    const Provider& p = (*outcome->value)[0];
    EXPECT_TRUE(p.requiresConnection);
    EXPECT_EQ(p.logoUrl, QStringLiteral("https://x.test/logo.png"));
    ASSERT_EQ(p.assetTypes.size(), 1u);
    // Asserted before the next line reads through the optional, which would be undefined behaviour
    // if it were empty.
    ASSERT_TRUE(p.assetTypes[0].cellDisplay);
    EXPECT_EQ(p.assetTypes[0].cellDisplay->subtitle, QStringLiteral("owner"));
}

TEST_F(ProviderCallsTest, ProviderPermissions) {
    // The member "default" arrives in the field defaultSets, as the last part of this test checks.
    const std::string good = R"({"permissions":{"choosable":true,"sets":[{"id":"read","label":"Read",
        "optIn":false,"needsAdmin":false,"includes":[]}],"default":["read"]},
        "accounts":[{"id":"acc","name":"Ada","held":["read"]}]})";
    // "permissions" may be left out when "accounts" is there. The row with null permissions and no
    // accounts does not decode.
    checkStatuses<ProviderPermissionsResponse>(
        "GET", QStringLiteral("/api/providers/:id/permissions"),
        {ok(200, good), ok(200, R"({"accounts":[]})"), undecodable(200, R"({"permissions":null})"),
         invalid(404, R"({"error":"nope"})")},
        [this] {
            return fetchProviderPermissions(*service, QStringLiteral("google drive"), QStringLiteral("w&1"));
        });
    // The provider id is encoded as part of the path and the organisation as part of the query, so
    // "google drive" becomes google%20drive and "w&1" becomes w%261.
    EXPECT_EQ(lastRequest().target, QByteArray("/api/providers/google%20drive/permissions?orgId=w%261"));

    serve("GET", QStringLiteral("/api/providers/:id/permissions"), 200, good);
    auto outcome = finish(fetchProviderPermissions(*service, QStringLiteral("g"), QStringLiteral("w")));
    ASSERT_TRUE(outcome->value);
    ASSERT_TRUE(outcome->value->permissions);
    EXPECT_EQ(outcome->value->permissions->defaultSets, std::vector<QString>{QStringLiteral("read")});
    ASSERT_EQ(outcome->value->accounts.size(), 1u);
    EXPECT_EQ(outcome->value->accounts[0].held, std::vector<QString>{QStringLiteral("read")});
}

} // namespace
} // namespace tarvik::api::test
