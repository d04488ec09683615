// A send with a pending schedule creates a scheduled job on the server instead of opening a page.
#include "ComposerFixture.h"

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Response;

services::SchedulePayload weekdays() {
    services::SchedulePayload schedule;
    schedule.cron = u"0 9 * * 1-5"_s;
    return schedule;
}

TEST_F(ComposerTest, AScheduledJobSendsOnlySceneTextAndSchedule) {
    auto& c = make();
    consentGiven();
    auto gate = server.gate();
    server.route("POST", u"/api/subscriptions"_s, [&](const auto&) {
        gate->wait();
        return Response::json(201,
                              boost::json::object{{"subscription", boost::json::object{{"id", "sub_1"}}}});
    });
    c.setInputText(u" Morning digest "_s);
    c.setSelectedAssetIds({u"c1"_s});
    c.setPendingSchedule(weekdays());
    c.submit();
    EXPECT_TRUE(c.isCreatingJob());
    EXPECT_TRUE(c.inputText().isEmpty());
    EXPECT_FALSE(c.pendingSchedule());
    c.setInputText(u"Another"_s);
    c.startJob();
    EXPECT_EQ(c.inputText(), u"Another"_s) << "a second start waits for the first";

    const auto request = server.waitForRequest("POST", u"/api/subscriptions"_s);
    ASSERT_TRUE(request);
    const auto body = store::testing::bodyOf(*request).as_object();
    EXPECT_EQ(body.at("scene_id").as_string(), "s1");
    EXPECT_EQ(body.at("run").as_object().at("prompt").as_string(), "Morning digest");
    EXPECT_FALSE(body.contains("asset_ids"));
    EXPECT_FALSE(body.contains("files"));
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !c.isCreatingJob(); }));
    EXPECT_TRUE(opened.empty()) << "a scheduled job opens no page";
    EXPECT_FALSE(store->pendingNewJobMessage());
}

TEST_F(ComposerTest, AFailedScheduledCreationPutsEverythingBackWithTheSchedule) {
    auto& c = make();
    consentGiven();
    server.respond("POST", u"/api/subscriptions"_s, Response::error(500, u"down"_s));
    model::AnchorRef anchor;
    anchor.assetId = u"c2"_s;
    c.setInputText(u"Morning digest"_s);
    c.setSelectedAssetIds({u"c1"_s});
    c.setAnchors({anchor});
    c.attachments()->setAttachments({attachmentWith(inputs::UploadStatus::uploaded())});
    c.setPendingSchedule(weekdays());
    c.startJob();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !c.isCreatingJob(); }));
    EXPECT_EQ(c.inputText(), u"Morning digest"_s);
    EXPECT_EQ(c.selectedAssetIds(), QSet<QString>{u"c1"_s});
    EXPECT_EQ(c.anchors().size(), 1u);
    EXPECT_EQ(c.attachments()->count(), 1);
    ASSERT_TRUE(c.pendingSchedule());
    EXPECT_EQ(c.pendingSchedule()->cron, u"0 9 * * 1-5"_s);
    EXPECT_EQ(c.toast()->message(), u"Failed to send — check your connection"_s);
    EXPECT_EQ(log->matching(u"Failed to create scheduled job: "_s).size(), 1u);
}

} // namespace
} // namespace tarvik::jobs::composer::test
