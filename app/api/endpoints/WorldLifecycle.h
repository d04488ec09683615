#pragma once

#include "api/APIService.h"
#include "api/wire/MemberRecords.h"
#include "api/wire/WelcomeRecords.h"
#include "api/wire/WorldRecords.h"
#include "api/wire/WorldRequests.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// World and scene lifecycle on the active server, each through the standard road (logged, one
// renewal after a 401). Ids go as encoded path segments; one that cannot be a segment throws
// invalidURL before anything is sent.

// The server refused a move because these people would lose access to the scene (never empty). The
// scene has not moved; the caller may move again with access granted.
class SceneMoveWouldStrandError final : public DescribedError {
  public:
    explicit SceneMoveWouldStrandError(std::vector<StrandedUser> users)
        : m_users(std::move(users)) {}
    const std::vector<StrandedUser>& users() const { return m_users; }
    // No text of its own: callers show the people. The description names how many there are.
    QString errorDescription() const override;

  private:
    std::vector<StrandedUser> m_users;
};

// POST "/api/orgs": 201 with the new world; any other status invalidResponse.
QCoro::Task<model::TKScene> createOrganization(APIService& api, QString name, QString slug,
                                               std::optional<QString> iconName, std::optional<QString> tint);

// PUT "/api/orgs/<id>" with the fields the request sets: 200 with the world as the server now has it;
// any other status invalidResponse, an answer that is no world record the DecodingError.
QCoro::Task<model::TKScene> updateOrganization(APIService& api, QString worldId, UpdateOrgRequest request);

// PUT "/api/scenes/<id>" with the fields the request sets: 200 with the scene as the server now has
// it; any other status invalidResponse, an answer that is no scene record the DecodingError.
QCoro::Task<model::TKScene> updateScene(APIService& api, QString sceneId, UpdateSceneRequest request);

// POST "/api/scenes": 201 with the new scene; any other status invalidResponse.
QCoro::Task<model::TKScene> createScene(APIService& api, CreateSceneRequest request);

// DELETE "/api/orgs/<id>": 200 is success, with the world as the server returns it when the body
// carries it; any other status is a Refusal.
QCoro::Task<std::optional<model::TKScene>> deleteOrganization(APIService& api, QString worldId);

// DELETE "/api/scenes/<id>": 200 is success, with the scene when the body carries it; any other
// status invalidResponse.
QCoro::Task<std::optional<model::TKScene>> deleteScene(APIService& api, QString sceneId);

// POST "/api/scenes/<id>/move": 200 gives the moved scene; a 409 naming people who would lose access
// throws SceneMoveWouldStrandError; any other status invalidResponse.
QCoro::Task<model::TKScene> moveScene(APIService& api, QString sceneId, QString targetParentId,
                                      SceneAccountAssetPolicy accountAssetPolicy, bool grantAccess);

// GET "/api/scenes/<id>/welcome": the suggested prompts in the server's order; the server's "error"
// text as serverError; no welcome gives no suggestions.
QCoro::Task<std::vector<SceneWelcomeSuggestion>> fetchWelcome(APIService& api, QString sceneId);

// POST "/api/scenes/<id>/welcome/blacklist" with {"prompt"}: 200 only.
QCoro::Task<void> blacklistWelcomePrompt(APIService& api, QString sceneId, QString prompt);

} // namespace tarvik::api
