// Place search and place details.
#include "ContentTestSupport.h"

#include "api/content/PlaceCalls.h"

namespace tarvik::api::test {
namespace {

// Checks place search and place details by serving JSON in both key spellings and comparing the
// decoded places with the request that was sent. The tests look at two directions: how free text
// and ids are encoded into the address, and which members of an answer may be missing. Both calls
// report a refused status as an invalid response and a missing required member as a decoding
// failure.
class PlaceCallsTest : public ContentCallsTest {};

TEST_F(PlaceCallsTest, SearchEncodesTheQueryAndKeepsOrder) {
    // The two records share an id on purpose: both must come back, in the order served and without
    // merging. Their "types" tell them apart, since the first has none and decodes to an empty
    // list.
    serve("GET", QStringLiteral("/api/location/search"), 200,
          R"({"results":[{"place_id":"p1","name":"Cafe","address":"Main St"},
                         {"placeId":"p1","name":"Cafe","address":"Main St","types":["cafe"]}]})");
    auto outcome = finish(searchPlaces(*service, QStringLiteral("caf\u00e9 au lait & cr\u00eape+")));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    const Request r = lastRequest();
    // Text is encoded as UTF-8 bytes, so the one character é becomes the two escapes %C3%A9.
    // Spaces become %20 and the literal plus becomes %2B, so that it cannot be taken for a space.
    EXPECT_EQ(r.target, QByteArray("/api/location/search?query=caf%C3%A9%20au%20lait%20%26%20cr%C3%AApe%2B"));
    EXPECT_EQ(r.queryValue(QStringLiteral("query")), QStringLiteral("caf\u00e9 au lait & cr\u00eape+"));
    // The bearer token and nothing else of the client's own headers.
    EXPECT_EQ(r.bearerToken(), auth.validToken());
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Timezone"));
    EXPECT_FALSE(r.hasHeader("Content-Type"));
    ASSERT_EQ(outcome->value->size(), 2u);
    EXPECT_EQ((*outcome->value)[0].id, QStringLiteral("p1"));
    EXPECT_TRUE((*outcome->value)[0].types.empty());
    EXPECT_EQ((*outcome->value)[1].types, std::vector<QString>{QStringLiteral("cafe")});

    // An empty search text is still sent, with an empty parameter, and is not answered locally.
    finish(searchPlaces(*service, QString()));
    EXPECT_EQ(lastRequest().target, QByteArray("/api/location/search?query="));
}

TEST_F(PlaceCallsTest, SearchStatuses) {
    // No results is a success. A result without an address fails the decoding even though its id
    // and name are there.
    checkStatuses<std::vector<model::PlaceSearchResult>>(
        "GET", QStringLiteral("/api/location/search"),
        {ok(200, R"({"results":[]})"), undecodable(200, R"({"results":[{"placeId":"p","name":"n"}]})"),
         invalid(404, R"({"error":"no"})"), invalid(204)},
        [this] { return searchPlaces(*service, QStringLiteral("x")); });
}

TEST_F(PlaceCallsTest, Details) {
    serve("GET", QStringLiteral("/api/location/place/:id"), 200,
          R"({"place_id":"p1","name":"Cafe","address":"Main St","latitude":52.5,"longitude":13.4,
              "phone_number":"+49","website":"https://cafe.test/"})");
    auto outcome = finish(fetchPlaceDetails(*service, QStringLiteral("p1")));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_DOUBLE_EQ(outcome->value->latitude, 52.5);
    EXPECT_DOUBLE_EQ(outcome->value->longitude, 13.4);
    EXPECT_EQ(outcome->value->phoneNumber, QStringLiteral("+49"));
    EXPECT_EQ(outcome->value->website, QUrl(QStringLiteral("https://cafe.test/")));
    EXPECT_TRUE(outcome->value->types.empty());

    // An empty website text has to decode to no website at all, not to an empty URL, and a missing
    // phone number leaves that field unset.
    serve(
        "GET", QStringLiteral("/api/location/place/:id"), 200,
        R"({"placeId":"p1","name":"Cafe","address":"Main St","latitude":52.5,"longitude":13.4,"website":""})");
    auto bare = finish(fetchPlaceDetails(*service, QStringLiteral("p/1")));
    ASSERT_TRUE(bare->value);
    EXPECT_FALSE(bare->value->website);
    EXPECT_FALSE(bare->value->phoneNumber);
    // The slash in the id is encoded, so "p/1" stays one segment and still matches the route.
    EXPECT_EQ(lastRequest().rawPath, QByteArray("/api/location/place/p%2F1"));

    // Coordinates are required: leaving out the latitude makes the whole answer undecodable
    // instead of giving a latitude of 0.
    checkStatuses<model::PlaceDetails>(
        "GET", QStringLiteral("/api/location/place/:id"),
        {undecodable(200, R"({"placeId":"p1","name":"Cafe","address":"Main St","longitude":13.4})"),
         invalid(404, R"({"error":"Unknown place"})")},
        [this] { return fetchPlaceDetails(*service, QStringLiteral("p1")); });
}

} // namespace
} // namespace tarvik::api::test
