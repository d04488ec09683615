/*
 * Maps icon suggestions, feature flag definitions, GitHub account suggestions and custom agent
 * bodies to keyed objects. The suggestion and flag records go both ways, while the agent records
 * are only written, with AgentFields nested under "fields" in both the create and the update body.
 */
#include "CatalogRecords.h"

namespace tarvik::api {

using model::KeyedReader;
using model::KeyedWriter;

IconSuggestion IconSuggestion::decode(const KeyedReader& r) {
    return {r.decode<QString>("icon"), r.decode<QString>("tint")};
}

void IconSuggestion::encode(KeyedWriter& w) const {
    w.encode("icon", icon);
    w.encode("tint", tint);
}

FeatureFlagDefinitionsResponse FeatureFlagDefinitionsResponse::decode(const KeyedReader& r) {
    return {r.decode<std::vector<model::FeatureFlagDefinition>>("definitions")};
}

void FeatureFlagDefinitionsResponse::encode(KeyedWriter& w) const {
    w.encode("definitions", definitions);
}

GitHubUserSuggestion GitHubUserSuggestion::decode(const KeyedReader& r) {
    return {r.decode<QString>("login"), r.decode<QString>("avatarUrl"), r.decode<QString>("source")};
}

void GitHubUserSuggestion::encode(KeyedWriter& w) const {
    w.encode("login", login);
    w.encode("avatarUrl", avatarUrl);
    w.encode("source", source);
}

GitHubSuggestionsResponse GitHubSuggestionsResponse::decode(const KeyedReader& r) {
    return {r.decode<std::vector<GitHubUserSuggestion>>("suggestions")};
}

void GitHubSuggestionsResponse::encode(KeyedWriter& w) const {
    w.encode("suggestions", suggestions);
}

// The key texts are what the server receives, so renaming a member must leave its key unchanged.
void AgentFields::encode(KeyedWriter& w) const {
    w.encode("agent_id", agent_id);
    w.encode("display_name", display_name);
    w.encode("description", description);
    w.encode("icon", icon);
    w.encode("color", color);
    w.encode("cost_tier", cost_tier);
    w.encode("system_prompt", system_prompt);
    w.encode("executor", executor);
}

void CreateAgentRequest::encode(KeyedWriter& w) const {
    // This name and description are separate from the display_name and description inside
    // `fields`; nothing here copies one to the other, so the caller fills both.
    w.encode("type", type);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("fields", fields);
}

// Unlike a create, an update carries no "type".
void UpdateAgentRequest::encode(KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("description", description);
    w.encode("fields", fields);
}

} // namespace tarvik::api
