// The asset types request, and the registry loading through it.
#include "APITestSupport.h"

#include "api/AssetTypesEndpoint.h"

#include <gtest/gtest.h>

namespace tarvik::api::test {
namespace {

// The first entry spells its keys auth_type and asset_types, the second authType and assetTypes,
// so one fetch meets both spellings.
const char* kProviders = R"([
  {"id":"tarvik","name":"Tarvik","icon":"square.grid.2x2","color":"#336699","status":"active","auth_type":"none",
   "asset_types":[{"id":"note","name":"Note","namePlural":"Notes","description":"A note","icon":"note.text","fields":[]}]},
  {"id":"github","name":"GitHub","icon":"chevron.left","color":"#000000","status":"coming_soon","authType":"oauth",
   "assetTypes":[]}
])";

class AssetTypesEndpointTest : public APIServiceFixture {
  protected:
    void serve(Response response) {
        // The handler keeps its own copy of the response and gives it to each request; calling
        // serve again within a test replaces the earlier answer.
        server.route("GET", QStringLiteral("/api/asset-types"),
                     [response](const Request&) { return response; });
    }
};

TEST_F(AssetTypesEndpointTest, ReadsTheDefinitionsInServerOrder) {
    serve(Response::bytes(200, QByteArray(kProviders), "application/json"));
    auto outcome = finish(fetchAssetTypes(*service));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    ASSERT_EQ(outcome->value->size(), 2u);
    EXPECT_EQ((*outcome->value)[0].id, QStringLiteral("tarvik"));
    ASSERT_EQ((*outcome->value)[0].assetTypes.size(), 1u);
    EXPECT_EQ((*outcome->value)[1].id, QStringLiteral("github"));
    const auto r = server.requests().back();
    EXPECT_EQ(r.method, QByteArray("GET"));
    EXPECT_EQ(r.rawPath, QByteArray("/api/asset-types"));
}

TEST_F(AssetTypesEndpointTest, OtherStatusesAndBadBodies) {
    // The body is the valid list from above, so the status alone can cause the refusal; a fetch
    // that decoded without looking at the status would succeed here.
    serve(Response::bytes(500, QByteArray(kProviders), "application/json"));
    auto refused = finish(fetchAssetTypes(*service));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->errorAs<APIError>(), APIError::invalidResponse());

    // With status 200 the entry that has nothing but an id reaches the decoder, and the
    // DecodingError comes out as it is, not turned into an APIError.
    serve(Response::bytes(200, QByteArray(R"([{"id":"x"}])"), "application/json"));
    auto broken = finish(fetchAssetTypes(*service));
    ASSERT_TRUE(broken->error);
    EXPECT_TRUE(broken->errorAs<model::DecodingError>().has_value());
}

} // namespace
} // namespace tarvik::api::test
