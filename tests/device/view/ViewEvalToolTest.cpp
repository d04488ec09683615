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
    ViewScriptRunner runner = [&](QString assetId, QString code) -> QCoro::Task<std::optional<QString>> {
        ran.emplace_back(assetId, code);
        co_return answer;
    };
    const auto run = [&](std::string_view input) {
        return finish(viewEval(boost::json::parse(input).as_object(), runner));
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

    EXPECT_EQ(run(R"({"asset_id":"w1","code":"return 1 + 1"})"),
              LocalToolResult::success(uR"({"ok":true,"result":{"n":2}})"_s));
    EXPECT_EQ(ran.back(), (std::pair{u"w1"_s, u"return 1 + 1"_s}));
    answer = uR"({"ok":false,"error":"boom"})"_s;
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"throw 1"})"),
              LocalToolResult::success(uR"({"ok":false,"error":"boom"})"_s));
    answer = u"{}"_s;
    EXPECT_EQ(run(R"({"asset_id":"w1","code":"x"})"), LocalToolResult::success(u"{}"_s));
    answer = std::nullopt;
    EXPECT_EQ(run(R"({"asset_id":"gone","code":"return 1"})"),
              LocalToolResult::success(
                  uR"({"ok":false,"error":"Widget gone is not on screen — open the view and retry."})"_s));
}

} // namespace
} // namespace tarvik::device
