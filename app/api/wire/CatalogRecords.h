#pragma once

#include "model/assets/Agent.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/workspace/FeatureFlags.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The icon and tint the server proposes for a new world or scene name.
struct IconSuggestion {
    QString icon;
    QString tint;

    TK_RECORD_FIELDS(IconSuggestion, icon, tint)

    static IconSuggestion decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

struct FeatureFlagDefinitionsResponse {
    std::vector<model::FeatureFlagDefinition> definitions;

    TK_RECORD_FIELDS(FeatureFlagDefinitionsResponse, definitions)

    static FeatureFlagDefinitionsResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// A GitHub account suggested for an invitation, with why it is suggested.
struct GitHubUserSuggestion {
    QString login;
    QString avatarUrl;
    QString source;

    TK_RECORD_FIELDS(GitHubUserSuggestion, login, avatarUrl, source)

    static GitHubUserSuggestion decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

struct GitHubSuggestionsResponse {
    std::vector<GitHubUserSuggestion> suggestions;

    TK_RECORD_FIELDS(GitHubSuggestionsResponse, suggestions)

    static GitHubSuggestionsResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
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

    TK_RECORD_FIELDS(AgentFields, agent_id, display_name, description, icon, color, cost_tier, system_prompt,
                     executor)

    void encode(model::KeyedWriter& w) const;
};

// The body that creates a custom agent as a cell of the scene.
struct CreateAgentRequest {
    QString type;
    QString name;
    QString description;
    AgentFields fields;

    TK_RECORD_FIELDS(CreateAgentRequest, type, name, description, fields)

    void encode(model::KeyedWriter& w) const;
};

struct UpdateAgentRequest {
    QString name;
    QString description;
    AgentFields fields;

    TK_RECORD_FIELDS(UpdateAgentRequest, name, description, fields)

    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api
