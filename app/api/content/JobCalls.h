#pragma once

#include "api/APIService.h"
#include "model/assets/Asset.h"
#include "model/workspace/Job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The jobs of a scene, the cells of a scene as a list, and the account's profile language (its
// permissions are read by fetchPermissions with the member calls). Every call accepts status 200 only: any
// other status (201, 204 and 304 included) is APIError::invalidResponse and its body is not read. Write calls
// do not read the answer. A body that does not decode throws its DecodingError unchanged; ids that cannot be
// a path segment throw invalidURL before anything is sent.
namespace tarvik::api {

struct SceneAssets {
    std::vector<model::Asset> assets;
    std::vector<QString> assetGroupOrder; // empty when the server sends none
};

struct JobPage {
    std::vector<model::Job> jobs; // each carries the scene id the page was asked for
    bool hasMore = false;
};

// GET "/api/scenes/<id>/assets" with "enrich=true", "refresh=true" and "assetIds=a,b" as asked (no
// query at all when none is); an empty id list adds no item.
QCoro::Task<SceneAssets> fetchSceneAssets(APIService& api, QString sceneId, bool enrich, bool refresh,
                                          std::optional<std::vector<QString>> assetIds = std::nullopt,
                                          APIService::Cancel cancel = std::nullopt);

// PATCH "/auth/me" {"language": language}; null when no language is given.
QCoro::Task<void> updateProfile(APIService& api, std::optional<QString> language);

// GET "/api/jobs?scene_id=<id>&limit=<n>&offset=<n>", then "&filter=<f>" when a filter is given.
QCoro::Task<JobPage> fetchJobs(APIService& api, QString sceneId, std::optional<QString> filter, qint64 limit,
                               qint64 offset, APIService::Cancel cancel = std::nullopt);

// PATCH "/api/jobs/<id>" with one flag: "auto_approve", "is_done" or "is_archived".
QCoro::Task<void> setJobAutoApprove(APIService& api, QString jobId, bool autoApprove);
QCoro::Task<void> setJobDone(APIService& api, QString jobId, bool done);
QCoro::Task<void> setJobArchived(APIService& api, QString jobId, bool archived);

// POST "/api/jobs/bulk" {"job_ids": [...], "updates": {"is_done"?, "is_archived"?}}; "updates" is an
// empty object when neither flag is given.
QCoro::Task<void> bulkUpdateJobs(APIService& api, std::vector<QString> jobIds, std::optional<bool> done,
                                 std::optional<bool> archived);

// PATCH "/api/jobs/<id>" {"scene_id": target}: moves the job to another scene.
QCoro::Task<void> updateJob(APIService& api, QString jobId, QString targetSceneId);

// DELETE "/api/jobs/<id>".
QCoro::Task<void> deleteJob(APIService& api, QString jobId);

} // namespace tarvik::api
