#pragma once

#include "model/coding/Record.h"

#include <map>
#include <optional>
#include <vector>

namespace tarvik::model {

// How the server runs an agent: a tool and its parameters ("model", "account_asset_id", ...).
struct AgentExecutor {
    QString tool;
    std::map<QString, QString> params; // member names are data, never converted

    TK_RECORD(AgentExecutor, TK_FIELD(tool, required), TK_FIELD(params, required))
};

// The reasoning-effort levels an agent offers; the default level travels under "default".
struct ModelReasoningConfig {
    std::vector<QString> levels;
    std::optional<QString> defaultLevel;

    TK_RECORD(ModelReasoningConfig, TK_FIELD(levels, required),
              TK_FIELD_AS(defaultLevel, "default", optional))
};

// An agent that can run a job. Identified by `id`; an id beginning with "ast_" marks a custom agent.
struct Agent {
    QString id;
    QString agentId; // the handle that default and recommended agents name
    QString displayName;
    std::optional<QString> description;
    QString icon;
    QString color;
    std::optional<QString> costTier;
    std::optional<QString> systemPrompt;
    std::optional<AgentExecutor> executor;
    std::optional<QString> section;
    std::optional<ModelReasoningConfig> reasoning;

    TK_RECORD(Agent, TK_FIELD(id, required), TK_FIELD(agentId, required), TK_FIELD(displayName, required),
              TK_FIELD(description, optional), TK_FIELD(icon, required), TK_FIELD(color, required),
              TK_FIELD(costTier, optional), TK_FIELD(systemPrompt, optional), TK_FIELD(executor, optional),
              TK_FIELD(section, optional), TK_FIELD(reasoning, optional))

    // The agent to start with: the first whose handle is `handle`, else the first of the list.
    static std::optional<Agent> resolve(const std::vector<Agent>& agents,
                                        const std::optional<QString>& handle);
    // Held until the catalogue has loaded; its id "loading" stands for no agent chosen yet.
    static const Agent& placeholder();
    bool isPlaceholder() const { return id == QLatin1String("loading"); }
};

struct ModelCatalogEntry {
    QString id;
    QString name;
    std::optional<QString> shortName;
    QString provider; // key into ModelCatalogResponse::providers
    std::optional<qint64> contextWindow;
    std::optional<bool> vision; // absent: the catalogue does not say
    std::optional<bool> tools;

    TK_RECORD(ModelCatalogEntry, TK_FIELD(id, required), TK_FIELD(name, required),
              TK_FIELD(shortName, optional), TK_FIELD(provider, required), TK_FIELD(contextWindow, optional),
              TK_FIELD(vision, optional), TK_FIELD(tools, optional))
};

struct ModelProviderMeta {
    QString name;
    QString color;
    QString icon;

    TK_RECORD(ModelProviderMeta, TK_FIELD(name, required), TK_FIELD(color, required),
              TK_FIELD(icon, required))
};

// A recommendation slot, filled by the first agent whose handle it names.
struct RecommendedAgent {
    QString role;
    QString label;
    std::optional<QString> description;
    QString agentId;

    TK_RECORD(RecommendedAgent, TK_FIELD(role, required), TK_FIELD(label, required),
              TK_FIELD(description, optional), TK_FIELD(agentId, required))
};

// The agent catalogue of a scene.
struct AgentsResponse {
    std::vector<Agent> agents;
    std::optional<QString> defaultAgentId;
    std::optional<std::vector<RecommendedAgent>> recommended; // absent differs from empty

    TK_RECORD(AgentsResponse, TK_FIELD(agents, required), TK_FIELD(defaultAgentId, optional),
              TK_FIELD(recommended, optional))
};

// The catalogue of models a custom agent can run on.
struct ModelCatalogResponse {
    std::vector<ModelCatalogEntry> models;
    std::map<QString, ModelProviderMeta> providers; // keyed by provider id, as sent
    QString defaultModel;

    TK_RECORD(ModelCatalogResponse, TK_FIELD(models, required), TK_FIELD(providers, required),
              TK_FIELD(defaultModel, required))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::AgentExecutor)
TK_STD_HASH(tarvik::model::ModelReasoningConfig)
TK_STD_HASH(tarvik::model::Agent)
TK_STD_HASH(tarvik::model::ModelCatalogEntry)
TK_STD_HASH(tarvik::model::ModelProviderMeta)
TK_STD_HASH(tarvik::model::RecommendedAgent)
