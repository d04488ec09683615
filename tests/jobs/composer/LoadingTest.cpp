// The composer's loads: the agents from the cache, then the server; the model catalogue; the
// initial agent and which agent changes are stored.
#include "ComposerFixture.h"

#include "model/async/Launch.h"

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Response;

// Runs load() against scripted server routes and watches which agent ends up selected, what is
// reported through onAgentChange and what is logged. The agent routes can block on a gate, so a
// test decides when an answer arrives and can look at the state before it. Loads run in the
// background, hence the waitUntil calls before results are read. agentJSON() makes one agent of
// the answer, using the handle as display name too.
boost::json::object agentJSON(const char* id, const char* handle) {
    return {
        {"id", id}, {"agentId", handle}, {"displayName", handle}, {"icon", "pencil"}, {"color", "#ff0000"}};
}

TEST_F(ComposerTest, CachedAgentsShowFirstAndTheServersAnswerReplacesThem) {
    auto& c = make();
    // While the gate is closed the server's answer is held back; without it the cached agent could
    // be replaced before the test sees it.
    auto gate = server.gate();
    server.route("GET", u"/api/scenes/:id/agents"_s, [&](const auto&) {
        gate->wait();
        return Response::json(boost::json::object{
            {"agents", boost::json::array{agentJSON("a1", "writer"), agentJSON("a2", "coder")}},
            {"default_agent_id", "coder"}});
    });
    server.respond("GET", u"/api/models"_s,
                   Response::json(boost::json::object{{"models", boost::json::array{}}}));
    // Saved under scene s1 and run to completion before load(), so that the cache already has an
    // agent to show.
    store::testing::runLoop(cache->saveAgents({store::testing::agent("cached")}, std::nullopt, {}, u"s1"_s));

    std::vector<QString> changes;
    std::vector<bool> byUser;
    ComposerFollowUp followUp;
    // One call fills both lists, so the same index in each describes the same change.
    followUp.onAgentChange = [&](const model::Agent& a, bool user) {
        changes.push_back(a.id);
        byUser.push_back(user);
    };
    c.setFollowUp(followUp);
    c.load();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.selectedAgent().id == u"cached"_s; }));
    gate->open();
    // The default "coder" is a handle, not an id: it matches the agentId of a2, so a2 is selected
    // although a1 comes first.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.selectedAgent().id == u"a2"_s; }));
    // Exactly two reports are expected, one for the cached agent and one for the server's; a
    // repeated report for the same agent would fail here.
    EXPECT_EQ(changes, (std::vector<QString>{u"cached"_s, u"a2"_s}));
    EXPECT_EQ(byUser, (std::vector<bool>{false, false})) << "loading never counts as the user's choice";
    EXPECT_TRUE(server.requestsTo("PUT", u"/api/scenes/:id"_s).isEmpty()) << "nothing stored";

    // The user's own pick is reported as such.
    c.selectAgent(c.availableAgents()[0]);
    EXPECT_EQ(byUser.back(), true);
}

TEST_F(ComposerTest, FailedLoadsAreLoggedAndTheComposerStillSends) {
    auto& c = make();
    consentGiven();
    // No routes are set up for the agents or the models, so both requests fail.
    c.load();
    // The catalogue's failure is the one waited for; the agents' failure must have been logged by
    // then, exactly once.
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return !log->matching(u"[JobComposer] Failed to fetch model catalog: "_s).empty(); }));
    const auto agents = log->matching(u"[SceneDetail] Failed to fetch agents: "_s);
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0].source, u"JobComposerView"_s);
    EXPECT_TRUE(c.selectedAgent().isPlaceholder());
    c.setInputText(u"Still works"_s);
    c.submit();
    ASSERT_TRUE(firstMessage);
    // The placeholder is still selected, and its id must not go out as if it were a real agent.
    EXPECT_EQ(firstMessage->agentId, std::nullopt);
}

TEST_F(ComposerTest, ASceneChangeDropsTheOldScenesAgentsSilently) {
    auto& c = make();
    auto gate = server.gate();
    server.route("GET", u"/api/scenes/:id/agents"_s, [&](const tarvik::testing::Request& r) {
        // One route serves both scenes: s1 blocks and then fails, s2 is answered at once.
        if (r.path.contains(u"s1"_s)) {
            gate->wait();
            return Response::error(500, u"late"_s);
        }
        return Response::json(boost::json::object{{"agents", boost::json::array{agentJSON("b1", "other")}}});
    });
    server.respond("GET", u"/api/models"_s,
                   Response::json(boost::json::object{{"models", boost::json::array{}}}));
    c.load();
    // The request for s1 must be under way before the scene changes, otherwise there would be no
    // old load left to drop.
    ASSERT_TRUE(server.waitForRequest("GET", u"/api/scenes/s1/agents"_s));
    c.setSceneId(u"s2"_s);
    c.load();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.selectedAgent().id == u"b1"_s; }));
    ASSERT_TRUE(server.waitForRequest("GET", u"/api/models"_s));
    // Counted while the load of s1 still hangs on the gate, so a lower count later shows that a
    // load has ended.
    const auto running = model::runningLaunches();
    gate->open();
    // The old scene's load ends (with its failure) and logs nothing.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model::runningLaunches() < running; }));
    EXPECT_TRUE(log->matching(u"Failed to fetch agents"_s).empty());
    EXPECT_EQ(c.selectedAgent().id, u"b1"_s);
}

} // namespace
} // namespace tarvik::jobs::composer::test
