#pragma once

#include "ShareRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::share {

class SharedDataService;

// The sheet's reads from the server: the worlds, each world's scenes, a scene's recent jobs and its
// agents. Each call reads the server address when it is made and sends a GET with the token; only
// 200 counts. Ids are sent as encoded path segments and query values.
class ShareSheetLoader {
  public:
    ShareSheetLoader(api::APIService& transport, const SharedDataService& store);

    // "/api/orgs/summary". Any other status (or no HTTP answer) throws ShareError::notAuthenticated;
    // transport and decoding errors pass unchanged.
    QCoro::Task<std::vector<OrgResponse>> loadOrgSummary(QString token);
    // The rest never throw: any failure gives nothing.
    // "/api/scenes/<world id>/children": a world is the root scene of its scenes.
    QCoro::Task<std::optional<std::vector<SceneResponse>>> loadChildren(QString orgId, QString token);
    // "/api/jobs?scene_id=<id>&limit=10".
    QCoro::Task<std::optional<JobsResponse>> loadJobs(QString sceneId, QString token);
    // "/api/scenes/<id>/agents".
    QCoro::Task<std::optional<ShareAgentsResponse>> loadAgents(QString sceneId, QString token);

  private:
    // The body of a 200 answer to a GET of the server address + `path`; nothing otherwise.
    QCoro::Task<std::optional<QByteArray>> get(QString pathAndQuery, QString token);

    api::APIService& m_transport;
    const SharedDataService& m_store;
};

} // namespace tarvik::share
