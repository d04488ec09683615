// The e-ink claim sheet: one request per claim, its body, its outcome texts and Try Again.
#include "support/ProviderSheetStage.h"

#include "providers/connections/QRClaimModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using Phase = QRClaimModel::Phase;

// The server's picture of a claimed device. The sheet shows its name on success and hands on its
// id when the user is done.
json::object cell() {
    return {{"id", "c9"},
            {"name", "Hall display"},
            {"type", "eink/display"},
            {"created_at", "2026-12-01T09:00:00.000Z"},
            {"updated_at", "2026-12-01T09:00:00.000Z"}};
}

// Each test begins with the sheet already open for scene "s1", before any id has been entered. The
// stage comes first because the model is built from its services.
struct DeviceClaimTest : ::testing::Test {
    ProviderSheetStage stage;
    QRClaimModel model{stage.services(), nullptr};
    void SetUp() override {
        model.begin(QRClaimModel::Inputs{q("s1"), {q("eink"), q("E-ink"), q("display"), q("333333"), {}}});
    }
};

TEST_F(DeviceClaimTest, ClaimsTheIdAsTypedAndHandsBackTheCell) {
    EXPECT_TRUE(stage.server.requests().isEmpty()); // opening sends nothing
    stage.server.respond("POST", q("/api/providers/eink/claim"), Response::json(201, cell()));
    // Two spaces show that the id is not trimmed: the body below must carry them unchanged. This
    // differs from the key and name of the connection sheet.
    model.setManualDeviceId(q("  "));
    model.addDevice();
    // The phase changes within addDevice(), before the server has answered.
    EXPECT_EQ(model.phase(), Phase::claiming);
    ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::success; }));
    EXPECT_EQ(model.claimedName(), q("Hall display"));
    const auto sent = stage.server.requestsTo("POST", q("/api/providers/eink/claim"));
    ASSERT_EQ(sent.size(), 1);
    const auto body = bodyOf(sent[0]);
    EXPECT_EQ(body, (json::object{{"sceneId", "s1"}, {"deviceId", "  "}}));
    QSignalSpy claimed(&model, &QRClaimModel::claimedCell);
    // done() is what hands over the claimed cell, by its id.
    model.done();
    ASSERT_EQ(claimed.count(), 1);
    EXPECT_EQ(claimed[0][0].toString(), q("c9"));
}

TEST_F(DeviceClaimTest, RefusalsAndTryAgainKeepsTheId) {
    // A JSON error supplies the text after the prefix; otherwise the sheet names the status. The
    // second case returns a complete cell with 200 and still fails, so a 201 is needed for a claim
    // to count.
    struct Case {
        Response answer;
        const char* shown;
    } cases[] = {
        {Response::json(409, json::object{{"error", "Already claimed"}}), "Server error: Already claimed"},
        {Response::json(200, cell()), "Server error: Failed to claim device (status 200)"},
        {Response::text(500, "oops"), "Server error: Failed to claim device (status 500)"},
    };
    for (auto& c : cases) {
        stage.server.respond("POST", q("/api/providers/eink/claim"), c.answer);
        model.setManualDeviceId(q("xteink-a4b3c2d1"));
        model.addDevice();
        ASSERT_TRUE(waitUntil([&] { return model.phase() == Phase::failed; }));
        EXPECT_EQ(model.error(), q(c.shown));
        // Try Again returns to scanning at once, which also prepares the model for the next case
        // in the loop.
        model.tryAgain();
        EXPECT_EQ(model.phase(), Phase::scanning);
        EXPECT_TRUE(model.error().isEmpty());
        EXPECT_EQ(model.manualDeviceId(), q("xteink-a4b3c2d1"));
    }
}

TEST_F(DeviceClaimTest, CancelWhileClaimingReportsNothing) {
    stage.server.respond("POST", q("/api/providers/eink/claim"), Response::json(201, cell()));
    QSignalSpy finished(&model, &QRClaimModel::finished);
    QSignalSpy claimed(&model, &QRClaimModel::claimedCell);
    model.setManualDeviceId(q("dev-1"));
    model.addDevice();
    // Cancelled while the request is under way. The sheet reports its closing, but the request is
    // not withdrawn, so the server may still carry out the claim.
    model.cancel();
    EXPECT_TRUE(model.isClaimRunning());
    // Only after the claim has ended do the checks mean anything: by then the 201 has come back,
    // and it must have changed neither the phase nor the signals.
    ASSERT_TRUE(waitUntil([&] { return !model.isClaimRunning(); }));
    EXPECT_EQ(stage.server.requestsTo("POST", q("/api/providers/eink/claim")).size(), 1);
    EXPECT_EQ(model.phase(), Phase::claiming);
    EXPECT_EQ(claimed.count(), 0);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
}

} // namespace
} // namespace tarvik::providers::testing
