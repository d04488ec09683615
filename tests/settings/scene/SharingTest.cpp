// The scene's sharing page: the dry run before copying, the publish dialog's texts, making a new
// link and turning every link off.
#include "support/SettingsStage.h"

#include "settings/scene/SceneSharingModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Follows a share link from copying to turning it off. copyLink() first posts a dry run, whose
// answer decides between copying at once and opening the publish dialog; publishAndCopy() then
// posts to the same route for real. Each piece of work ends with workEnded, which the tests count
// before they look at the texts, the copied addresses and the error. The plain text functions are
// checked on their own first.
TEST(SharingTextsTest, PluralsAndTheTurnedOffLine) {
    EXPECT_EQ(publishButtonTitle(std::nullopt), q("Publish & copy link"));
    EXPECT_EQ(publishButtonTitle(0), q("Publish & copy link"));
    EXPECT_EQ(publishButtonTitle(-2), q("Publish & copy link"));
    EXPECT_EQ(publishButtonTitle(1), q("Publish 1 item & copy link"));
    EXPECT_EQ(publishButtonTitle(3), q("Publish 3 items & copy link"));
    // An unknown count gives no message, while a known count of 0 has a text of its own. The
    // button above treats both alike.
    EXPECT_EQ(publishPromptMessage(std::nullopt), QString());
    EXPECT_EQ(publishPromptMessage(0),
              q("The link will show exactly what the Public section holds. Move things up "
                "anytime — or disable the link here."));
    EXPECT_TRUE(publishPromptMessage(1).startsWith(q("Move 1 item into the Public section.")));
    EXPECT_TRUE(publishPromptMessage(2).startsWith(q("Move 2 items into the Public section.")));
    EXPECT_EQ(linksOffSummary(0), q("Done: every link is off."));
    EXPECT_EQ(linksOffSummary(1), q("Done: 1 item back in Shared."));
    EXPECT_EQ(linksOffSummary(3), q("Done: 3 items back in Shared."));
}

class SharingTest : public ::testing::Test {
  protected:
    SettingsStage stage;
    std::unique_ptr<SceneSharingModel> sharing;

    // Copying needs the link, so this waits until the load started by appear() has brought it.
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    SceneSharingModel& open() {
        stage.hold();
        sharing = std::make_unique<SceneSharingModel>(stage.services(), stage.scene);
        sharing->appear();
        EXPECT_TRUE(waitUntil([&] { return sharing->hasLink(); }));
        return *sharing;
    }
    // The dry run and the real publish share this route, so calling this between the two steps
    // changes the answer to the second one only.
    void dryRunAnswers(Response answer) {
        stage.server.respond("POST", q("/api/scenes/:id/share/publish"), answer);
    }
};

TEST_F(SharingTest, ADryRunThatFindsThePublicScopeCopiesAtOnce) {
    // The scope alone decides, and only the exact "public" copies at once: "Public" and an empty
    // scope open the dialog. A failed dry run does not stand in the way and copies too.
    struct Case {
        Response answer;
        bool copies;
    } cases[] = {
        {Response::json(json::object{{"moved", 0}, {"scope", "public"}}), true},
        {Response::json(json::object{{"moved", 2}, {"scope", "Public"}}), false},
        {Response::json(json::object{{"moved", 2}, {"scope", ""}}), false},
        {Response::error(503, q("offline")), true},
    };
    auto& s = open();
    EXPECT_EQ(s.linkAddress(), q("share.tarvik.test/s/launch"));
    for (const auto& c : cases) {
        dryRunAnswers(c.answer);
        stage.copied.clear();
        // All cases share one model, so the dialog left open by the case before must be closed.
        // This comes before the spy, which then counts only the end of copyLink().
        s.cancelPrompt();
        QSignalSpy ended(&s, &SceneSharingModel::workEnded);
        s.copyLink();
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
        EXPECT_EQ(!stage.copied.empty(), c.copies) << c.answer.status;
        EXPECT_EQ(s.prompting(), !c.copies) << c.answer.status;
        if (c.copies) {
            // The copied address carries the scheme that the address shown on the page leaves out.
            EXPECT_EQ(stage.copied.front(), q("https://share.tarvik.test/s/launch"));
        }
    }
    EXPECT_EQ(
        stage.server.requestsTo("POST", q("/api/scenes/:id/share/publish")).front().queryValue(q("dry")),
        q("1"));
}

TEST_F(SharingTest, PublishingFromTheDialogCopiesAndAFailureCopiesNothing) {
    auto& s = open();
    dryRunAnswers(Response::json(json::object{{"moved", 3}, {"scope", "shared"}}));
    QSignalSpy ended(&s, &SceneSharingModel::workEnded);
    s.copyLink();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // The 3 comes from "moved" in the dry run's answer.
    EXPECT_EQ(s.publishButton(), q("Publish 3 items & copy link"));

    dryRunAnswers(Response::error(500, q("Publishing failed")));
    s.publishAndCopy();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    // The dialog closes even when publishing fails; the failure is reported through error()
    // instead.
    EXPECT_FALSE(s.prompting());
    EXPECT_TRUE(stage.copied.empty());
    EXPECT_FALSE(s.copied());
    EXPECT_TRUE(s.error().contains(q("Failed to publish to link"))) << s.error().toStdString();
}

TEST_F(SharingTest, TurningEveryLinkOffShowsTheCountAndANewLinkBringsTheDefaultBack) {
    auto& s = open();
    stage.server.respond("POST", q("/api/scenes/:id/share/unpublish"),
                         Response::json(json::object{{"moved", 3}}));
    stage.server.respond("POST", q("/api/scenes/:id/share/revoke"), Response::json(json::object{}));
    QSignalSpy ended(&s, &SceneSharingModel::workEnded);
    s.turnOffAll();
    // Set before the call returns, so the page can show that the work is running.
    EXPECT_TRUE(s.disabling());
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_FALSE(s.disabling());
    EXPECT_EQ(s.turnOffSub(), q("Done: 3 items back in Shared."));

    // A refused revoke keeps the line, so the old link does not look replaced.
    stage.server.respond("POST", q("/api/scenes/:id/share/revoke"), Response::error(500, q("no")));
    s.makeNewLink();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    EXPECT_EQ(s.turnOffSub(), q("Done: 3 items back in Shared."));
    EXPECT_FALSE(s.error().isEmpty());

    stage.server.respond("POST", q("/api/scenes/:id/share/revoke"), Response::json(json::object{}));
    s.makeNewLink();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 3; }));
    EXPECT_EQ(s.turnOffSub(), q("The scene's public page and every cell link it handed out, at once."));
    // The total covers the whole test, the read made on opening included, so reading the link more
    // or less often would fail here.
    EXPECT_EQ(stage.server.requestsTo("GET", q("/api/scenes/:id/share")).size(), 4);
}

TEST_F(SharingTest, TheCopyMarksClearTwoSecondsAfterTheFirstCopy) {
    auto& s = open();
    s.copyMCP();
    ASSERT_FALSE(stage.copied.empty());
    EXPECT_EQ(stage.copied.back(), services::ServerConfig::defaultServerURL() + q("/mcp/studio/launch"));
    EXPECT_TRUE(s.mcpCopied());
    // The first copy is at 0 s, the second at 1 s and the check at 2.001 s. The mark is gone by
    // then, so the second copy does not extend it; if it did, the mark would stay until 3 s.
    stage.clock.advance(std::chrono::seconds(1));
    s.copyMCP();
    stage.clock.advance(std::chrono::milliseconds(1001));
    // Lets calls that the advanced clock has put in the event queue run before the mark is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.mcpCopied());
}

} // namespace
} // namespace tarvik::settings::testing
