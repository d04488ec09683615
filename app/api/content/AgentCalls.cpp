/*
 * Sends the calls for a scene's agents, and a few small catalogue reads, through APIService. The
 * three agent writes share one path builder and writeAgent, which differ per call only in the
 * method, the expected status and the failure text. The reads go through getOK, which checks for
 * 200 and decodes, except suggestIcon, which decodes whatever comes back. Ids and request records
 * are taken by value, so each coroutine keeps its own copy across suspension; the APIService is a
 * reference and must outlive the task.
 */
#include "AgentCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"

#include "model/coding/WireHelpers.h"

namespace tarvik::api {

using namespace content;

namespace {

QString agentCellsPath(const QString& sceneId) {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/assets");
}

// Runs a write of an agent cell: `success` only, else serverError with the answer's "error" text or
// "<failure> (status N)".
QCoro::Task<void> writeAgent(APIService& api, APIRequest request, int success, QString failure) {
    // The success status is compared exactly: a 200 to a create that expects 201 is reported as a
    // failure. On success the body is dropped, so a caller that needs the stored agent has to
    // fetch it.
    const HTTPReply reply = co_await api.perform(std::move(request));
    if (reply.status != success)
        failWithServerText(reply, statusText(failure, reply.status));
}

} // namespace

QCoro::Task<model::AgentsResponse> fetchSceneAgents(APIService& api, QString sceneId,
                                                    APIService::Cancel cancel) {
    const QString path = QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/agents");
    model::AgentsResponse agents = co_await getOK<model::AgentsResponse>(api, path, std::move(cancel));
    // A missing list becomes an empty one, so code after this call can read `recommended` without
    // testing it first.
    if (!agents.recommended)
        agents.recommended.emplace();
    co_return agents;
}

QCoro::Task<void> createAgent(APIService& api, QString sceneId, CreateAgentRequest request) {
    const QString url = agentCellsPath(sceneId);
    co_await writeAgent(api, jsonRequest(api, QByteArrayLiteral("POST"), url, endpoint::body(request)), 201,
                        QStringLiteral("Failed to create agent"));
}

QCoro::Task<void> updateAgent(APIService& api, QString sceneId, QString agentCellId,
                              UpdateAgentRequest request) {
    const QString url = agentCellsPath(sceneId) + u'/' + segment(agentCellId);
    co_await writeAgent(api, jsonRequest(api, QByteArrayLiteral("PATCH"), url, endpoint::body(request)), 200,
                        QStringLiteral("Failed to update agent"));
}

QCoro::Task<void> deleteAgent(APIService& api, QString sceneId, QString agentCellId) {
    const QString url = agentCellsPath(sceneId) + u'/' + segment(agentCellId);
    co_await writeAgent(api, jsonRequest(api, QByteArrayLiteral("DELETE"), url), 200,
                        QStringLiteral("Failed to delete agent"));
}

QCoro::Task<IconSuggestion> suggestIcon(APIService& api, QString name, QString type) {
    const boost::json::object body{{"name", name.toStdString()}, {"type", type.toStdString()}};
    const QString url = QStringLiteral("/api/suggest-icon");
    // This goes to perform directly and not through performOK, so an error status does not throw
    // invalidResponse here; its body reaches the decoder like any other.
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    co_return model::sharedJSONDecoder().decode<IconSuggestion>(reply.body);
}

QCoro::Task<std::vector<model::FeatureFlagDefinition>> fetchFeatureFlags(APIService& api) {
    const auto answer =
        co_await getOK<FeatureFlagDefinitionsResponse>(api, QStringLiteral("/api/feature-flags"));
    co_return answer.definitions;
}

QCoro::Task<std::vector<GitHubUserSuggestion>> fetchGitHubSuggestions(APIService& api) {
    const auto answer =
        co_await getOK<GitHubSuggestionsResponse>(api, QStringLiteral("/api/github/suggestions"));
    co_return answer.suggestions;
}

} // namespace tarvik::api
