// Creating and deleting worlds, deleting and moving scenes, and a scene's welcome.
#include "EndpointTestSupport.h"

#include "api/endpoints/WorldLifecycle.h"

namespace tarvik::api::test {
namespace {

// The record carries no iconName, tint or settings, so a test that reads one of these back sees
// what decoding fills in.
json::object org(const char* id) {
    return {{"id", id},
            {"name", "Studio"},
            {"slug", "studio"},
            {"isArchived", false},
            {"createdAt", "2024-05-01T12:00:00Z"},
            {"updatedAt", "2024-05-01T12:00:00Z"}};
}

// The parentId is fixed at "w1" whatever id is passed, and the deletion test reads that value back
// to show that the deleted scene's record was decoded.
json::object scene(const char* id) {
    return {{"id", id},
            {"parentId", "w1"},
            {"name", "Launch"},
            {"description", ""},
            {"isArchived", false},
            {"createdAt", "2024-05-01T12:00:00Z"},
            {"updatedAt", "2024-05-01T12:00:00Z"}};
}

class WorldLifecycleTest : public EndpointTest {};

TEST_F(WorldLifecycleTest, CreateWorldTakes201Only) {
    // The id "w9" appears nowhere in the request, so finding it in the result shows that the world
    // is built from the response body.
    server.respond("POST", QStringLiteral("/api/orgs"), Response::json(201, org("w9")));
    auto created = finish(createOrganization(*service, QStringLiteral("Studio"), QStringLiteral("studio"),
                                             std::nullopt, std::nullopt));
    ASSERT_TRUE(created->value) << failure(created).toStdString();
    EXPECT_EQ(created->value->id, QStringLiteral("w9"));
    // The answer held no iconName, so "cube" is the default given to a world that comes without
    // one.
    EXPECT_EQ(created->value->iconName, QStringLiteral("cube"));
    const Request sent = lastRequest();
    // An absent icon or tint must leave its key out altogether; a key sent as null would make the
    // two objects differ. Parsed values are compared, so the order of the keys does not matter.
    EXPECT_EQ(bodyOf(sent), json::parse(R"({"name":"Studio","slug":"studio"})"));
    EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(sent.hasHeader("X-Tarvik-Client"));

    auto withIcon = finish(createOrganization(*service, QStringLiteral("S"), QStringLiteral("s"),
                                              QStringLiteral("star"), QStringLiteral("teal")));
    EXPECT_EQ(bodyOf(lastRequest()),
              json::parse(R"({"name":"S","slug":"s","iconName":"star","tint":"teal"})"));

    // The body is the one accepted above and only the status goes from 201 to 200, so the status
    // alone causes the invalidResponse. Answering the same route again replaces its earlier
    // answer, and the later tests lean on this too.
    server.respond("POST", QStringLiteral("/api/orgs"), Response::json(200, org("w9")));
    auto ok = finish(
        createOrganization(*service, QStringLiteral("S"), QStringLiteral("s"), std::nullopt, std::nullopt));
    EXPECT_EQ(apiErrorKind(ok), APIError::Kind::invalidResponse);
}

TEST_F(WorldLifecycleTest, DeletionsSucceedWithOrWithoutTheRecord) {
    struct Case {
        const char* name;
        Response answer;
        bool expectRecord;
    };
    // Success does not depend on the body here. {"ok":true} is valid JSON but no world, and it
    // must count as a deletion without a record, not as a decoding failure.
    const Case cases[] = {
        {"record", Response::json(org("w1")), true},
        {"empty body", Response::empty(200), false},
        {"acknowledgement only", Response::json(json::object{{"ok", true}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("DELETE", QStringLiteral("/api/orgs/:id"), c.answer);
        auto world = finish(deleteOrganization(*service, QStringLiteral("w1")));
        ASSERT_TRUE(world->value) << failure(world).toStdString();
        // The result has two layers: the outer one says whether the deletion succeeded, the inner
        // one whether the server sent the deleted record. With the empty body the outer is set and
        // the inner is not.
        EXPECT_EQ(world->value->has_value(), c.expectRecord);
        const Request sent = lastRequest();
        EXPECT_EQ(sent.target, QByteArray("/api/orgs/w1"));
        EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json")) << "also on a delete";
    }
    server.respond("DELETE", QStringLiteral("/api/scenes/:id"), Response::json(scene("s1")));
    auto sceneGone = finish(deleteScene(*service, QStringLiteral("s1")));
    // Both layers are asserted before the next line goes through them; an ASSERT leaves the test
    // at once, so an empty one is never dereferenced.
    ASSERT_TRUE(sceneGone->value && *sceneGone->value);
    EXPECT_EQ((*sceneGone->value)->parentId, QStringLiteral("w1"));
}

TEST_F(WorldLifecycleTest, DeletionFailures) {
    // A message in the error answer reaches the user word for word, in contrast to the HTML case
    // below.
    server.respond("DELETE", QStringLiteral("/api/orgs/:id"),
                   Response::error(403, QStringLiteral("Owners only")));
    EXPECT_EQ(failure(finish(deleteOrganization(*service, QStringLiteral("w1")))),
              QStringLiteral("Owners only"));
    // An HTML page has no message to pass on, so the text is built from the status instead: 500
    // gives "(status 500)". The page's own words must not show up.
    server.respond("DELETE", QStringLiteral("/api/orgs/:id"), Response::html(500, "<html>oops</html>"));
    auto html = finish(deleteOrganization(*service, QStringLiteral("w1")));
    ASSERT_TRUE(html->errorAs<Refusal>());
    EXPECT_EQ(failure(html), QStringLiteral("The server refused (status 500)."));

    // 204 is a success in HTTP, yet a scene deletion refuses it. The empty body is not the cause
    // by itself, since a world deletion passes with an empty 200.
    server.respond("DELETE", QStringLiteral("/api/scenes/:id"), Response::empty(204));
    EXPECT_EQ(apiErrorKind(finish(deleteScene(*service, QStringLiteral("s1")))),
              APIError::Kind::invalidResponse);

    // Requests from the calls above are dropped first, so the count of zero below speaks for the
    // ".." call alone. Percent-encoding leaves dots as they are, so such an id would act as a
    // parent step in the path; it has to be refused before anything is sent.
    server.clearRequests();
    EXPECT_EQ(apiErrorKind(finish(deleteScene(*service, QStringLiteral("..")))), APIError::Kind::invalidURL);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WorldLifecycleTest, MoveSendsEveryKeyAndReturnsTheScene) {
    server.respond("POST", QStringLiteral("/api/scenes/:id/move"), Response::json(scene("s1")));
    // Both rows must deduce to one tuple type for the list to compile. The raw strings decay to
    // const char*, so their different lengths do not matter.
    for (const auto& [policy, grant, expected] :
         {std::tuple{
              SceneAccountAssetPolicy::disconnect, false,
              R"({"target_parent_id":"w 2","account_asset_policy":"disconnect","grant_access":false})"},
          std::tuple{SceneAccountAssetPolicy::copy, true,
                     R"({"target_parent_id":"w 2","account_asset_policy":"copy","grant_access":true})"}}) {
        // The two ids travel by different ways. The scene id is a path segment, so its slash must
        // become %2F or it would split the path; the parent id goes into the JSON body and keeps
        // its plain space.
        auto moved = finish(moveScene(*service, QStringLiteral("s/1"), QStringLiteral("w 2"), policy, grant));
        ASSERT_TRUE(moved->value) << failure(moved).toStdString();
        EXPECT_EQ(moved->value->id, QStringLiteral("s1"));
        const Request sent = lastRequest();
        EXPECT_EQ(sent.target, QByteArray("/api/scenes/s%2F1/move"));
        // The first row expects "grant_access":false to be present, so a false flag must be
        // written out and not dropped as a default.
        EXPECT_EQ(bodyOf(sent), json::parse(expected));
    }
}

TEST_F(WorldLifecycleTest, MoveConflictNamesThePeopleWhoWouldLoseAccess) {
    // One person comes without an email and one with it, so both forms of the entry are decoded
    // from a single answer.
    server.respond("POST", QStringLiteral("/api/scenes/:id/move"),
                   Response::json(409, json::parse(R"({"would_lose_access":[{"id":"u1","name":"Ana"},
                       {"id":"u2","name":"Bo","email":"bo@example.com"}]})")));
    auto outcome = finish(moveScene(*service, QStringLiteral("s1"), QStringLiteral("w2"),
                                    SceneAccountAssetPolicy::disconnect, false));
    // A 409 that names people turns into an error type of its own, so a caller can list them
    // before trying again with another choice.
    const auto stranded = outcome->errorAs<SceneMoveWouldStrandError>();
    ASSERT_TRUE(stranded) << failure(outcome).toStdString();
    ASSERT_EQ(stranded->users().size(), 2u);
    // The whole entry is compared, so a missing email has to stay nullopt; an empty string would
    // not be equal.
    EXPECT_EQ(stranded->users()[0],
              (StrandedUser{QStringLiteral("u1"), QStringLiteral("Ana"), std::nullopt}));
    EXPECT_EQ(stranded->users()[1].email, QStringLiteral("bo@example.com"));

    // Conflicts that name nobody are ordinary failures.
    for (const char* body :
         {R"({"would_lose_access":[]})", "{}", "not json", R"({"would_lose_access":null})",
          R"({"wouldLoseAccess":[{"id":"u1","name":"Ana"}]})", R"({"would_lose_access":[{"id":"u1"}]})"}) {
        // The bodies are an empty list, no list, text that is not JSON, null, the key in
        // camelCase, and a person without a name. Each must fall back to the general
        // invalidResponse, so the snake_case key and the name are both needed for the special
        // error.
        SCOPED_TRACE(body);
        server.respond("POST", QStringLiteral("/api/scenes/:id/move"),
                       Response::bytes(409, body, "application/json"));
        auto plain = finish(moveScene(*service, QStringLiteral("s1"), QStringLiteral("w2"),
                                      SceneAccountAssetPolicy::copy, false));
        EXPECT_EQ(apiErrorKind(plain), APIError::Kind::invalidResponse);
    }
}

TEST_F(WorldLifecycleTest, WelcomeSuggestions) {
    struct Case {
        const char* body;
        std::vector<SceneWelcomeSuggestion> suggestions;
        QString failure; // empty: success
    };
    // A missing welcome is a success with no suggestions, and repeated suggestions are both kept.
    // An "error" key wins even when a full welcome stands beside it, and its presence decides, not
    // its text: "" still fails, with nothing after "Server error: ".
    const Case cases[] = {
        {"{}", {}, {}},
        {R"({"cached":true})", {}, {}},
        {R"({"welcome":{"greeting":"Hi","suggestions":[{"label":"L","prompt":"P"},{"label":"L","prompt":"P"}],
             "insights":[]}})",
         {{QStringLiteral("L"), QStringLiteral("P")}, {QStringLiteral("L"), QStringLiteral("P")}},
         {}},
        {R"({"error":"Busy","welcome":{"greeting":"Hi","suggestions":[],"insights":[]}})",
         {},
         QStringLiteral("Server error: Busy")},
        {R"({"error":""})", {}, QStringLiteral("Server error: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.respond("GET", QStringLiteral("/api/scenes/:id/welcome"),
                       Response::bytes(200, c.body, "application/json"));
        auto outcome = finish(fetchWelcome(*service, QStringLiteral("s1")));
        // This runs for the successful cases too, where the expected text is a null QString. Qt
        // treats null and empty strings as equal, so the check also shows that no failure
        // occurred.
        EXPECT_EQ(failure(outcome), c.failure);
        if (c.failure.isEmpty()) {
            EXPECT_EQ(outcome->value, c.suggestions);
        }
    }
    // Leaving out the welcome is allowed, but one that is present must be complete. The first body
    // lacks "insights" and the second has a suggestion without its "prompt"; both are decoding
    // errors, not empty lists.
    for (const char* body :
         {R"({"welcome":{"greeting":"Hi","suggestions":[]}})",
          R"({"welcome":{"greeting":"Hi","suggestions":[{"label":"L"}],"insights":[]}})"}) {
        server.respond("GET", QStringLiteral("/api/scenes/:id/welcome"),
                       Response::bytes(200, body, "application/json"));
        EXPECT_TRUE(isDecodingError(finish(fetchWelcome(*service, QStringLiteral("s1"))))) << body;
    }
}

TEST_F(WorldLifecycleTest, BlacklistPostsThePromptAndTakes200Only) {
    server.respond("POST", QStringLiteral("/api/scenes/:id/welcome/blacklist"), Response::empty(200));
    auto ok =
        finish(blacklistWelcomePrompt(*service, QStringLiteral("s1"), QStringLiteral(" Plan my week ")));
    ASSERT_TRUE(ok->value) << failure(ok).toStdString();
    // The spaces around the prompt must survive, so the text is posted exactly as given, without
    // trimming.
    EXPECT_EQ(bodyOf(lastRequest()), json::parse(R"({"prompt":" Plan my week "})"));
    // Only the status differs from the accepted answer above, as both bodies are empty, so 204 is
    // refused for itself.
    server.respond("POST", QStringLiteral("/api/scenes/:id/welcome/blacklist"), Response::empty(204));
    EXPECT_EQ(
        apiErrorKind(finish(blacklistWelcomePrompt(*service, QStringLiteral("s1"), QStringLiteral("p")))),
        APIError::Kind::invalidResponse);
}

} // namespace
} // namespace tarvik::api::test
