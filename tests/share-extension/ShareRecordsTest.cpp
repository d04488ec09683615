// The server's replies as the share program reads them, and its own error texts.

#include "share-extension/ShareRecords.h"
#include "share-extension/ShareError.h"

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

// Turns a refused reply into an empty optional, so tests can check acceptance and refusal alike.
// Only decoding errors are caught; another exception still reaches the test.
template <class T> std::optional<T> decoded(const char* json) {
    try {
        return model::plainJSONDecoder().decode<T>(QByteArray(json));
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

// An unknown key does no harm, and an explicit null for `description` or `defaultAgentId` reads as
// no value.
TEST(ShareRecords, Agents) {
    const auto reply = decoded<ShareAgentsResponse>(
        R"({"agents":[{"id":"a1","agent_id":"writer","display_name":"Writer","icon":"pencil","color":"#FF0000",)"
        R"("cost_tier":"low","unknown":1},{"id":"a2","agent_id":"x","display_name":"X","icon":"i","color":"c",)"
        R"("description":null}],"defaultAgentId":null})");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->agents.size(), 2u);
    EXPECT_EQ(reply->agents[0].agentId, QStringLiteral("writer"));
    EXPECT_EQ(reply->agents[0].costTier, QStringLiteral("low"));
    EXPECT_EQ(reply->agents[1].description, std::nullopt);
    EXPECT_EQ(reply->defaultAgentId, std::nullopt);

    // Keys are taken exactly as the server spells them: a camel-case id key is a missing key.
    EXPECT_FALSE(decoded<ShareAgentsResponse>(
        R"({"agents":[{"id":"a1","agentId":"w","display_name":"W","icon":"i","color":"c"}]})"));
    // The `agents` list itself is required; a default alone is not a reply.
    EXPECT_FALSE(decoded<ShareAgentsResponse>(R"({"defaultAgentId":"a1"})"));
}

// A job may lack a title, but `created_at` has to be a string: the number 5 spoils the whole
// reply, while the text is kept without being checked as a full timestamp.
TEST(ShareRecords, JobsScenesAndOrganisations) {
    const auto jobs =
        decoded<JobsResponse>(R"({"jobs":[{"id":"j1","status":"done","created_at":"2024-01-01"}]})");
    ASSERT_TRUE(jobs);
    EXPECT_EQ(jobs->jobs.at(0).title, std::nullopt);
    EXPECT_FALSE(decoded<JobsResponse>(R"({"jobs":[{"id":"j1","status":"done","created_at":5}]})"));

    const auto scene = decoded<SceneResponse>(R"({"id":"s","name":"S","iconName":"star"})");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->icon_name, std::nullopt) << "a key the record does not name is ignored";
    EXPECT_EQ(scene->tint, std::nullopt);
    // Empty optionals are left out when encoding, not written as null, so the result has just the
    // two keys that were set.
    EXPECT_EQ(model::plainJSONEncoder().encode(*scene), QByteArray(R"({"id":"s","name":"S"})"));

    EXPECT_TRUE(decoded<std::vector<OrgResponse>>(R"([{"id":"o","name":"O"}])"));
    // The organisations are a bare array at the top level; a single object is not taken as a list
    // of one.
    EXPECT_FALSE(decoded<std::vector<OrgResponse>>(R"({"id":"o","name":"O"})"));
    // Unlike the optional fields above, the transcript does not accept null.
    EXPECT_FALSE(decoded<TranscriptResponse>(R"({"transcript":null})"));
}

// Only the upload address may be missing. `exists` is required and must be a JSON boolean: the
// quoted `"true"` is refused, and so is a reply without the key.
TEST(ShareRecords, PresignReplies) {
    const auto noSlot = decoded<PresignResponse>(R"({"fileUrl":"https://f/x","exists":false})");
    ASSERT_TRUE(noSlot);
    EXPECT_EQ(noSlot->uploadUrl, std::nullopt);
    EXPECT_FALSE(decoded<PresignResponse>(R"({"fileUrl":"f","exists":"true"})"));
    EXPECT_FALSE(decoded<PresignResponse>(R"({"fileUrl":"f","uploadUrl":"u"})"));
}

// The prefix comes from the kind of error and the given text follows it unchanged. Being signed
// out has a fixed sentence and takes no text. The log and sheet tests expect these same words.
TEST(ShareErrors, Descriptions) {
    EXPECT_EQ(ShareError::uploadFailed(QStringLiteral("Presign failed")).errorDescription(),
              QStringLiteral("Upload: Presign failed"));
    EXPECT_EQ(ShareError::requestFailed(QStringLiteral("Create job: 500 x")).errorDescription(),
              QStringLiteral("Request: Create job: 500 x"));
    EXPECT_EQ(ShareError::notAuthenticated().errorDescription(),
              QStringLiteral("Please sign in to Tarvik first"));
}

} // namespace
} // namespace tarvik::share::test
