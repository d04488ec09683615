// The device-code connection and the e-ink device claim.
#include "ContentTestSupport.h"

#include "api/content/DeviceAuthCalls.h"

namespace tarvik::api::test {
namespace {

// Mixes device_auth_id with camelCase keys and has no pasteMode, so that the optional member can
// be seen to stay unset.
const char* kStart =
    R"({"device_auth_id":"d1","userCode":"ABCD-EFGH","verificationUrl":"https://v.test","interval":5})";
// A state rather than a plain error: with "status" present it can be decoded on those failure
// statuses whose body is read.
const char* kExpired = R"({"status":"expired","error":"Code expired"})";

// These calls differ in which failure statuses carry a readable body, so the tables pair the same
// body with several statuses. Fields and request bodies are checked separately afterwards.
class DeviceAuthCallsTest : public ContentCallsTest {};

TEST_F(DeviceAuthCallsTest, Start) {
    // On a 403 the message is used when "error" is a string and nothing in the object has another
    // type. The extra number in "retry" is enough to turn a readable error into invalidResponse.
    checkStatuses<DeviceAuthStartResponse>(
        "POST", QStringLiteral("/api/providers/:id/auth/device/start"),
        {ok(200, kStart), undecodable(200, R"({"deviceAuthId":"d1","userCode":"A","verificationUrl":"v"})"),
         serverError(403, R"({"error":"Not allowed"})", QStringLiteral("Not allowed")),
         invalid(403, R"({"error":5})"), invalid(403, R"({"error":"Not allowed","retry":3})"),
         invalid(403, "<html>")},
        [this] { return startDeviceAuth(*service, QStringLiteral("my provider"), QStringLiteral("w1")); });
    EXPECT_EQ(lastRequest().rawPath, QByteArray("/api/providers/my%20provider/auth/device/start"));
    EXPECT_EQ(lastBody(), json::parse(R"({"orgId":"w1"})"));

    // Replaces the 403 left by the last case, so that the start values can be read.
    serve("POST", QStringLiteral("/api/providers/:id/auth/device/start"), 200, kStart);
    auto started = finish(startDeviceAuth(*service, QStringLiteral("p"), QStringLiteral("w1")));
    ASSERT_TRUE(started->value);
    EXPECT_EQ(started->value->deviceAuthId, QStringLiteral("d1"));
    EXPECT_EQ(started->value->interval, 5);
    // A missing pasteMode stays unset and is not reported as false.
    EXPECT_FALSE(started->value->pasteMode.has_value());
}

TEST_F(DeviceAuthCallsTest, PollAndCompleteCarryStatesOnTheirStatuses) {
    // Polling reads a state from 200, 404 and 500 but refuses 400 and 410 with the same body. On a
    // status that is read, a body without "status" is a decoding error.
    checkStatuses<DeviceAuthPollResponse>(
        "GET", QStringLiteral("/api/providers/:id/auth/device/poll/:auth"),
        {ok(200, R"({"status":"pending"})"), ok(404, kExpired), ok(500, kExpired), invalid(410, kExpired),
         invalid(400, kExpired), undecodable(404, "{}")},
        [this] { return pollDeviceAuth(*service, QStringLiteral("p"), QStringLiteral("d/1")); });
    // The slash in "d/1" must be escaped, or the id would spread over two path segments and miss
    // the :auth pattern.
    EXPECT_EQ(lastRequest().param(QStringLiteral("auth")), QStringLiteral("d/1"));
    EXPECT_FALSE(lastRequest().hasHeader("Content-Type"));

    // Completing also reads a state from 400, which polling refuses. An "error" without a "status"
    // is not a state and fails to decode.
    checkStatuses<DeviceAuthPollResponse>(
        "POST", QStringLiteral("/api/providers/:id/auth/device/complete"),
        {ok(200, R"({"status":"complete","email":"a@x.test","asset_id":"acc"})"),
         ok(400, R"({"status":"failed"})"), ok(404, kExpired), ok(500, kExpired), invalid(403, kExpired),
         invalid(201, kExpired), undecodable(400, R"({"error":"bad code"})")},
        [this] {
            return completeDeviceAuth(*service, QStringLiteral("p"), QStringLiteral("d1"),
                                      QStringLiteral("123"));
        });
    EXPECT_EQ(lastBody(), json::parse(R"({"deviceAuthId":"d1","code":"123"})"));

    // Confirms that a 404 yields the expired state as a value, with its reason, so callers must
    // look at status even when the call succeeds.
    serve("GET", QStringLiteral("/api/providers/:id/auth/device/poll/:auth"), 404, kExpired);
    auto expired = finish(pollDeviceAuth(*service, QStringLiteral("p"), QStringLiteral("d1")));
    ASSERT_TRUE(expired->value);
    EXPECT_EQ(expired->value->status, QStringLiteral("expired"));
    EXPECT_EQ(expired->value->error, QStringLiteral("Code expired"));
}

TEST_F(DeviceAuthCallsTest, EinkClaim) {
    const char* cell = R"({"id":"a5","name":"Kitchen display","type":"eink/device"})";
    // A claim creates a cell, so 201 is the success status and 200 is an error. A refusal with an
    // error text, such as the 409, passes that text on.
    checkStatuses<model::Asset>(
        "POST", QStringLiteral("/api/providers/eink/claim"),
        {ok(201, cell), serverError(200, "", QStringLiteral("Failed to claim device (status 200)")),
         serverError(409, R"({"error":"Already claimed"})", QStringLiteral("Already claimed")),
         undecodable(201, "{}")},
        [this] {
            // Both optional arguments are unset here, and their keys must be missing from the
            // body.
            return claimEinkDevice(*service, QStringLiteral("s1"), QStringLiteral("dev1"), std::nullopt,
                                   std::nullopt);
        });
    EXPECT_EQ(lastBody(), json::parse(R"({"sceneId":"s1","deviceId":"dev1"})"));

    serve("POST", QStringLiteral("/api/providers/eink/claim"), 201, cell);
    // An empty token that is set differs from nullopt: claimToken is still sent, as an empty
    // string.
    auto claimed = finish(claimEinkDevice(*service, QStringLiteral("s1"), QStringLiteral("dev1"), QString(),
                                          QStringLiteral("Kitchen")));
    ASSERT_TRUE(claimed->value);
    EXPECT_EQ(claimed->value->id, QStringLiteral("a5"));
    EXPECT_EQ(lastBody(),
              json::parse(R"({"sceneId":"s1","deviceId":"dev1","claimToken":"","displayName":"Kitchen"})"));
}

} // namespace
} // namespace tarvik::api::test
