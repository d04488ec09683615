// Local tool results: their shapes for the page and for the server, and the server's road when the
// page cannot take them.
#include "jobs/chat/LocalToolRelay.h"
#include "api/APITestSupport.h"
#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using api::test::finish;
namespace json = boost::json;

// A tool that answers as told and takes as long as told, on the manual clock.
class ScriptedTools final : public device::LocalToolCalls {
  public:
    ScriptedTools(model::ManualClock& clock, LocalToolOutcome outcome, std::chrono::milliseconds takes)
        : m_clock(clock)
        , m_outcome(std::move(outcome))
        , m_takes(takes) {}
    QCoro::Task<LocalToolOutcome> execute(QString, json::object, QString, device::ToolCallContext) override {
        m_clock.advance(m_takes);
        co_return m_outcome;
    }

  private:
    model::ManualClock& m_clock;
    LocalToolOutcome m_outcome;
    std::chrono::milliseconds m_takes;
};

LocalToolOutcome ok(const QString& output) {
    return LocalToolOutcome{output, false, std::nullopt, std::nullopt};
}

TEST(LocalToolResults, ShapesForThePageAndTheServer) {
    struct Case {
        LocalToolOutcome outcome;
        const char* page;
        const char* server;
    } cases[] = {
        {ok(u"{\"a\":1}"_s), R"({"callId":"c","output":{"a":1}})", R"({"output":{"a":1},"duration_ms":7})"},
        {ok(u"[1,2]"_s), R"({"callId":"c","output":[1,2]})",
         R"({"output":{"result":"[1,2]"},"duration_ms":7})"},
        {ok(u"plain words"_s), R"({"callId":"c","output":{"result":"plain words"}})",
         R"({"output":{"result":"plain words"},"duration_ms":7})"},
        {ok(u"42"_s), R"({"callId":"c","output":{"result":"42"}})",
         R"({"output":{"result":"42"},"duration_ms":7})"},
        {{u"denied"_s, true, u"permission"_s, u"https://help"_s},
         R"({"callId":"c","error":"denied"})",
         R"({"error":"denied","error_type":"permission","help_url":"https://help","duration_ms":7})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::value(pageResultPayload(u"c"_s, c.outcome)),
                  model::parseJSON(std::string_view(c.page)))
            << c.page;
        EXPECT_EQ(model::parseJSON(model::plainJSONEncoder().encode(serverResultBody(c.outcome, 7))),
                  model::parseJSON(std::string_view(c.server)))
            << c.server;
    }
    const QString script = resolveLocalToolScript(pageResultPayload(u"c"_s, ok(u"x"_s)));
    EXPECT_TRUE(script.startsWith(u"(function(){var c=window.tarvikChat;"_s));
    EXPECT_TRUE(script.endsWith(u"return false;})()"_s));
}

class LocalToolRelayTest : public api::test::APIServiceFixture {
  protected:
    QCoro::Task<void> run(device::LocalToolCalls& tools, bool pageTakes, std::optional<QString> jobId) {
        LocalToolCallParts parts{tools, service.get(), clock,
                                 [this, pageTakes](QString script) -> QCoro::Task<bool> {
                                     delivered.push_back(script);
                                     co_return pageTakes;
                                 }};
        return runLocalToolCall(std::move(parts), u"call-1"_s, u"tool"_s, std::move(jobId), {});
    }
    std::vector<QString> delivered;
    const QString route = u"/api/jobs/:job/calls/:call/result"_s;
};

TEST_F(LocalToolRelayTest, APageThatTakesTheResultMeansNoRequest) {
    ScriptedTools tools(clock, ok(u"{}"_s), 5ms);
    server.respond("POST", route, testing::Response::empty(200));
    finish(run(tools, true, u"j1"_s));
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(server.requestsTo("POST", route).isEmpty());
    EXPECT_FALSE(logs->matching(u"Local tool result delivered to v2 webview: tool"_s).empty());
}

TEST_F(LocalToolRelayTest, WithoutAPageTheResultGoesToTheServerAndAFailureIsToldOnce) {
    ScriptedTools tools(clock, ok(u"[1,2]"_s), 1234ms);
    server.respond("POST", route, testing::Response::empty(500));
    finish(run(tools, false, u"j1"_s));
    const auto posts = server.requestsTo("POST", route);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].target, QByteArray("/api/jobs/j1/calls/call-1/result"));
    EXPECT_EQ(model::parseJSON(posts[0].body),
              model::parseJSON(std::string_view(R"({"output":{"result":"[1,2]"},"duration_ms":1234})")));
    const auto second = model::parseJSON(posts[1].body).as_object();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_TRUE(json::value_to<std::string>(second.at("error")).starts_with("Failed to submit result: "));
    EXPECT_EQ(second.at("duration_ms"), json::value(1234));
    EXPECT_EQ(logs->matching(u"Failed to submit local tool result: "_s).size(), 1u);

    server.clearRequests();
    server.respond("POST", route, testing::Response::empty(200));
    finish(run(tools, false, u"j1"_s));
    EXPECT_EQ(server.requestsTo("POST", route).size(), 1);
    EXPECT_FALSE(logs->matching(u"Local tool result submitted: tool"_s).empty());
}

TEST_F(LocalToolRelayTest, NoPageAndNoJobDropsTheResultWithOneLine) {
    ScriptedTools tools(clock, LocalToolOutcome::failure(u"Unknown tool: tool"_s), 0ms);
    finish(run(tools, false, std::nullopt));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(
        logs->matching(u"Local tool result could not be delivered and no legacy jobId was provided"_s).size(),
        1u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0].contains(u"\"error\":\"Unknown tool: tool\""_s));
}

} // namespace
} // namespace tarvik::jobs
