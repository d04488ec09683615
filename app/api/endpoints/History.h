#pragma once

#include "api/APIService.h"
#include "api/wire/HistoryRecords.h"
#include "model/workspace/Job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The history the server keeps of cells and scenes, through the standard road. Every call takes 200
// only; any other status is invalidResponse. Ids and refs go as encoded path segments or query values.

// GET "/api/assets/<id>/versions?limit=<n>".
QCoro::Task<AssetVersionsResult> fetchAssetVersions(APIService& api, QString assetId, qint64 limit);
// GET "/api/scenes/<id>/versions?limit=<n>".
QCoro::Task<AssetVersionsResult> fetchSceneVersions(APIService& api, QString sceneId, qint64 limit);
// GET "/api/assets/<id>/versions/<ref>".
QCoro::Task<AssetVersionContent> fetchAssetVersion(APIService& api, QString assetId, QString ref);
// POST "/api/assets/<id>/restore" with {"ref", "layers"}; the answer's body is not read.
QCoro::Task<void> restoreAssetVersion(APIService& api, QString assetId, QString ref,
                                      std::vector<QString> layers);
// GET "/api/scenes/<id>/diff?to=<to>", "&from=<from>" when one is given (also an empty one).
QCoro::Task<CommitDiff> fetchSceneDiff(APIService& api, QString sceneId, QString to,
                                       std::optional<QString> from);
// GET "/api/subscriptions/<id>/runs": each run as a job of `sceneId`, in the server's order.
QCoro::Task<std::vector<model::Job>> fetchSubscriptionRuns(APIService& api, QString subscriptionId,
                                                           QString sceneId);

} // namespace tarvik::api
