// The scene settings sheet's model against the fake server through the store.
#include "support/SettingsStage.h"

#include "settings/scene/SceneAddresses.h"
#include "settings/scene/SceneSettingsModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Checks each action of the sheet's model from up to three sides: the requests the server
// recorded, the scene the store holds, and the state the model reports. Two tests of plain text
// functions come first. In the others open() builds the model over the stage, an action starts a
// save that ends later, and a QSignalSpy attached before the action lets waitUntil see that end.
// bodyOf reads a recorded body as JSON; one that is malformed or not an object gives an empty
// object, so a later at() throws and the test fails.
json::object bodyOf(const Request& r) {
    boost::system::error_code ec;
    auto v = json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
    return !ec && v.is_object() ? v.as_object() : json::object{};
}

TEST(SceneAddressesTest, FullAndMCPAddresses) {
    model::TKScene world;
    world.id = q("w1");
    world.slug = q("studio");
    model::TKScene scene;
    scene.id = q("s1");
    scene.slug = q(" launch ");
    scene.parentId = q("w1");
    scene.rootSceneId = q("w1");
    scene.accountId = q("https://srv.test//|u1");
    // The address functions get their scene lookup as a parameter, so they can be tested with one
    // that knows a single world and one that knows none.
    auto holding = [&world](const QString& id) -> std::optional<model::TKScene> {
        return id == world.id ? std::optional(world) : std::nullopt;
    };
    auto nothing = [](const QString&) -> std::optional<model::TKScene> { return std::nullopt; };

    EXPECT_EQ(sceneFullAddress(scene, holding), q("https://srv.test/studio/launch"));
    EXPECT_EQ(sceneMCPAddress(scene, holding), q("https://srv.test/mcp/studio/launch"));
    // A world the store does not hold: the full address without it, no MCP address.
    EXPECT_EQ(sceneFullAddress(scene, nothing), q("https://srv.test/launch"));
    EXPECT_EQ(sceneMCPAddress(scene, nothing), std::nullopt);
    // A world with an empty slug.
    world.slug = QString();
    EXPECT_EQ(sceneFullAddress(scene, holding), q("https://srv.test/launch"));
    EXPECT_EQ(sceneMCPAddress(scene, holding), std::nullopt);
    world.slug = q("studio");
    // A world itself.
    world.accountId = q("https://srv.test|u1");
    // A world needs no lookup, as its own slug is the whole path.
    EXPECT_EQ(sceneMCPAddress(world, nothing), q("https://srv.test/mcp/studio"));
    EXPECT_EQ(sceneFullAddress(world, nothing), q("https://srv.test/studio"));
    // A slug of blanks, a server of slashes only.
    scene.slug = q("   ");
    EXPECT_EQ(sceneFullAddress(scene, holding), std::nullopt);
    EXPECT_EQ(sceneMCPAddress(scene, holding), std::nullopt);
    scene.slug = q("launch");
    // Dropping the slash leaves an empty server, and that means no address. It does not fall back
    // to the built-in server as the cleared account id below does.
    scene.accountId = q("/|u1");
    EXPECT_EQ(sceneFullAddress(scene, holding), std::nullopt);
    // No account: the built-in server.
    scene.accountId.clear();
    EXPECT_TRUE(
        sceneMCPAddress(scene, holding)->startsWith(services::ServerConfig::defaultServerURL() + q("/mcp/")));

    EXPECT_EQ(displayAddress(q("https://a.test/https://x")), q("a.test/x"));
    EXPECT_EQ(displayAddress(q("http://a.test/x")), q("http://a.test/x"));
}

TEST(SceneRuleTextsTest, PrefixRulesAndAnyCall) {
    // The prefix "git " keeps its trailing blank, which is why the title has two blanks before the
    // ellipsis: one from the prefix and one from the title's own pattern.
    const model::ApprovalRule git{q("shell"), std::nullopt, q("git "), std::nullopt, std::nullopt};
    EXPECT_EQ(SceneSettingsModel::ruleTitle(git), q("shell · git  …"));
    EXPECT_EQ(SceneSettingsModel::ruleSub(git), q("Commands starting with “git ”"));
    // A prefix that is present but empty still makes a prefix rule, with the separator and
    // ellipsis in its title. Only an absent prefix gives the bare tool name.
    const model::ApprovalRule empty{q("shell"), std::nullopt, QString(), std::nullopt, std::nullopt};
    EXPECT_EQ(SceneSettingsModel::ruleTitle(empty), q("shell ·  …"));
    const model::ApprovalRule any{q("web_fetch"), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(SceneSettingsModel::ruleTitle(any), q("web_fetch"));
    EXPECT_EQ(SceneSettingsModel::ruleSub(any), q("Any call"));
}

class SceneSheetTest : public ::testing::Test {
  protected:
    // Declared before the sheet, so it is destroyed after it: the model is built from the stage's
    // services.
    SettingsStage stage;
    std::unique_ptr<SceneSettingsModel> sheet;

    // Each test calls this before it uses the sheet. The stage is put in place by hold() first,
    // because the model is built from its services and scene.
    SceneSettingsModel& open() {
        stage.hold();
        sheet = std::make_unique<SceneSettingsModel>(stage.services(), stage.scene);
        return *sheet;
    }
    // Counts every PUT to a scene, whichever part of the sheet caused it: name, icon and approval
    // rules all save through this route.
    QList<Request> puts() const { return stage.server.requestsTo("PUT", q("/api/scenes/:id")); }
};

TEST_F(SceneSheetTest, AnIconChangeSendsAllFourFields) {
    auto& s = open();
    QSignalSpy saved(&s, &SceneSettingsModel::saveEnded);
    s.chooseIcon(q("star"), q("#E5484D"));
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    ASSERT_EQ(puts().size(), 1);
    const auto body = bodyOf(puts().front());
    // Name and description were not touched, yet they must go along with their present values,
    // since a save sends the four fields together.
    EXPECT_EQ(body.at("name"), "Launch plan");
    EXPECT_EQ(body.at("description"), "Plans for the spring launch.");
    EXPECT_EQ(body.at("iconName").as_string(), "star") << json::serialize(body);
    EXPECT_EQ(body.at("tint").as_string(), "#E5484D");
    EXPECT_FALSE(s.hasChanges());
}

TEST_F(SceneSheetTest, EscapeSavesOnlyAnUnsavedEditAndCloses) {
    auto& s = open();
    QSignalSpy closed(&s, &SceneSettingsModel::closeRequested);
    s.closeAfterSaving();
    EXPECT_EQ(closed.count(), 1);
    // Gives a wrongly sent PUT up to 100 ms to arrive. Without this wait the check below could
    // pass merely because the request was still on its way.
    stage.server.waitForRequests("PUT", q("/api/scenes/:id"), 1, std::chrono::milliseconds(100));
    EXPECT_TRUE(puts().isEmpty());

    QSignalSpy saved(&s, &SceneSettingsModel::saveEnded);
    s.editName(q("Launch plan 2"));
    EXPECT_TRUE(s.hasChanges());
    s.closeAfterSaving();
    // Read straight after the call, with no wait: the sheet asks to close without waiting for the
    // save, which goes on and ends later.
    EXPECT_EQ(closed.count(), 2);
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(bodyOf(puts().front()).at("name"), "Launch plan 2");
    // Return in the name field saves even without a change.
    s.submitName();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 2; }));
    EXPECT_EQ(puts().size(), 2);
}

TEST_F(SceneSheetTest, AFailedSaveShowsItsErrorAndKeepsTheEditForTheNextCommit) {
    stage.server.respond("PUT", q("/api/scenes/:id"), Response::error(409, q("That name is taken")));
    auto& s = open();
    QSignalSpy saved(&s, &SceneSettingsModel::saveEnded);
    s.editName(q("Taken"));
    s.submitName();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    // The sheet shows a general text here, not the server's own "That name is taken".
    EXPECT_EQ(s.saveError(), q("Invalid response from server"));
    EXPECT_EQ(s.name(), q("Taken"));
    // The kept edit must still count as a change, as this is what makes the next commit send it.
    EXPECT_TRUE(s.hasChanges());
    // The store shows the old name again.
    EXPECT_EQ(stage.store.scene(q("s1"))->name, q("Launch plan"));

    stage.server.route("PUT", q("/api/scenes/:id"),
                       [](const Request& r) { return SettingsStage::sceneAnswer(r); });
    // The description itself was not edited. Losing its focus commits whatever is unsaved, here
    // the name.
    s.descriptionFocusLost(); // a commit: the kept edit goes again
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 2; }));
    EXPECT_EQ(puts().size(), 2);
    EXPECT_EQ(s.saveError().toStdString(), "");
    EXPECT_FALSE(s.hasChanges());
}

TEST_F(SceneSheetTest, SavesRunOneAtATimeAndTheNewestValuesGoLast) {
    // Holds the first PUT inside the server's handler, so the later edits are certain to arrive
    // while a save is running.
    auto gate = stage.server.gate();
    stage.server.route("PUT", q("/api/scenes/:id"), [gate](const Request& r) {
        gate->wait();
        return SettingsStage::sceneAnswer(r);
    });
    auto& s = open();
    QSignalSpy saved(&s, &SceneSettingsModel::saveEnded);
    s.editName(q("First"));
    s.submitName();
    // Without this wait "Second" and "Third" could be entered before the first save had reached
    // the server.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.editName(q("Second"));
    s.submitName();
    s.editName(q("Third"));
    s.submitName();
    EXPECT_EQ(puts().size(), 1);
    gate->open();
    // Three submits make two PUTs and one saveEnded: "First" is in flight, "Third" takes the place
    // of the waiting "Second", and the signal comes only when nothing is left to send.
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    ASSERT_EQ(puts().size(), 2);
    EXPECT_EQ(bodyOf(puts().back()).at("name"), "Third");
    EXPECT_EQ(stage.store.scene(q("s1"))->name, q("Third"));
}

TEST_F(SceneSheetTest, AFailedSwitchReturnsToTheStoresValueWithItsError) {
    stage.server.respond("PUT", q("/api/scenes/:id"), Response::error(500, q("Could not save")));
    auto& s = open();
    ASSERT_TRUE(s.requireApproval());
    s.setApproval(false);
    // The switch shows the new value at once, before the server has answered.
    EXPECT_FALSE(s.requireApproval());
    ASSERT_TRUE(waitUntil([&] { return !s.approvalsError().isEmpty(); }));
    EXPECT_TRUE(s.requireApproval());
    EXPECT_EQ(s.approvalsError(), q("Invalid response from server"));
}

TEST_F(SceneSheetTest, TwoQuickRemovalsLeaveBothRulesGone) {
    auto gate = stage.server.gate();
    stage.server.route("PUT", q("/api/scenes/:id"), [gate](const Request& r) {
        gate->wait();
        return SettingsStage::sceneAnswer(r);
    });
    auto& s = open();
    ASSERT_EQ(s.rules().size(), 2);
    QSignalSpy done(&s, &SceneSettingsModel::rulesWorkEnded);
    s.removeRule(0);
    // Index 1 still means the second of the two rules, although the removal of rule 0 has already
    // been asked for.
    s.removeRule(1);
    ASSERT_TRUE(gate->waitForWaiters(1));
    EXPECT_EQ(puts().size(), 1); // the second waits for the first
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    ASSERT_EQ(puts().size(), 2);
    // The second PUT must build on the first removal. Made from the original two rules, it would
    // bring rule 0 back.
    EXPECT_TRUE(bodyOf(puts().back()).at("settings").at("approvalRules").as_array().empty())
        << puts().back().body.toStdString();
    EXPECT_TRUE(stage.store.scene(q("s1"))->approvalRules.empty());
    EXPECT_TRUE(s.rules().isEmpty());
}

TEST_F(SceneSheetTest, AFailedArchiveKeepsTheSheetOpenWithTheError) {
    stage.server.respond("DELETE", q("/api/scenes/:id"), Response::error(500, q("Archive failed")));
    auto& s = open();
    QSignalSpy closed(&s, &SceneSettingsModel::closeRequested);
    QSignalSpy archived(&s, &SceneSettingsModel::archived);
    s.archive();
    // Relies on archiving() being true as soon as archive() returns; otherwise this wait would be
    // over before the request had failed.
    ASSERT_TRUE(waitUntil([&] { return !s.archiving(); }));
    EXPECT_EQ(s.archiveError(), q("Invalid response from server"));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(archived.count(), 0);

    stage.server.respond("DELETE", q("/api/scenes/:id"), Response::json(json::object{}));
    s.archive();
    ASSERT_TRUE(waitUntil([&] { return archived.count() == 1; }));
    // Needs no wait of its own: the request to close has been made by the time the archived signal
    // is seen.
    EXPECT_EQ(closed.count(), 1);
    // Archiving is a DELETE on the server, but the store keeps the scene and marks it as archived.
    EXPECT_TRUE(stage.store.scene(q("s1"))->isArchived);
}

} // namespace
} // namespace tarvik::settings::testing
