/*
 * Checks the agent editor in two layers: the pure rules in the editor namespace, then
 * AgentEditorModel talking to a test server. A typical model test builds an editor for a mode,
 * lets appear() load models and accounts, changes fields, saves, and reads back either the error
 * message or the JSON body the server received. The fixture fills the routes with two providers
 * and their accounts, and single tests replace a route to provoke failures. Saving and deleting
 * are asynchronous, so tests wait for the finished signal before they look at the outcome.
 */
#include "jobs/agents/AgentEditorModel.h"

#include "api/APITestSupport.h"
#include "support/routes/AgentRoutes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::agents {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::finish;
using testing::AgentRoutes;
using testing::Request;
using testing::Response;

TEST(AgentEditorRules, ContextWindowIdentifierAndCostTier) {
    // Thousands are cut, not rounded: 999999 gives 999K and 500 gives 0K. From a million on, an
    // exact multiple has no decimal, while the rest get one, so 1048576 reads 1.0M and not 1M.
    const std::pair<qint64, const char*> windows[] = {{200000, "200K"}, {999999, "999K"}, {500, "0K"},
                                                      {1000000, "1M"},  {2000000, "2M"},  {1048576, "1.0M"},
                                                      {1500000, "1.5M"}};
    for (const auto& [tokens, text] : windows)
        EXPECT_EQ(editor::formatContextWindow(tokens), QString::fromUtf8(text)) << tokens;

    // Letters are lowered, each space becomes its own dash, and characters such as tabs,
    // punctuation and accented letters are dropped. "Two  Spaces" therefore keeps two dashes, and
    // "Tab\there, café!" loses the tab, the comma, the é and the exclamation mark.
    EXPECT_EQ(editor::agentIdentifier(u"Code Reviewer"_s), u"code-reviewer"_s);
    EXPECT_EQ(editor::agentIdentifier(u"Two  Spaces"_s), u"two--spaces"_s);
    EXPECT_EQ(editor::agentIdentifier(u"Tab\there, café!"_s), u"tabhere-caf"_s);
    EXPECT_EQ(editor::agentIdentifier(u"日本語"_s), u""_s);
    // Spaces and tabs are trimmed but newlines are not. The trailing newline ends the trimming on
    // that side, so the space before it survives too.
    EXPECT_EQ(editor::trimSpaces(u" \tName \n"_s), u"Name \n"_s);

    model::Agent cheap;
    cheap.executor = model::AgentExecutor{u"llm_generate"_s, {{u"model"_s, u"m1"_s}}};
    // The copy shares the executor, so both agents name model m1 and just their order in the list
    // can decide the tier.
    model::Agent dear = cheap;
    dear.costTier = u"$$$"_s;
    EXPECT_EQ(editor::costTier({cheap, dear}, u"m1"_s), u"$"_s); // the first decides, tierless or not
    EXPECT_EQ(editor::costTier({dear, cheap}, u"m1"_s), u"$$$"_s);
    // A model that no agent uses gets the lowest tier instead of an empty one.
    EXPECT_EQ(editor::costTier({dear}, u"other"_s), u"$"_s);
}

TEST(AgentEditorRules, ParamsProvidersAndAccountOrder) {
    using Params = std::map<QString, QString>;
    // A chosen account wins over the provider. Without one, "default_" plus the provider is sent,
    // and without a provider the key is left out altogether.
    EXPECT_EQ(editor::executorParams(u"m"_s, u"ast_9"_s, u"openai"_s),
              (Params{{u"model"_s, u"m"_s}, {u"account_asset_id"_s, u"ast_9"_s}}));
    EXPECT_EQ(editor::executorParams(u"m"_s, std::nullopt, u"openai"_s),
              (Params{{u"model"_s, u"m"_s}, {u"account_asset_id"_s, u"default_openai"_s}}));
    EXPECT_EQ(editor::executorParams(u"m"_s, std::nullopt, std::nullopt), (Params{{u"model"_s, u"m"_s}}));

    const std::map<QString, model::ModelProviderMeta> meta{
        {u"openrouter"_s, {u"OpenRouter"_s, u"000"_s, u"o"_s}}};
    // With nothing in the second argument, the provider is read from the id's prefix, which must
    // match a key of meta in full up to the slash: "openrouterx" merely starts like one and finds
    // nothing.
    EXPECT_EQ(editor::providerOf(u"openrouter/llama"_s, {}, meta), u"openrouter"_s);
    EXPECT_FALSE(editor::providerOf(u"openrouterx/llama"_s, {}, meta));

    std::vector<AccountOption> accounts{{u"1"_s, u"beta"_s, false},
                                        {u"2"_s, u"Zed"_s, false},
                                        {u"3"_s, u"Tarvik Managed"_s, true},
                                        {u"4"_s, u"beta"_s, false}};
    // The result is 3, 2, 1, 4. The sort has to be stable, since accounts 1 and 4 are both called
    // "beta" and nothing else would fix their order.
    editor::sortAccounts(accounts);
    EXPECT_EQ(accounts[0].id, u"3"_s);
    EXPECT_EQ(accounts[1].id, u"2"_s); // upper case before lower case
    EXPECT_EQ(accounts[2].id, u"1"_s); // equal names keep their order
    EXPECT_EQ(accounts[3].id, u"4"_s);
}

// Gives just the fields both models share; SetUp adds vision and contextWindow to claude-x alone.
boost::json::object modelJSON(const char* id, const char* provider) {
    return {{"id", id}, {"name", std::string("Model ") + id}, {"provider", provider}};
}

// Gives each test a server with a catalogue and accounts in place, plus helpers that wait for the
// editor's asynchronous work. Tests can call server.respond afterwards to override a route set up
// here.
class AgentEditorTest : public api::test::APIServiceFixture {
  protected:
    void SetUp() override {
        APIServiceFixture::SetUp();
        boost::json::object anthropicMeta{{"name", "Anthropic"}, {"color", "D97757"}, {"icon", "a.circle"}};
        boost::json::object openaiMeta{{"name", "OpenAI"}, {"color", "10A37F"}, {"icon", "o.circle"}};
        auto vision = modelJSON("claude-x", "anthropic");
        vision["vision"] = true;
        vision["contextWindow"] = 200000;
        routes.setCatalogue(boost::json::object{
            {"models", boost::json::array{vision, modelJSON("gpt-y", "openai")}},
            {"providers", boost::json::object{{"anthropic", anthropicMeta}, {"openai", openaiMeta}}},
            {"defaultModel", "claude-x"}});
        // The accounts are added as bob, central, Alice, which is not the order expected in the
        // editor, so a list in the right order proves that it was sorted.
        routes.addOrgAsset("anthropic/account", {{"id", "acc-b"}, {"name", "bob"}});
        routes.addOrgAsset("anthropic/account", {{"id", "acc-m"}, {"name", "central"}, {"is_managed", true}});
        routes.addOrgAsset("anthropic/account", {{"id", "acc-a"}, {"name", "Alice"}});
        routes.addOrgAsset("openai/account", {{"id", "acc-o"}, {"name", "Org key"}});
        routes.install(server);
    }

    // The agent is the one being edited, or the template when customizing; builtIns supply the
    // models when the catalogue can't be loaded.
    std::unique_ptr<AgentEditorModel> editorFor(AgentEditorMode mode, std::optional<model::Agent> agent = {},
                                                std::vector<model::Agent> builtIns = {}) {
        auto e = std::make_unique<AgentEditorModel>(AgentEditorCalls::through(*service), u"w1"_s,
                                                    std::move(builtIns), mode, std::move(agent));
        return e;
    }
    // Loading flags alone are not enough to wait for: the accounts of the selected provider must
    // also have arrived. With no provider selected there is nothing to fetch, and that part counts
    // as done. A failed ASSERT leaves just this helper, and the calling test goes on.
    void appear(AgentEditorModel& e) {
        e.appear();
        ASSERT_TRUE(testing::waitUntil([&] {
            return !e.isLoadingModels() && !e.isLoadingAccounts() &&
                   (!e.selectedProvider() || e.accountsForProvider().contains(*e.selectedProvider()));
        }));
    }
    void save(AgentEditorModel& e) {
        // The spy is connected before save() because a validation error needs no request and may
        // finish at once; a later spy would miss the signal and the wait would time out.
        QSignalSpy done(&e, &AgentEditorModel::finished);
        e.save();
        ASSERT_TRUE(testing::waitUntil([&] { return done.count() > 0; }));
    }
    boost::json::object lastBody(const QByteArray& method) {
        const auto requests =
            server.requestsTo(method, method == "POST" ? u"/api/scenes/:scene/assets"_s
                                                       : u"/api/scenes/:scene/assets/:asset"_s);
        // ASSERT can't be used in a function that returns a value, so the failure is recorded here
        // and the check below keeps back() from running on an empty list.
        EXPECT_FALSE(requests.isEmpty());
        if (requests.isEmpty())
            return {};
        return boost::json::parse(requests.back().body.toStdString()).as_object();
    }

    AgentRoutes routes{auth};
};

// Its model and account both exist in the fixture under the openai provider, so an editor opened
// on it starts from a consistent selection.
model::Agent customAgent() {
    model::Agent a;
    a.id = u"ast_7"_s;
    a.agentId = u"reviewer"_s;
    a.displayName = u"Reviewer"_s;
    a.description = u"Reads code"_s;
    a.icon = u"eye"_s;
    a.color = u"FF0000"_s;
    a.systemPrompt = u"Be strict"_s;
    a.executor = model::AgentExecutor{u"llm_generate"_s,
                                      {{u"model"_s, u"gpt-y"_s}, {u"account_asset_id"_s, u"acc-o"_s}}};
    return a;
}

TEST_F(AgentEditorTest, CreateTakesTheDefaultModelAndListsItsAccountsManagedFirst) {
    auto e = editorFor(AgentEditorMode::create);
    appear(*e);
    EXPECT_EQ(e->selectedModelId(), u"claude-x"_s);
    EXPECT_EQ(e->selectedProvider(), u"anthropic"_s);
    const auto& accounts = e->accountsForProvider().at(u"anthropic"_s);
    ASSERT_EQ(accounts.size(), 3u);
    // The server calls this account "central", but a managed one is shown under a fixed name. It
    // also comes before Alice, although by name it would sort after her.
    EXPECT_EQ(accounts[0], (AccountOption{u"acc-m"_s, u"Tarvik Managed"_s, true}));
    EXPECT_EQ(accounts[1].name, u"Alice"_s);
    // Nothing was picked by hand, yet the managed account shows as selected: it stands for the
    // default that is billed when no account id is set.
    EXPECT_TRUE(e->isAccountSelected(accounts[0]));
    const auto groups = e->modelGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].providerId, u"anthropic"_s);

    // Once per provider: switching away and back asks nothing more.
    e->selectModel(u"gpt-y"_s);
    ASSERT_TRUE(testing::waitUntil([&] { return e->accountsForProvider().contains(u"openai"_s); }));
    e->selectModel(u"claude-x"_s);
    e->selectModel(u"gpt-y"_s);
    // One request for anthropic on appearing and one for openai on the first switch; the two later
    // switches use the accounts already held.
    EXPECT_EQ(server.requestsTo("GET", u"/api/orgs/:org/assets"_s).size(), 2);
}

TEST_F(AgentEditorTest, EditPrefillsAndDropsTheAccountWhenTheProviderChanges) {
    // The agent has to exist on the server as well, or the PATCH made by save() would find nothing
    // to update.
    routes.addAgent("ast_7", {{"name", "Reviewer"}});
    auto e = editorFor(AgentEditorMode::edit, customAgent());
    appear(*e);
    EXPECT_EQ(e->name(), u"Reviewer"_s);
    EXPECT_EQ(e->systemPrompt(), u"Be strict"_s);
    EXPECT_EQ(e->selectedModelId(), u"gpt-y"_s); // a prefilled model is not replaced by the default
    EXPECT_EQ(e->selectedAccountId(), u"acc-o"_s);
    e->selectModel(u"claude-x"_s);
    EXPECT_FALSE(e->selectedAccountId()); // an OpenAI key must not pay for an Anthropic model
    save(*e);
    EXPECT_FALSE(e->errorMessage());
    const auto body = lastBody("PATCH");
    // With acc-o dropped, the save falls back to the default account of the new provider, not of
    // the old one.
    EXPECT_EQ(body.at("fields").at("executor").at("params").at("account_asset_id"), "default_anthropic");
    EXPECT_EQ(body.at("fields").at("agent_id"), "reviewer");
}

TEST_F(AgentEditorTest, EditWithServerBillingAndCustomizeCopiesOnlyLooks) {
    for (const char* account : {"default_openai", ""}) {
        auto agent = customAgent();
        // An id such as default_openai names server billing and not an account of the person's
        // own, so prefilling must turn it back into no selection.
        agent.executor->params[u"account_asset_id"_s] = QString::fromUtf8(account);
        auto e = editorFor(AgentEditorMode::edit, agent);
        // Prefilling is called directly, without appear(), because it works from the agent alone
        // and needs no loaded models.
        e->prefillFromMode();
        EXPECT_FALSE(e->selectedAccountId()) << account;
    }
    auto templ = customAgent();
    templ.id = u"builtin"_s;
    templ.displayName = u"Coder"_s;
    // Customizing makes a new agent from a template: icon, tint and model carry over and the name
    // gets "My" in front. The template's account is left behind, and there is nothing to delete
    // yet.
    auto e = editorFor(AgentEditorMode::customize, templ);
    e->prefillFromMode();
    EXPECT_EQ(e->name(), u"My Coder"_s);
    EXPECT_EQ(e->description(), u""_s);
    EXPECT_EQ(e->systemPrompt(), u""_s);
    EXPECT_EQ(e->iconName(), u"eye"_s);
    EXPECT_EQ(e->tint(), u"FF0000"_s);
    EXPECT_EQ(e->selectedModelId(), u"gpt-y"_s);
    EXPECT_FALSE(e->selectedAccountId());
    EXPECT_FALSE(e->showsDelete());
    EXPECT_EQ(e->title(), u"New Agent"_s);
}

TEST_F(AgentEditorTest, CatalogueFailureFallsBackToTheBuiltInModels) {
    server.respond("GET", u"/api/models"_s, Response::error(500, u"down"_s));
    model::Agent builtIn;
    builtIn.id = u"b1"_s;
    builtIn.displayName = u"Builder"_s;
    builtIn.executor = model::AgentExecutor{u"llm_generate"_s, {{u"model"_s, u"claude-z"_s}}};
    // The same agent is passed twice and yields two entries: the fallback list holds one per agent
    // and does not merge equal models.
    auto e = editorFor(AgentEditorMode::create, std::nullopt, {builtIn, builtIn});
    appear(*e);
    EXPECT_EQ(e->modelCatalog().size(), 2u);
    EXPECT_TRUE(e->modelGroups().empty()); // no display data for the fallback provider
    EXPECT_EQ(e->selectedModelId(), u"claude-z"_s);
    // No catalogue answer lists claude-z, so its provider is worked out from the model id itself.
    EXPECT_EQ(e->selectedProvider(), u"anthropic"_s);

    // With neither a catalogue nor built-in agents nothing can be selected, so the wait in
    // appear() ends through its no-provider branch.
    auto none = editorFor(AgentEditorMode::create);
    appear(*none);
    EXPECT_FALSE(none->selectedModelId());
    EXPECT_FALSE(none->showsAccounts());
}

TEST_F(AgentEditorTest, ValidationStopsBeforeAnyRequest) {
    auto e = editorFor(AgentEditorMode::create);
    appear(*e);
    e->setName(u" \t "_s);
    save(*e);
    EXPECT_EQ(e->errorMessage(), u"Name is required"_s);
    // Cleared so that the next message is known to come from the second save.
    e->clearError();
    e->setName(u"Bot"_s);
    e->setCustomModelId(u"x"_s);
    e->setCustomModelId(u"   "_s); // blank again: still the custom model, now with no id
    EXPECT_TRUE(e->useCustomModel());
    EXPECT_FALSE(e->canSave());
    // save() is called although canSave() is false: it checks for itself and does not rely on a
    // disabled button.
    save(*e);
    EXPECT_EQ(e->errorMessage(),
              u"Pick a base model before saving (current selection couldn't be resolved)"_s);
    EXPECT_TRUE(server.requestsTo("POST", u"/api/scenes/:scene/assets"_s).isEmpty());
}

TEST_F(AgentEditorTest, CreateSendsTheTrimmedDefinition) {
    auto e = editorFor(AgentEditorMode::create);
    appear(*e);
    int saved = 0;
    e->setOnSaved([&] { ++saved; });
    // The trimmed name feeds three fields: the asset's name, display_name and, lowered and dashed,
    // agent_id.
    e->setName(u"  Code Reviewer "_s);
    // The leading space goes and the newline stays, as trimSpaces does it.
    e->setDescription(u" Reads diffs\n"_s);
    // Trimming spaces and tabs alone would leave the newline to be sent. The field is missing from
    // the body, so the blank check on the prompt counts newlines as blank too.
    e->setSystemPrompt(u" \n "_s);
    save(*e);
    EXPECT_EQ(saved, 1);
    const auto body = lastBody("POST");
    EXPECT_EQ(body.at("type"), "tarvik/agent");
    EXPECT_EQ(body.at("name"), "Code Reviewer");
    const auto& fields = body.at("fields").as_object();
    EXPECT_EQ(fields.at("agent_id"), "code-reviewer");
    EXPECT_EQ(fields.at("display_name"), "Code Reviewer");
    EXPECT_EQ(fields.at("description"), "Reads diffs\n");
    EXPECT_EQ(fields.at("color"), "8B5CF6");
    EXPECT_EQ(fields.at("cost_tier"), "$");
    EXPECT_FALSE(fields.contains("system_prompt"));
    EXPECT_EQ(fields.at("executor").at("tool"), "llm_generate");
    EXPECT_EQ(fields.at("executor").at("params").at("model"), "claude-x");
    EXPECT_EQ(fields.at("executor").at("params").at("account_asset_id"), "default_anthropic");
}

// A 2xx status is not enough. Creating fails on 200 and updating fails on 204, and the text falls
// back to the status number when the body has no usable error.
TEST_F(AgentEditorTest, OnlyTheExactSuccessStatusCountsAndErrorBodiesAreShown) {
    struct Case {
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {200, "{}", u"Failed to save: Server error: Failed to create agent (status 200)"_s},
        {400, R"({"error":"Name taken"})", u"Failed to save: Server error: Name taken"_s},
        {400, R"({"error":7})", u"Failed to save: Server error: Failed to create agent (status 400)"_s},
        {500, "<html>", u"Failed to save: Server error: Failed to create agent (status 500)"_s},
    };
    for (const auto& c : cases) {
        server.respond("POST", u"/api/scenes/:scene/assets"_s,
                       Response::bytes(c.status, c.body, "application/json"));
        auto e = editorFor(AgentEditorMode::create);
        appear(*e);
        e->setName(u"Bot"_s);
        int saved = 0;
        e->setOnSaved([&] { ++saved; });
        save(*e);
        EXPECT_EQ(e->errorMessage(), c.message) << c.status;
        // The flag must drop after a failure, or the person could not try again.
        EXPECT_FALSE(e->isSaving());
        EXPECT_EQ(saved, 0);
    }
    server.respond("PATCH", u"/api/scenes/:scene/assets/:asset"_s, Response::empty(204));
    auto e = editorFor(AgentEditorMode::edit, customAgent());
    appear(*e);
    save(*e);
    EXPECT_EQ(e->errorMessage(), u"Failed to save: Server error: Failed to update agent (status 204)"_s);
}

TEST_F(AgentEditorTest, DeleteClosesOnSuccessAndStaysUsableAfterAFailure) {
    routes.addAgent("ast_7", {{"name", "Reviewer"}});
    auto e = editorFor(AgentEditorMode::edit, customAgent());
    QSignalSpy closed(e.get(), &AgentEditorModel::closed);
    int saved = 0;
    e->setOnSaved([&] { ++saved; });
    QSignalSpy done(e.get(), &AgentEditorModel::finished);
    e->remove();
    ASSERT_TRUE(testing::waitUntil([&] { return done.count() > 0; }));
    // A delete also calls the saved callback, so whoever shows the agents hears of both kinds of
    // change through one hook.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(closed.count(), 1);
    // Stays true after a success because the editor is closing; the failure below resets it so
    // that the editor can be used again.
    EXPECT_TRUE(e->isDeleting());

    auto again = editorFor(AgentEditorMode::edit, customAgent()); // now gone: 404
    QSignalSpy againDone(again.get(), &AgentEditorModel::finished);
    again->remove();
    ASSERT_TRUE(testing::waitUntil([&] { return againDone.count() > 0; }));
    EXPECT_EQ(again->errorMessage(), u"Failed to delete: Server error: Asset not found"_s);
    EXPECT_FALSE(again->isDeleting());

    auto create = editorFor(AgentEditorMode::create);
    // No wait follows, as no request is started and the flag can be checked at once.
    create->remove(); // outside edit: nothing
    EXPECT_FALSE(create->isDeleting());
}

} // namespace
} // namespace tarvik::jobs::agents
