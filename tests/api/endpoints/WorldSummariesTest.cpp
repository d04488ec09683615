// An account's world list and arrivals, read with that account's own address and token.
#include "../APITestSupport.h"

#include "api/endpoints/WorldSummaries.h"
#include "model/coding/DecodingError.h"

#include <boost/json.hpp>

namespace tarvik::api::test {
namespace {

namespace json = boost::json;

// One time has a fraction of a second and the other has none, so each row makes the decoder read
// both forms. Optional keys are left out for the tests to add.
json::object summary(const char* id) {
    return {{"id", id},
            {"name", "Studio"},
            {"slug", "studio"},
            {"isArchived", false},
            {"createdAt", "2024-05-01T12:00:00Z"},
            {"updatedAt", "2024-05-02T12:00:00.250Z"}};
}

// The address and token are handed to each call as arguments, which is how a request can be made
// for an account other than the one the service itself holds.
class WorldSummariesTest : public APIServiceFixture {
  protected:
    QString base() const { return server.baseUrl().toString(); }
    QString token() const { return QStringLiteral("account-token"); }
};

TEST_F(WorldSummariesTest, QueryFollowsTheRefreshFlag) {
    server.respond("GET", QStringLiteral("/api/orgs/summary"), Response::json(json::array{}));
    // The flag is the reverse of the query item: true leaves "refresh" out and false adds
    // "refresh=1". "includeArchived=true" is there both times, and comparing the whole target
    // fixes the order of the items as well.
    for (const bool skipRefresh : {true, false}) {
        // Without this the second turn would see two requests, and requests[0] would still be the
        // first turn's.
        server.clearRequests();
        auto outcome = finish(fetchOrgSummaries(*service, base(), token(), skipRefresh));
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        EXPECT_TRUE(outcome->value->empty());
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].target, skipRefresh
                                          ? QByteArray("/api/orgs/summary?includeArchived=true")
                                          : QByteArray("/api/orgs/summary?includeArchived=true&refresh=1"));
        EXPECT_EQ(requests[0].bearerToken(), QByteArray("account-token"));
        EXPECT_TRUE(requests[0].body.isEmpty());
        // A plain read has neither a body nor a Content-Type, unlike the deletions in
        // WorldLifecycleTest, which do send the header.
        EXPECT_FALSE(requests[0].hasHeader("Content-Type"));
    }
    EXPECT_TRUE(logs->entries().empty()) << "the account road writes no log line";
}

TEST_F(WorldSummariesTest, RowsBecomeWorldsWithTheirRole) {
    json::object bare = summary("w1");
    // Settings are sent, but with a single key in them. That lets the checks below tell a setting
    // the server gave from the ones it left out of the same object.
    bare["settings"] = {{"requireApproval", false}};
    json::object full = summary("w2");
    full["iconName"] = "star";
    full["tint"] = "teal";
    full["sortOrder"] = 4;
    full["metadata"] = {{"k", "v"}};
    // This key is in snake_case among camelCase neighbours, and "user_role" below stands against
    // "userRole" in the same way; the decoder has to take either spelling from the server.
    full["last_activity_at"] = "2024-05-03T00:00:00Z";
    full["guest"] = true;
    full["isVisibleToOrg"] = false;
    full["notifyOnComplete"] = false;
    full["description"] = "Design studio";
    // This settings object says nothing of requireApproval, the reverse of the first row, so the
    // second world shows the default for it.
    full["settings"] = {{"theme", "dark"}};
    full["userRole"] = "owner";
    // This row has a role the client cannot map. It must still arrive as a world, so that one new
    // role on the server does not cost the user the entire list.
    json::object odd = summary("w3");
    odd["user_role"] = "guest";
    server.respond("GET", QStringLiteral("/api/orgs/summary"), Response::json(json::array{bare, full, odd}));

    auto outcome = finish(fetchOrgSummaries(*service, base(), token(), true));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    ASSERT_EQ(outcome->value->size(), 3u);
    EXPECT_FALSE((*outcome->value)[2].myRole) << "a role this client does not know is no role";
    // The reference points into the list held by the outcome, so the outcome has to stay alive
    // while it is read.
    const WorldListing& first = (*outcome->value)[0];
    EXPECT_EQ(first.world.id, QStringLiteral("w1"));
    EXPECT_FALSE(first.myRole);
    EXPECT_EQ(first.world.iconName, QStringLiteral("cube"));
    EXPECT_EQ(first.world.sortOrder, 0);
    EXPECT_FALSE(first.world.requireApproval) << "the summary's approval setting is the server's";
    // These were absent from a settings object that did arrive, so they stay unset and are not an
    // error.
    EXPECT_FALSE(first.world.hooks);
    EXPECT_FALSE(first.world.theme);
    EXPECT_FALSE(first.world.parentId);
    EXPECT_FALSE(first.world.lastActivityAt);
    EXPECT_FALSE(first.world.viewerIsGuest);
    // What the row leaves out is the record's default, and the listing says it was not sent.
    EXPECT_EQ(first.world.description, QString());
    EXPECT_TRUE(first.world.notifyOnComplete);
    EXPECT_TRUE(first.world.isVisibleToOrg);
    EXPECT_FALSE(first.carried.description);
    EXPECT_FALSE(first.carried.notifyOnComplete);
    EXPECT_FALSE(first.carried.isVisibleToOrg);
    EXPECT_FALSE(first.carried.iconName);
    EXPECT_FALSE(first.carried.sortOrder);
    // The carried flags record that a key was sent, not what it said: requireApproval is false in
    // the world and true here. Code that merges a listing into a stored world needs the
    // difference, or defaults would pass for the server's values.
    EXPECT_TRUE(first.carried.requireApproval);
    EXPECT_TRUE(first.carried.settings);
    EXPECT_EQ(first.world.createdAt, *model::parseISO8601Flexible(u"2024-05-01T12:00:00Z"));

    const WorldListing& second = (*outcome->value)[1];
    EXPECT_EQ(second.myRole, model::MemberRole::owner);
    EXPECT_EQ(second.world.iconName, QStringLiteral("star"));
    EXPECT_EQ(second.world.tint, QStringLiteral("teal"));
    EXPECT_EQ(second.world.sortOrder, 4);
    EXPECT_TRUE(second.world.metadata);
    EXPECT_TRUE(second.world.lastActivityAt);
    // This comes from the row's "guest" key and stands apart from the role, as the same row is
    // both "owner" and a guest here.
    EXPECT_TRUE(second.world.viewerIsGuest);
    // The row's switches and description are the server's.
    EXPECT_FALSE(second.world.isVisibleToOrg);
    EXPECT_FALSE(second.world.notifyOnComplete);
    EXPECT_EQ(second.world.description, QStringLiteral("Design studio"));
    EXPECT_EQ(second.world.theme, QStringLiteral("dark"));
    // Approval defaults to true. The flag in the next line shows that this true was filled in and
    // not received.
    EXPECT_TRUE(second.world.requireApproval) << "no setting asks first";
    EXPECT_FALSE(second.carried.requireApproval);
    EXPECT_TRUE(second.carried.description && second.carried.notifyOnComplete &&
                second.carried.isVisibleToOrg && second.carried.iconName && second.carried.sortOrder &&
                second.carried.metadata && second.carried.guest);
}

TEST_F(WorldSummariesTest, FailuresOfTheAccountRoad) {
    // The wrapped route answers only a token it accepts, so "expired" gets a refusal before the
    // empty list can be sent.
    server.route("GET", QStringLiteral("/api/orgs/summary"),
                 auth.protect([](const Request&) { return Response::json(json::array{}); }));
    server.respond("GET", QStringLiteral("/api/me/arrivals"), Response::error(404, QStringLiteral("gone")));

    auto unauthorized = finish(fetchOrgSummaries(*service, base(), QStringLiteral("expired"), true));
    ASSERT_TRUE(unauthorized->errorAs<APIError>());
    EXPECT_EQ(unauthorized->errorAs<APIError>()->kind(), APIError::Kind::unauthorized);
    // A refused account token must not start a refresh. The token came in as an argument, so the
    // failure is handed back to the caller as unauthorized.
    EXPECT_EQ(auth.refreshCount(), 0);

    auto missing = finish(fetchArrivals(*service, base(), token()));
    ASSERT_TRUE(missing->errorAs<APIError>());
    // The text is made of the method, the path and the status. The server's own message, "gone",
    // is not in it.
    EXPECT_EQ(missing->errorAs<APIError>()->errorDescription(),
              QStringLiteral("Server error: GET /api/me/arrivals \u2192 404"));

    // This replaces the protected route, so the token no longer plays a part. An object where a
    // list belongs must fail to decode and not pass for an empty list.
    server.respond("GET", QStringLiteral("/api/orgs/summary"), Response::json(json::object{}));
    auto notAList = finish(fetchOrgSummaries(*service, base(), token(), true));
    EXPECT_TRUE(notAList->errorAs<model::DecodingError>());
}

TEST_F(WorldSummariesTest, ArrivalsDecodeInOrder) {
    // The first entry spells its scene id in snake_case and has a role and a time. The second uses
    // camelCase and has neither, so those two are optional.
    const json::object scene{{"scene_id", "s1"}, {"sceneName", "Roadmap"},
                             {"worldId", "w1"},  {"worldName", "Studio"},
                             {"role", "editor"}, {"addedAt", "2024-05-01T12:00:00Z"}};
    // The scene id equals the world id here, which is how an arrival in the world itself, and not
    // in one scene, is told apart.
    const json::object world{
        {"sceneId", "w2"}, {"sceneName", "Lab"}, {"worldId", "w2"}, {"worldName", "Lab"}};
    server.respond("GET", QStringLiteral("/api/me/arrivals"),
                   Response::json(json::object{{"arrivals", json::array{scene, world}}}));
    auto outcome = finish(fetchArrivals(*service, base(), token()));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    ASSERT_EQ(outcome->value->size(), 2u);
    EXPECT_EQ((*outcome->value)[0].sceneId, QStringLiteral("s1"));
    EXPECT_EQ((*outcome->value)[0].role, QStringLiteral("editor"));
    EXPECT_TRUE((*outcome->value)[0].addedAt);
    EXPECT_EQ((*outcome->value)[1].worldId, QStringLiteral("w2"));

    // The list itself is required, so "{}" fails here, though the same body is a success for a
    // welcome. The other two bodies lack required names, or give the scene id as a number, which
    // is not turned into a string.
    for (const char* body : {"{}", R"({"arrivals":[{"sceneId":"s1"}]})", R"({"arrivals":[{"sceneId":1,
        "sceneName":"a","worldId":"w","worldName":"b"}]})"}) {
        SCOPED_TRACE(body);
        server.respond("GET", QStringLiteral("/api/me/arrivals"),
                       Response::bytes(200, body, "application/json"));
        auto bad = finish(fetchArrivals(*service, base(), token()));
        EXPECT_TRUE(bad->errorAs<model::DecodingError>());
    }
}

TEST_F(WorldSummariesTest, MarkSeenPostsAnEmptyObjectToTheEncodedId) {
    // The wildcard catches the path however the id is encoded, leaving the target to be checked
    // below. The answer is no JSON on purpose: marking succeeds on the status and must not try to
    // decode the body.
    server.respond("POST", QStringLiteral("/api/me/arrivals/*rest"), Response::text(200, "not json"));
    struct Case {
        QString id;
        QByteArray target;
    };
    // A raw "a/b?c" would add a path segment at the slash and start a query at the question mark.
    // Encoded as a%2Fb%3Fc it remains one segment, with "/seen" still after it.
    const Case cases[] = {
        {QStringLiteral("w1"), "/api/me/arrivals/w1/seen"},
        {QStringLiteral("a b"), "/api/me/arrivals/a%20b/seen"},
        {QStringLiteral("a/b?c"), "/api/me/arrivals/a%2Fb%3Fc/seen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        server.clearRequests();
        auto outcome = finish(markArrivalSeen(*service, c.id, base(), token()));
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].target, c.target);
        // The body is an empty JSON object and not zero bytes, which goes with the JSON
        // Content-Type checked next.
        EXPECT_EQ(requests[0].body, QByteArray("{}"));
        EXPECT_EQ(requests[0].header("Content-Type"), QByteArray("application/json"));
    }
    server.clearRequests();
    // As with scene ids, ".." is left unchanged by percent-encoding, so it is refused as an
    // invalid URL while no request has gone out.
    auto dots = finish(markArrivalSeen(*service, QStringLiteral(".."), base(), token()));
    ASSERT_TRUE(dots->errorAs<APIError>());
    EXPECT_EQ(dots->errorAs<APIError>()->kind(), APIError::Kind::invalidURL);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(ArrivalTest, Message) {
    struct Case {
        const char* sceneId;
        std::optional<QString> addedBy;
        const char* expected;
    };
    // The world id is always "w1" below. A scene id of "s1" differs from it and the message names
    // both scene and world; "w1" is equal, so only the world is named. Spaces and tabs around the
    // adder's name are trimmed, and a name with nothing left counts as absent. Newlines are not
    // trimmed: "\nAna\t" loses its tab but keeps its line break.
    const Case cases[] = {
        {"s1", QStringLiteral(" Ana "), "Ana added you to Roadmap in Studio"},
        {"s1", std::nullopt, "You were added to Roadmap in Studio"},
        {"s1", QStringLiteral(" \t "), "You were added to Roadmap in Studio"},
        {"w1", QStringLiteral("Ana"), "Ana added you to Studio"},
        {"w1", std::nullopt, "You were added to Studio"},
        {"s1", QStringLiteral("\nAna\t"), "\nAna added you to Roadmap in Studio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Arrival a;
        a.sceneId = QString::fromUtf8(c.sceneId);
        a.sceneName = QStringLiteral("Roadmap");
        a.worldId = QStringLiteral("w1");
        a.worldName = QStringLiteral("Studio");
        a.addedByName = c.addedBy;
        EXPECT_EQ(a.message(), QString::fromUtf8(c.expected));
    }
}

TEST(ArrivalTest, EncodesItsFieldNamesAndLeavesOutAbsentOnes) {
    Arrival a;
    a.sceneId = QStringLiteral("s1");
    a.sceneName = QStringLiteral("Roadmap");
    a.worldId = QStringLiteral("w1");
    a.worldName = QStringLiteral("Studio");
    a.role = QStringLiteral("viewer");
    // No addedByName or addedAt is set, so their keys must be missing from the output and not
    // written as null.
    const QByteArray bytes = model::plainJSONEncoder().encode(a);
    EXPECT_EQ(json::parse(bytes.toStdString()),
              json::parse(R"({"sceneId":"s1","sceneName":"Roadmap","worldId":"w1","worldName":"Studio",
                             "role":"viewer"})"));
    // Decoding the bytes again must give an equal arrival, so the encoder and the decoder have to
    // agree on every key written here.
    EXPECT_EQ(model::plainJSONDecoder().decode<Arrival>(bytes), a);
}

} // namespace
} // namespace tarvik::api::test
