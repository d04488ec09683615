#pragma once

#include "model/assets/Agent.h"
#include "model/coding/Record.h"
#include "model/workspace/FeatureFlags.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The icon and tint the server proposes for a new world or scene name.
struct IconSuggestion {
    QString icon;
    // None: the tile keeps the app's accent.
    std::optional<QString> tint;

    TK_RECORD(IconSuggestion, TK_FIELD(icon, required), TK_FIELD(tint, optional))
};

struct FeatureFlagDefinitionsResponse {
    std::vector<model::FeatureFlagDefinition> definitions;

    TK_RECORD(FeatureFlagDefinitionsResponse, TK_FIELD(definitions, required))
};

// A GitHub account suggested for an invitation, with why it is suggested.
struct GitHubUserSuggestion {
    QString login;
    QString avatarUrl;
    QString source;

    TK_RECORD(GitHubUserSuggestion, TK_FIELD(login, required), TK_FIELD(avatarUrl, required),
              TK_FIELD(source, required))
};

struct GitHubSuggestionsResponse {
    std::vector<GitHubUserSuggestion> suggestions;

    TK_RECORD(GitHubSuggestionsResponse, TK_FIELD(suggestions, required))
};

// The definition of a custom agent as the agent editor sends it. Written only, with these keys.
struct AgentFields {
    QString agent_id;
    QString display_name;
    QString description;
    QString icon;
    QString color;
    QString cost_tier;
    std::optional<QString> system_prompt; // left out when there is none
    model::AgentExecutor executor;

    TK_RECORD(AgentFields, TK_FIELD_WRITE(agent_id, "agent_id"), TK_FIELD_WRITE(display_name, "display_name"),
              TK_FIELD_WRITE(description, "description"), TK_FIELD_WRITE(icon, "icon"),
              TK_FIELD_WRITE(color, "color"), TK_FIELD_WRITE(cost_tier, "cost_tier"),
              TK_FIELD_WRITE(system_prompt, "system_prompt"), TK_FIELD_WRITE(executor, "executor"))
};

// The body that creates a custom agent as a cell of the scene.
struct CreateAgentRequest {
    QString type;
    QString name;
    QString description;
    AgentFields fields;

    TK_RECORD(CreateAgentRequest, TK_FIELD_WRITE(type, "type"), TK_FIELD_WRITE(name, "name"),
              TK_FIELD_WRITE(description, "description"), TK_FIELD_WRITE(fields, "fields"))
};

struct UpdateAgentRequest {
    QString name;
    QString description;
    AgentFields fields;

    TK_RECORD(UpdateAgentRequest, TK_FIELD_WRITE(name, "name"), TK_FIELD_WRITE(description, "description"),
              TK_FIELD_WRITE(fields, "fields"))
};

} // namespace tarvik::api
