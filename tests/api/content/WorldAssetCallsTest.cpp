// A world's own assets.
#include "ContentTestSupport.h"

#include "api/content/WorldAssetCalls.h"

namespace tarvik::api::test {
namespace {

// Checks the calls that list, create, update and delete a world's assets by pairing each status
// and body the server may answer with the outcome the call must end in. A table of such answers
// goes to checkStatuses with a lambda that makes a fresh call, and the checks after it read the
// path, headers or JSON body of the last request. This JSON is the asset that the decoded answers
// carry, inside an array for the list and bare for creation and for the update of fields.
const char* kAccount = R"({"id":"acc1","name":"Ada's key","type":"openai/account"})";

class WorldAssetCallsTest : public ContentCallsTest {};

TEST_F(WorldAssetCallsTest, Listing) {
    // An object is no list, so {} fails to decode even with status 200. A 403 shows the text of
    // its error member, while the 500 has none to show and falls back to a message naming the
    // status.
    checkStatuses<std::vector<ServerAsset>>(
        "GET", QStringLiteral("/api/orgs/:id/assets"),
        {ok(200, std::string("[") + kAccount + "]"), undecodable(200, "{}"),
         serverError(403, R"({"error":"Admins only"})", QStringLiteral("Admins only")),
         // An error body with a value that is not text is no error body.
         serverError(403, R"({"error":"Admins only","code":403})",
                     QStringLiteral("Failed to list org assets (status 403)")),
         serverError(500, "{}", QStringLiteral("Failed to list org assets (status 500)"))},
        [this] { return fetchOrgAssets(*service, QStringLiteral("w1")); });
    EXPECT_EQ(lastRequest().target, QByteArray("/api/orgs/w1/assets"));
    // A GET has no body, so it declares no content type.
    EXPECT_FALSE(lastRequest().hasHeader("Content-Type"));
    finish(fetchOrgAssets(*service, QStringLiteral("w1"), QStringLiteral("openai/account & more")));
    // The filter must stay one query value: / becomes %2F, a space %20 and & %26. A bare & would
    // end the value early and start another parameter.
    EXPECT_EQ(lastRequest().target, QByteArray("/api/orgs/w1/assets?type=openai%2Faccount%20%26%20more"));
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("type")), QStringLiteral("openai/account & more"));
}

TEST_F(WorldAssetCallsTest, CreationBodies) {
    serve("POST", QStringLiteral("/api/orgs/:id/assets"), 201, kAccount);
    auto created =
        finish(createOrgAsset(*service, QStringLiteral("w1"), QStringLiteral("openai"), QString()));
    ASSERT_TRUE(created->value) << describeError(created->error).toStdString();
    EXPECT_EQ(created->value->id, QStringLiteral("acc1"));
    // The short type openai goes out as openai/account. The empty text and the options left out
    // add no members, but fields is still sent as an empty object.
    EXPECT_EQ(lastBody(), json::parse(R"({"type":"openai/account","fields":{}})"));

    finish(createOrgAsset(*service, QStringLiteral("w1"), QStringLiteral("local"), QStringLiteral("sk-1"),
                          QStringLiteral("http://b"), QStringLiteral("http://c"), QStringLiteral("Mine"),
                          json::object{{"api_key", "from-map"}, {"region", "eu"}}, QStringLiteral("org")));
    // The api_key in the map wins over sk-1, which is sent nowhere.
    EXPECT_EQ(lastBody(), json::parse(R"({"type":"local/account","name":"Mine","audience":"org",
        "fields":{"api_key":"from-map","base_url":"http://b","connection_url":"http://c","region":"eu"}})"));

    // Only 201 creates: a 200 is refused even though its asset would decode.
    checkStatuses<ServerAsset>(
        "POST", QStringLiteral("/api/orgs/:id/assets"),
        {invalid(200, kAccount), serverError(400, R"({"error":"Bad key"})", QStringLiteral("Bad key")),
         invalid(400, "{}")},
        [this] { return createOrgAsset(*service, QStringLiteral("w1"), QStringLiteral("p"), QString()); });
}

TEST_F(WorldAssetCallsTest, UpdatesAndDeletion) {
    checkStatuses<void>(
        "PATCH", QStringLiteral("/api/orgs/:id/assets/:asset"),
        {ok(200, "x"), invalid(204), serverError(403, R"({"error":""})", QString())},
        [this] { return updateOrgAsset(*service, QStringLiteral("w1"), QStringLiteral("acc1"), QString()); });
    // An empty audience is sent as it is, not left out.
    EXPECT_EQ(lastBody(), json::parse(R"({"audience":""})"));

    checkStatuses<ServerAsset>(
        "PATCH", QStringLiteral("/api/orgs/:id/assets/:asset"),
        {ok(200, kAccount), undecodable(200, "[]"),
         serverError(409, R"({"error":"Changed meanwhile"})", QStringLiteral("Changed meanwhile")),
         serverError(500, "", QStringLiteral("Failed to update asset (status 500)"))},
        [this] { return updateOrgAssetFields(*service, QStringLiteral("w1"), QStringLiteral("acc1"), {}); });
    EXPECT_EQ(lastBody(), json::parse(R"({"fields":{}})"));

    // Unlike the updates, a refused deletion does not pass on the server's error text.
    checkStatuses<void>("DELETE", QStringLiteral("/api/orgs/:id/assets/:asset"),
                        {ok(200, ""), invalid(204), invalid(403, R"({"error":"ignored"})")}, [this] {
                            return deleteOrgAsset(*service, QStringLiteral("w1"), QStringLiteral("acc1"));
                        });
    EXPECT_EQ(lastRequest().header("Content-Type"), QByteArray("application/json"));
}

} // namespace
} // namespace tarvik::api::test
