#pragma once

#include "api/APIService.h"
#include "api/wire/CatalogRecords.h"
#include "model/assets/Agent.h"
#include "model/workspace/FeatureFlags.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The agents of a scene and the custom agents' cells, the icon suggestion, the feature flag
// definitions and the GitHub accounts suggested for invitations. (The icon catalogue is read by the
// icon service, the asset types by fetchAssetTypes.)
namespace tarvik::api {

// GET "/api/scenes/<id>/agents"; 200 only, else invalidResponse. `recommended` is an empty list when
// the server sends none.
QCoro::Task<model::AgentsResponse> fetchSceneAgents(APIService& api, QString sceneId,
                                                    APIService::Cancel cancel = std::nullopt);

// POST "/api/scenes/<id>/assets" with the agent's definition; 201 only. A failure is serverError with
// the answer's "error" text, else "Failed to create agent (status N)". The answer is not read.
QCoro::Task<void> createAgent(APIService& api, QString sceneId, CreateAgentRequest request);
// PATCH "/api/scenes/<id>/assets/<agent cell id>"; 200 only, failures as createAgent with "Failed to
// update agent (status N)".
QCoro::Task<void> updateAgent(APIService& api, QString sceneId, QString agentCellId,
                              UpdateAgentRequest request);
// DELETE "/api/scenes/<id>/assets/<agent cell id>"; 200 only, failures as createAgent with "Failed to
// delete agent (status N)".
QCoro::Task<void> deleteAgent(APIService& api, QString sceneId, QString agentCellId);

// POST "/api/suggest-icon" {"name", "type"} ("organization" for a world, "scene" for a scene). The
// status is not looked at: whatever answers is read as a suggestion, and a body that is none throws
// its DecodingError.
QCoro::Task<IconSuggestion> suggestIcon(APIService& api, QString name, QString type);

// GET "/api/feature-flags"; 200 only, else invalidResponse.
QCoro::Task<std::vector<model::FeatureFlagDefinition>> fetchFeatureFlags(APIService& api);

// GET "/api/github/suggestions"; 200 only, else invalidResponse.
QCoro::Task<std::vector<GitHubUserSuggestion>> fetchGitHubSuggestions(APIService& api);

} // namespace tarvik::api
