/*
 * Builds a fixed set of agents, recommendations, models and accounts and serves them in the two
 * shapes the agent models take. inputs() gives the picker its data, while calls() gives the editor
 * coroutines that answer from the fixture's own fields in place of a server. Those coroutines read
 * the fields when they run, so a flag or a list changed after calls() still takes effect. The
 * fixture therefore has to outlive whatever holds the calls.
 */
#include "AgentFixtures.h"

#include "api/APIError.h"

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

// Sets the fields common to the sample agents; executor and reasoning keep their defaults and are
// added by the caller where needed.
model::Agent fixtureAgent(const QString& id, const QString& handle, const QString& name, const QString& icon,
                          const QString& color, std::optional<QString> costTier,
                          std::optional<QString> section) {
    model::Agent a;
    a.id = id;
    a.agentId = handle;
    a.displayName = name;
    a.icon = icon;
    a.color = color;
    a.costTier = std::move(costTier);
    a.section = std::move(section);
    return a;
}

AgentFixture::AgentFixture() {
    auto claude =
        fixtureAgent(u"agt_claude"_s, u"claude"_s, u"Claude Opus"_s, u"sparkles"_s, u"D97757"_s, u"$$$"_s);
    // Executor and reasoning are set on this agent alone, which makes it the one to select when a
    // thinking slider is wanted.
    claude.executor = model::AgentExecutor{u"llm_generate"_s, {{u"model"_s, u"anthropic/claude-opus"_s}}};
    claude.reasoning =
        model::ModelReasoningConfig{{u"none"_s, u"low"_s, u"medium"_s, u"high"_s, u"max"_s}, u"medium"_s};
    auto gpt = fixtureAgent(u"agt_gpt"_s, u"gpt"_s, u"GPT Astra"_s, u"bolt"_s, u"10A37F"_s, u"$$"_s);
    auto fast = fixtureAgent(u"agt_fast"_s, u"fast"_s, u"Quick Draft"_s, u"hare"_s, u"3B82F6"_s, u"$"_s);
    auto reviewer = fixtureAgent(u"ast_rev"_s, u"code-reviewer"_s, u"Code Reviewer"_s, u"eye"_s, u"8B5CF6"_s);
    auto research = fixtureAgent(u"agt_research"_s, u"research"_s, u"Deep Research"_s, u"magnifyingglass"_s,
                                 u"F59E0B"_s, u"$$$"_s, u"Research"_s);
    // The section comes after the cost tier in the argument list, so the absent tier has to be
    // written out.
    auto scholar = fixtureAgent(u"agt_scholar"_s, u"scholar"_s, u"Scholar"_s, u"book"_s, u"EC4899"_s,
                                std::nullopt, u"Research"_s);
    // Users of the fixture pick agents by index: 0 is the one with reasoning levels and 3 is the
    // code reviewer. A new agent belongs at the end.
    agents = {claude, gpt, fast, reviewer, research, scholar};
    // Recommendations name their agent by handle, not by id, so "claude" and "fast" must match
    // handles in the list above.
    recommended = {{u"build"_s, u"Build things"_s, std::nullopt, u"claude"_s},
                   {u"write"_s, u"Write quickly"_s, std::nullopt, u"fast"_s}};

    // Takes plain UTF-16 literals to keep the table below short; fromUtf16 without a length reads
    // up to the terminating zero.
    auto entry = [](const char16_t* id, const char16_t* name, const char16_t* provider,
                    std::optional<qint64> window, std::optional<bool> vision) {
        model::ModelCatalogEntry e;
        e.id = QString::fromUtf16(id);
        e.name = QString::fromUtf16(name);
        e.provider = QString::fromUtf16(provider);
        e.contextWindow = window;
        e.vision = vision;
        return e;
    };
    // The entries differ in what they leave out: the second has no vision value, and the last has
    // neither a vision value nor a context window.
    catalogue.models = {entry(u"anthropic/claude-opus", u"Claude Opus", u"anthropic", 200000, true),
                        entry(u"anthropic/claude-haiku", u"Claude Haiku", u"anthropic", 200000, std::nullopt),
                        entry(u"openai/gpt-astra", u"GPT Astra", u"openai", 1048576, true),
                        entry(u"openai/gpt-luna", u"GPT Luna", u"openai", std::nullopt, std::nullopt)};
    catalogue.providers = {{u"anthropic"_s, {u"Anthropic"_s, u"D97757"_s, u"sparkles"_s}},
                           {u"openai"_s, {u"OpenAI"_s, u"10A37F"_s, u"bolt"_s}}};
    catalogue.defaultModel = u"anthropic/claude-opus"_s;
    // The key is the type text fetchAccounts is asked for, so it has to match that text exactly.
    accounts[u"anthropic/account"_s] = {{u"acc_team"_s, u"Team key"_s, false},
                                        {u"acc_managed"_s, u"Tarvik Managed"_s, true},
                                        {u"acc_ada"_s, u"Ada's key"_s, false}};
}

jobs::agents::AgentPickerInputs AgentFixture::inputs() const {
    return {agents, u"claude"_s, recommended, u"s1"_s, u"w1"_s};
}

// The lambdas hold a bare pointer to this fixture. A coroutine reaches that pointer through its
// lambda object even after a suspension, so both the fixture and the returned calls must stay
// alive until the coroutine ends.
jobs::agents::AgentEditorCalls AgentFixture::calls() {
    jobs::agents::AgentEditorCalls c;
    c.fetchModels = [this](QString) -> QCoro::Task<model::ModelCatalogResponse> {
        // Sleeps on the fixture's manual clock, so the load stays pending for as long as nobody
        // moves that clock a day ahead.
        if (modelsNeverLoad)
            co_await clock->sleep(std::chrono::hours(24));
        co_return catalogue;
    };
    c.fetchAccounts = [this](QString, QString type) -> QCoro::Task<std::vector<jobs::agents::AccountOption>> {
        // Looking up an unknown type adds an empty list to the map and returns it, so the caller
        // sees no accounts and no error.
        co_return accounts[type];
    };
    c.createAgent = [this](QString, api::CreateAgentRequest) -> QCoro::Task<void> {
        // The flag is read at save time. The exception leaves through the task and reaches whoever
        // awaits it.
        if (saveFails)
            throw api::APIError::serverError(u"Name taken"_s);
        co_return;
    };
    c.updateAgent = [this](QString, QString, api::UpdateAgentRequest) -> QCoro::Task<void> {
        if (saveFails)
            throw api::APIError::serverError(u"Name taken"_s);
        co_return;
    };
    // Succeeds whatever saveFails says and uses nothing of the fixture.
    c.deleteAgent = [](QString, QString) -> QCoro::Task<void> { co_return; };
    return c;
}

} // namespace tarvik::testing
