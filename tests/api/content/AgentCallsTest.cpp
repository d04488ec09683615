// The agent, icon suggestion, feature flag and GitHub suggestion calls.
#include "ContentTestSupport.h"

#include "api/content/AgentCalls.h"

namespace tarvik::api::test {
namespace {

// This body deliberately has no "recommended" key, so the good answer also exercises the
// missing-list case. Its keys are mixed as well: agentId and displayName beside default_agent_id.
const char* kAgents = R"({"agents":[{"id":"ast_1","agentId":"writer","displayName":"Writer","icon":"pencil",
    "color":"#ff0000"}],"default_agent_id":"writer"})";

// The tests share one pattern. checkStatuses serves a list of answers in turn and compares the
// kind of outcome, then lastRequest or lastBody shows what the client sent for the last of them.
// Since checkStatuses drops decoded values, a test that needs a field serves a good answer again
// and finishes the call itself.
class AgentCallsTest : public ContentCallsTest {};

// A 201 with a perfectly readable body is still invalidResponse, and the error text of the 404 is
// not passed on.
TEST_F(AgentCallsTest, SceneAgents) {
    checkStatuses<model::AgentsResponse>(
        "GET", QStringLiteral("/api/scenes/:id/agents"),
        {ok(200, kAgents), invalid(201, kAgents), invalid(404, R"({"error":"x"})"),
         undecodable(200, R"({"recommended":[]})")},
        [this] { return fetchSceneAgents(*service, QStringLiteral("s 1")); });
    // The space in the id "s 1" has to reach the server as %20. The raw path is compared because a
    // decoded one would hide the difference.
    EXPECT_EQ(lastRequest().rawPath, QByteArray("/api/scenes/s%201/agents"));
    // The last case above left an undecodable answer on this route, so a readable one must be set
    // before the value can be inspected.
    serve("GET", QStringLiteral("/api/scenes/:id/agents"), 200, kAgents);
    auto outcome = finish(fetchSceneAgents(*service, QStringLiteral("s1")));
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(outcome->value->defaultAgentId, QStringLiteral("writer"));
    ASSERT_TRUE(outcome->value->recommended.has_value()); // absent becomes an empty list
    EXPECT_TRUE(outcome->value->recommended->empty());
}

// Written to the wire as {"tool":"llm","params":{"model":"m1"}}; the second member is a map of
// parameters.
model::AgentExecutor executor() {
    return {QStringLiteral("llm"), {{QStringLiteral("model"), QStringLiteral("m1")}}};
}

TEST_F(AgentCallsTest, AgentCellWrites) {
    // The initialisers are positional, so a new or moved member shifts the rest. The nullopt is
    // the system prompt, which the expected body below leaves out entirely.
    const AgentFields fields{
        QStringLiteral("writer"), QStringLiteral("Writer"), QString(),    QStringLiteral("pencil"),
        QStringLiteral("#f00"),   QStringLiteral("low"),    std::nullopt, executor()};
    // Creation succeeds on 201 and refuses 200. A string under "error" becomes the message;
    // without one the text names the action and the status.
    checkStatuses<void>(
        "POST", QStringLiteral("/api/scenes/:id/assets"),
        {ok(201, "{}"), serverError(200, "{}", QStringLiteral("Failed to create agent (status 200)")),
         serverError(400, R"({"error":"Name taken"})", QStringLiteral("Name taken"))},
        [&] {
            return createAgent(*service, QStringLiteral("s1"),
                               {QStringLiteral("agent"), QStringLiteral("Writer"), QString(), fields});
        });
    EXPECT_EQ(lastBody(), json::parse(R"({"type":"agent","name":"Writer","description":"","fields":{
        "agent_id":"writer","display_name":"Writer","description":"","icon":"pencil","color":"#f00",
        "cost_tier":"low","executor":{"tool":"llm","params":{"model":"m1"}}}})"));

    // A copy with the prompt set shows the other half of the rule: the key appears once there is a
    // value.
    AgentFields prompted = fields;
    prompted.system_prompt = QStringLiteral("Be brief");
    // Updating accepts 200 and refuses 201, the reverse of creation. The good answer has no body,
    // so success cannot depend on reading one.
    checkStatuses<void>(
        "PATCH", QStringLiteral("/api/scenes/:id/assets/:cell"),
        {ok(200, ""), serverError(201, "<html>", QStringLiteral("Failed to update agent (status 201)"))},
        [&] {
            return updateAgent(*service, QStringLiteral("s1"), QStringLiteral("c1"),
                               {QStringLiteral("Writer"), QStringLiteral("d"), prompted});
        });
    EXPECT_EQ(lastBody().at("fields").at("system_prompt"), json::value("Be brief"));
    // The cell's type is sent on creation and must stay out of an update.
    EXPECT_FALSE(lastBody().as_object().contains("type"));
}

TEST_F(AgentCallsTest, AgentDeletion) {
    // Even 204 counts as a failure here. An "error" that is a number, like an HTML page, falls
    // back to the text with the status.
    checkStatuses<void>(
        "DELETE", QStringLiteral("/api/scenes/:id/assets/:cell"),
        {
            ok(200, ""),
            serverError(404, R"({"error":"Agent not found"})", QStringLiteral("Agent not found")),
            serverError(500, "<html>oops</html>", QStringLiteral("Failed to delete agent (status 500)")),
            serverError(204, "", QStringLiteral("Failed to delete agent (status 204)")),
            serverError(400, R"({"error":5})", QStringLiteral("Failed to delete agent (status 400)")),
        },
        [this] { return deleteAgent(*service, QStringLiteral("s1"), QStringLiteral("c1")); });
    const Request r = lastRequest();
    EXPECT_EQ(r.rawPath, QByteArray("/api/scenes/s1/assets/c1"));
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
}

TEST_F(AgentCallsTest, IconSuggestionIgnoresTheStatus) {
    // The body alone decides: the same icon and tint succeed on 200 and 404, while a 500 fails
    // because its body lacks them, as a decoding error rather than a server error.
    checkStatuses<IconSuggestion>(
        "POST", QStringLiteral("/api/suggest-icon"),
        {ok(200, R"({"icon":"leaf","tint":"green"})"), ok(404, R"({"icon":"leaf","tint":"green"})"),
         undecodable(500, R"({"error":"down"})"), undecodable(200, "")},
        [this] { return suggestIcon(*service, QStringLiteral("Garden"), QStringLiteral("scene")); });
    EXPECT_EQ(lastBody(), json::parse(R"({"name":"Garden","type":"scene"})"));
}

TEST_F(AgentCallsTest, FlagsAndGitHubSuggestions) {
    // A definition without "description" fails the whole list, and a 201 is refused before its
    // valid empty list counts.
    checkStatuses<std::vector<model::FeatureFlagDefinition>>(
        "GET", QStringLiteral("/api/feature-flags"),
        {ok(200, R"({"definitions":[{"key":"k","name":"K","description":"d"}]})"),
         undecodable(200, R"({"definitions":[{"key":"k","name":"K"}]})"),
         invalid(201, R"({"definitions":[]})")},
        [this] { return fetchFeatureFlags(*service); });
    checkStatuses<std::vector<GitHubUserSuggestion>>(
        "GET", QStringLiteral("/api/github/suggestions"),
        {ok(200, R"({"suggestions":[{"login":"ada","avatar_url":"https://a.test/a.png","source":"org"}]})"),
         undecodable(200, R"({"suggestions":[{"login":"ada","avatarUrl":"https://a.test/a.png"}]})"),
         invalid(500, R"({"suggestions":[]})")},
        [this] { return fetchGitHubSuggestions(*service); });
    // The last case left a 500 on this route, so the good answer is served again to read the
    // avatar address from avatar_url.
    serve("GET", QStringLiteral("/api/github/suggestions"), 200,
          R"({"suggestions":[{"login":"ada","avatar_url":"https://a.test/a.png","source":"org"}]})");
    auto outcome = finish(fetchGitHubSuggestions(*service));
    ASSERT_TRUE(outcome->value);
    ASSERT_EQ(outcome->value->size(), 1u);
    EXPECT_EQ((*outcome->value)[0].avatarUrl, QStringLiteral("https://a.test/a.png"));
}

} // namespace
} // namespace tarvik::api::test
