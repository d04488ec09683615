// The bodies of world and scene changes carry exactly the fields their callers set.
#include "api/wire/WorldRequests.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

namespace tarvik::api {
namespace {

// Encodes a record and parses the text back, so the cases compare JSON values: key order and
// spacing don't count, while a missing or extra key does.
template <class T> boost::json::value written(const T& record) {
    return boost::json::parse(model::plainJSONEncoder().encode(record).toStdString());
}

TEST(WorldRequestsTest, OnlyTheFieldsThatAreSet) {
    UpdateSceneRequest notify;
    // False is a value the caller set, so it has to be written; a body without it could not turn
    // the flag off.
    notify.notifyOnComplete = false;
    UpdateSceneRequest approval;
    approval.settings = SceneSettingsPayload{true, std::nullopt, std::nullopt, std::nullopt};
    SceneSettingsPayload hooksOnly;
    // A default-constructed config with one list filled in: the body names that hook and nothing
    // else.
    hooksOnly.hooks = model::SceneHookConfig{};
    hooksOnly.hooks->on_call_failed = std::vector<QString>{QStringLiteral("notify")};
    SceneSettingsPayload noRules;
    // An empty list still counts as set and goes out as [], whereas an unset one leaves no key.
    noRules.approvalRules = std::vector<model::ApprovalRule>{};
    UpdateOrgRequest archive;
    archive.isArchived = true;

    // The null QString given as the scene's description comes out as "", since it is a value and
    // not an absent optional.
    const std::pair<boost::json::value, const char*> cases[] = {
        {written(UpdateSceneRequest{}), "{}"},
        {written(UpdateOrgRequest{}), "{}"},
        {written(notify), R"({"notifyOnComplete":false})"},
        {written(approval), R"({"settings":{"requireApproval":true}})"},
        {written(hooksOnly), R"({"hooks":{"on_call_failed":["notify"]}})"},
        {written(noRules), R"({"approvalRules":[]})"},
        {written(archive), R"({"isArchived":true})"},
        {written(CreateSceneRequest{QStringLiteral("w1"), QStringLiteral("Plan"), QString(), std::nullopt,
                                    std::nullopt, std::nullopt}),
         R"({"parentId":"w1","name":"Plan","description":""})"},
        {written(CreateOrgRequest{QStringLiteral("Studio"), QStringLiteral("studio"), std::nullopt,
                                  std::nullopt}),
         R"({"name":"Studio","slug":"studio"})"},
        {written(MoveSceneRequest{QStringLiteral("w2"), SceneAccountAssetPolicy::copy, false}),
         R"({"target_parent_id":"w2","account_asset_policy":"copy","grant_access":false})"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, boost::json::parse(expected)) << expected;
}

} // namespace
} // namespace tarvik::api
