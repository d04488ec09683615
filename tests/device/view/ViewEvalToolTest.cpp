/*
 * Drives viewEval with three local callbacks: siteOf names the page a widget shows, allow answers
 * for the person, and runner returns the page's JSON. Bad input stops before allow and runner, a
 * widget without a page stops before allow, and a refusal stops before runner. The ran and asked
 * lists record how far each call got, while answer and allowed are changed between calls to steer
 * the next one, so the order of the checks matters.
 */
#include "device/common/TaskProbe.h"

#include "device/tools/LocalToolExecutor.h"
#include "device/view/ViewEvalTool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

TEST(ViewEvalToolTest, InputIsCheckedThenThePagesOutcomeIsTheResult) {
    std::vector<std::pair<QString, QString>> ran;
    std::optional<QString> answer = uR"({"ok": true, "result": {"n": 2}})"_s;
    ViewScriptRunner runner = [&](QString assetId, QString site,
                                  QString code) -> QCoro::Task<std::optional<QString>> {
        ran.emplace_back(assetId + u" @ "_s + site, code);
        co_return answer;
    };
    std::vector<QString> asked;
    bool allowed = true;
    ScriptAllowance allow = [&](QString assetId, QString site, QString) -> QCoro::Task<bool> {
        asked.push_back(assetId + u" @ "_s + site);
        co_return allowed;
    };
    // The page each widget shows: "gone" has none on screen.
    ViewSite siteOf = [](QString assetId) {
        return assetId == u"gone"_s ? QString() : u"https://"_s + assetId + u".example"_s;
    };
    const auto run = [&](std::string_view input) {
        // Parsing, starting the task and finishing it stay in one expression because the parsed
        // JSON is a temporary: it lives until the whole expression ends, which covers the task's
        // full run.
        return finish(viewEval(boost::json::parse(input).as_object(), siteOf, runner, allow));
    };
    const LocalToolResult noAsset = LocalToolResult::failure(u"tarvik_view_eval: 'asset_id' is required"_s);
    const LocalToolResult noCode =
        LocalToolResult::failure(u"tarvik_view_eval: 'code' is required (non-empty string)"_s);
    EXPECT_EQ(run("{}"), noAsset);
    EXPECT_EQ(run(R"({"asset_id":""})"), noAsset); // before the missing code
    EXPECT_EQ(run(R"({"asset_id":5,"code":"return 1"})"), noAsset);
    EXPECT_EQ(run(R"({"asset_id":"w1"})"), noCode);
    EXPECT_EQ(run(R"({"asset_id":"w1","code":""})"), noCode);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(asked.empty());

    // The person did not allow scripts in that cell on its page's site: nothing runs.
    allowed = false;
    // A refusal is a successful tool call whose JSON says ok:false; failure() is the result for
    // bad input.
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"return 1"})"),
              LocalToolResult::success(
                  uR"({"ok":false,"error":"The person did not allow scripts in this cell."})"_s));
    EXPECT_EQ(asked, std::vector<QString>{u"w1 @ https://w1.example"_s});
    EXPECT_TRUE(ran.empty());
    // An allowance with no function in it counts as a refusal, not as consent.
    EXPECT_EQ(finish(viewEval(boost::json::parse(R"({"asset_id":"w1","code":"return 1"})").as_object(),
                              siteOf, runner, ScriptAllowance())),
              LocalToolResult::success(
                  uR"({"ok":false,"error":"The person did not allow scripts in this cell."})"_s));
    EXPECT_TRUE(ran.empty());
    allowed = true;

    // The answer was set with spaces after its colons and commas but comes back compact, so the
    // JSON is parsed and written anew rather than passed on as text.
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"return 1 + 1"})"),
              LocalToolResult::success(uR"({"ok":true,"result":{"n":2}})"_s));
    EXPECT_EQ(ran.back(), (std::pair{u"w1 @ https://w1.example"_s, u"return 1 + 1"_s}));
    answer = uR"({"ok":false,"error":"boom"})"_s;
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"throw 1"})"),
              LocalToolResult::success(uR"({"ok":false,"error":"boom"})"_s));
    // An object without an ok field is still handed back as a success.
    answer = u"{}"_s;
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"x"})"), LocalToolResult::success(u"{}"_s));
    // No page on screen: nobody is asked, nothing runs; a view that goes while it runs says the same.
    const auto gone = LocalToolResult::success(
        uR"({"ok":false,"error":"Widget gone is not on screen — open the view and retry."})"_s);
    const std::size_t asks = asked.size();
    EXPECT_EQ(run(R"({"asset_id":"gone","code":"return 1"})"), gone);
    EXPECT_EQ(asked.size(), asks);
    // Here w2 has a page and the person agrees, so the message can come just from the runner's
    // nullopt.
    answer = std::nullopt;
    EXPECT_EQ(run(R"({"asset_id":"w2","code":"return 1"})"),
              LocalToolResult::success(
                  uR"({"ok":false,"error":"Widget w2 is not on screen — open the view and retry."})"_s));
}

} // namespace
} // namespace tarvik::device
