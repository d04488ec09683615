// The credentials sheet and the local provider's sources: what is saved and what is reported.
#include "support/ProviderSheetStage.h"

#include "providers/connections/AddConnectionModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

// Tests pass "linear" or "local" here, and the other fields stay the same for both. The id is
// therefore the only part of the record that can turn the sheet into the local one.
api::Provider provider(const char* id) {
    api::Provider p;
    p.id = q(id);
    p.name = q("Linear");
    p.icon = q("checklist");
    p.color = q("5E6AD2");
    return p;
}

json::object account() {
    return {{"id", "acc1"}, {"name", "Linear"}, {"type", "linear/account"}};
}

// The stage is declared before the model because the model is built from its services. Members are
// destroyed in reverse order, so the model goes first and never outlives what it uses.
struct AddConnectionTest : ::testing::Test {
    ProviderSheetStage stage;
    AddConnectionModel model{stage.services(), nullptr};
};

TEST_F(AddConnectionTest, SavesTheKeyNameAndAudience) {
    stage.holdWorld(3);
    stage.server.respond("POST", q("/api/orgs/:id/assets"), Response::json(201, account()));
    model.begin(provider("linear"), q("w1"));
    // The choice of audience depends on the world held by the stage: holdWorld(3) shows it here,
    // holdWorld(1) hides it in the next test. Until the user picks, the effective audience is
    // "shared".
    EXPECT_TRUE(model.showsAudience());
    EXPECT_EQ(model.effectiveAudience(), q("shared"));
    EXPECT_FALSE(model.canSave());
    // The padding must not reach the server: "  lin_api_123 " is sent as "lin_api_123" and "  Work
    // " as "Work".
    model.setApiKey(q("  lin_api_123 "));
    model.setName(q("  Work  "));
    model.selectAudience(q("mine"));
    QSignalSpy finished(&model, &AddConnectionModel::finished);
    model.save();
    // The answer arrives through the event loop. The ASSERT also keeps finished[0] from being read
    // while the spy is empty.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(model.apiKey().isEmpty()); // the key leaves the sheet's state
    const auto sent = stage.server.requestsTo("POST", q("/api/orgs/:id/assets"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].param(q("id")), q("w1"));
    // Comparing the whole object means that an unexpected extra key fails the test as well.
    EXPECT_EQ(bodyOf(sent[0]), (json::object{{"type", "linear/account"},
                                             {"fields", {{"api_key", "lin_api_123"}}},
                                             {"name", "Work"},
                                             {"audience", "mine"}}));
}

TEST_F(AddConnectionTest, ARefusalStaysOpenWithTheServersText) {
    stage.holdWorld(1);
    stage.server.respond("POST", q("/api/orgs/:id/assets"),
                         Response::json(422, json::object{{"error", "Bad key"}}));
    model.begin(provider("linear"), q("w1"));
    EXPECT_FALSE(model.showsAudience());
    model.setApiKey(q("nope"));
    model.save();
    // This relies on save() raising isSaving before it returns; otherwise the wait would end
    // before the refusal arrived.
    ASSERT_TRUE(waitUntil([&] { return !model.isSaving(); }));
    EXPECT_EQ(model.error(), q("Bad key"));
    // Unlike a successful save, a refusal keeps the key, so the user can correct it without typing
    // it again.
    EXPECT_EQ(model.apiKey(), q("nope"));
    const auto body = bodyOf(stage.server.requestsTo("POST", q("/api/orgs/:id/assets"))[0]);
    // No name was entered, so the key is left out instead of being sent blank. The audience goes
    // out even though the sheet never showed the choice.
    EXPECT_FALSE(body.contains("name"));
    EXPECT_EQ(body.at("audience").as_string(), "shared");
}

TEST_F(AddConnectionTest, TheLocalProviderSavesItsSourcesAfterAskingForAccess) {
    stage.server.respond("POST", q("/api/orgs/:id/assets"), Response::json(201, account()));
    model.begin(provider("local"), q("w1"));
    EXPECT_TRUE(model.isLocal());
    EXPECT_FALSE(model.canSave());
    model.setCalendar(true);
    model.setFolderUrl(QUrl::fromLocalFile(q("/home/ada/Projects")));
    model.save();
    // Access is prepared before the request is sent, so once the request is there, stage.prepared
    // can be read.
    ASSERT_TRUE(
        waitUntil([&] { return !stage.server.requestsTo("POST", q("/api/orgs/:id/assets")).isEmpty(); }));
    ASSERT_EQ(stage.prepared.size(), 1u);
    EXPECT_TRUE(stage.prepared[0].calendar);
    EXPECT_FALSE(stage.prepared[0].reminders);
    EXPECT_EQ(stage.prepared[0].folder, q("/home/ada/Projects"));
    const auto body = bodyOf(stage.server.requestsTo("POST", q("/api/orgs/:id/assets"))[0]);
    EXPECT_EQ(body.at("type").as_string(), "local/account");
    // The switches travel as the strings "true" and "false", not as JSON booleans. "files" is
    // "true" because a folder was set; the path itself appears only in stage.prepared.
    EXPECT_EQ(body.at("fields"), (json::object{{"reminders", "false"},
                                               {"calendar", "true"},
                                               {"contacts", "false"},
                                               {"health", "false"},
                                               {"files", "true"}})); // the path stays here
}

} // namespace
} // namespace tarvik::providers::testing
