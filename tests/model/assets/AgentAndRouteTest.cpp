/*
 * Checks the JSON form and the lookup rules of agents, the model catalog and app routes. Most
 * tests decode a literal, inspect the fields and, where the written form matters, encode the value
 * again. Payload keys are accepted in snake case as well as camel case, while keys and ids that
 * are data must come through unchanged. Malformed input has to fail as a whole instead of giving a
 * partly filled value.
 */
#include "../widgets/PayloadTesting.h"

#include "model/assets/Agent.h"
#include "model/assets/AppRoute.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// Holds just the keys an agent cannot do without. It must end in the closing brace, because
// NestedRecordsAreStrict overwrites the last character to append a field.
const char* kAgent = R"({"id":"a1","agentId":"writer","displayName":"Writer","icon":"pen","color":"888888"})";

// Unset optionals are left out of the output, not written as null. The key list is compared in
// order.
TEST(Agent, MinimalAgentWritesFiveKeys) {
    const auto a = decodeJSON<Agent>(kAgent);
    EXPECT_FALSE(a.description);
    EXPECT_FALSE(a.executor);
    EXPECT_EQ(keysOf(plainJSONEncoder().encodeValue(a).as_object()),
              (std::vector<std::string>{"id", "agentId", "displayName", "icon", "color"}));
    EXPECT_EQ(roundTrip(a), a);
}

// A null optional counts as absent, but a nested record that is present must be complete:
// reasoning needs levels, and executor needs params. The same text is also decoded inside a list,
// where one bad agent fails the whole response and is not skipped.
TEST(Agent, NestedRecordsAreStrict) {
    struct Case {
        const char* extra;
        bool ok;
    } cases[] = {
        {R"("description":null)", true},
        {R"("reasoning":{})", false},
        {R"("reasoning":{"levels":[]})", true},
        {R"("executor":{"tool":"llm_generate"})", false},
        {R"("executor":{"tool":"llm_generate","params":{"model":"m","account_asset_id":"ast_9"}})", true},
        {R"("cost_tier":3)", false},
    };
    for (const auto& c : cases) {
        std::string json(kAgent);
        // Turns the closing brace into a comma, so that the extra field and a new brace can
        // follow.
        json.back() = ',';
        json += std::string(c.extra) + "}";
        EXPECT_EQ(decodes<Agent>(json), c.ok) << json;
        EXPECT_EQ(decodes<AgentsResponse>(R"({"agents":[)" + json + "]}"), c.ok) << json;
    }
    const auto a = decodeJSON<Agent>(
        R"({"id":"a","agent_id":"h","display_name":"D","icon":"i","color":"c","system_prompt":"p","executor":{"tool":"t","params":{"account_asset_id":"x"}}})");
    EXPECT_EQ(a.systemPrompt, QStringLiteral("p"));
    EXPECT_EQ(a.executor->params.count(QStringLiteral("account_asset_id")), 1u); // map keys stay as sent
}

TEST(ModelReasoningConfig, DefaultComesOnlyFromDefault) {
    EXPECT_EQ(decodeJSON<ModelReasoningConfig>(R"({"levels":["low","high"],"default":"high"})").defaultLevel,
              QStringLiteral("high"));
    // The other spelling is ignored without an error, so the level stays unset.
    EXPECT_FALSE(
        decodeJSON<ModelReasoningConfig>(R"({"levels":["low","high"],"default_level":"high"})").defaultLevel);
    auto base = decodeJSON<Agent>(kAgent);
    auto other = base;
    other.reasoning = ModelReasoningConfig{{QStringLiteral("low")}, {}};
    EXPECT_NE(base, other);
}

// Handles are matched in list order, so "coder" gives agent 2 and not 3. An unknown or absent
// handle falls back to the first agent, which leaves an empty list as the one input here without a
// result.
TEST(Agent, Resolve) {
    auto make = [](const char* id, const char* handle) {
        Agent a = Agent::placeholder();
        a.id = QString::fromUtf8(id);
        a.agentId = QString::fromUtf8(handle);
        return a;
    };
    const std::vector<Agent> agents{make("1", "writer"), make("2", "coder"), make("3", "coder")};
    EXPECT_FALSE(Agent::resolve({}, QStringLiteral("writer")));
    EXPECT_EQ(Agent::resolve(agents, QStringLiteral("coder"))->id, QStringLiteral("2"));
    EXPECT_EQ(Agent::resolve(agents, QStringLiteral("nobody"))->id, QStringLiteral("1"));
    EXPECT_EQ(Agent::resolve(agents, std::nullopt)->id, QStringLiteral("1"));
    EXPECT_EQ(Agent::resolve(agents, QStringLiteral("2"))->id, QStringLiteral("1")); // ids are not handles

    const Agent& p = Agent::placeholder();
    EXPECT_EQ(p.id, QStringLiteral("loading"));
    EXPECT_EQ(p.icon, QStringLiteral("cpu"));
    EXPECT_TRUE(p.displayName.isEmpty());
    EXPECT_TRUE(p.isPlaceholder());
}

// A missing list and an empty one are different answers, and encoding must keep them apart. The
// agents key itself is required.
TEST(AgentsResponse, RecommendedAbsentDiffersFromEmpty) {
    const auto absent = decodeJSON<AgentsResponse>(R"({"agents":[]})");
    EXPECT_FALSE(absent.recommended);
    EXPECT_FALSE(encodeObject(absent).contains("recommended"));
    const auto empty = decodeJSON<AgentsResponse>(R"({"agents":[],"recommended":[]})");
    ASSERT_TRUE(empty.recommended);
    EXPECT_TRUE(encodeObject(empty).at("recommended").as_array().empty());
    EXPECT_FALSE(decodes<AgentsResponse>(R"({"recommended":[]})"));
}

// The provider id occurs both as a value and as a map key. If key conversion touched the map, the
// key would no longer equal the value and the lookup would fail.
TEST(ModelCatalogResponse, ProviderIdsStayAsSent) {
    const auto c = decodeJSON<ModelCatalogResponse>(
        R"({"models":[{"id":"m","name":"M","provider":"open_ai","context_window":128000,"vision":false}],
        "providers":{"open_ai":{"name":"Open","color":"000","icon":"o"}},"defaultModel":"m"})");
    EXPECT_EQ(c.models[0].provider, QStringLiteral("open_ai"));
    EXPECT_EQ(c.providers.count(c.models[0].provider), 1u);
    EXPECT_EQ(c.models[0].contextWindow, 128000);
    // Vision has three states: an unset value is not equal to false.
    auto unknownVision = c.models[0];
    unknownVision.vision.reset();
    EXPECT_NE(unknownVision, c.models[0]);
    EXPECT_FALSE(decodes<ModelCatalogResponse>(R"({"models":[],"providers":{}})"));
    const auto back = roundTrip(c);
    EXPECT_EQ(back.models, c.models);
    EXPECT_EQ(back.providers, c.providers);
}

TEST(AppRoute, EveryCaseRoundTrips) {
    for (const auto& route :
         {AppRoute::sceneList(QStringLiteral("w1")), AppRoute::sceneDetail(QStringLiteral("s1")),
          AppRoute::jobDetail(QStringLiteral("s1"), QStringLiteral("j1")),
          AppRoute::scheduledJobDetail(QStringLiteral("s1"), QStringLiteral("j1"))}) {
        EXPECT_EQ(roundTrip(route), route);
        EXPECT_EQ(plainJSONDecoder().decode<AppRoute>(plainJSONEncoder().encode(route)), route);
    }
    // A route is an object with one key, the name of its case, which holds the parameters. This
    // exact text pins the format, which a round trip alone would not.
    EXPECT_EQ(plainJSONEncoder()
                  .encode(AppRoute::jobDetail(QStringLiteral("s"), QStringLiteral("j")))
                  .toStdString(),
              R"({"jobDetail":{"sceneId":"s","jobId":"j"}})");
    EXPECT_NE(AppRoute::jobDetail(QStringLiteral("s"), QStringLiteral("j")),
              AppRoute::scheduledJobDetail(QStringLiteral("s"), QStringLiteral("j")));
}

// The decoder counts the keys that name a known route, and the count must be one. An empty object
// and the unknown "home" both give zero, two routes give two, and all three end in the same error.
TEST(AppRoute, DecodingFailures) {
    for (const char* json :
         {"{}", R"({"home":{}})", R"({"sceneList":{"organizationId":"w"},"sceneDetail":{"sceneId":"s"}})"}) {
        try {
            (void)decodeJSON<AppRoute>(json);
            ADD_FAILURE() << json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << json;
            EXPECT_EQ(e.description(), "Invalid number of keys found, expected one.") << json;
        }
    }
    // An unknown key beside a single known route is not counted, so this still decodes.
    EXPECT_EQ(decodeJSON<AppRoute>(R"({"sceneDetail":{"sceneId":"s"},"extra":1})"),
              AppRoute::sceneDetail(QStringLiteral("s")));
    EXPECT_FALSE(decodes<AppRoute>(R"({"jobDetail":{"sceneId":"s"}})"));
    EXPECT_FALSE(decodes<AppRoute>(R"({"jobDetail":{"sceneId":null,"jobId":"j"}})"));
    EXPECT_FALSE(decodes<AppRoute>(R"({"sceneDetail":"s"})"));
    EXPECT_FALSE(decodes<AppRoute>(R"([])"));
}

} // namespace
