#pragma once

#include "api/APIService.h"
#include "model/assets/AnyCodable.h"
#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

// Creating, changing, deleting and acting on the cells of a scene. Each call accepts its one success
// status; a refused create, update or action is serverError with the answer's "error" text, else
// the call's own status text. Nothing is changed locally: rolling back is the caller's work.
namespace tarvik::api {

// POST "/api/scenes/<scene>/assets" {"name", "description": "", "type", "externalId", "accountId"?,
// "metadata"?, "view_config"?}; 201: the new cell. Else "Failed to create asset (status N)".
QCoro::Task<model::Asset> createAsset(APIService& api, QString sceneId, QString name, QString type,
                                      QString externalId, std::optional<QString> accountId = std::nullopt,
                                      std::optional<model::AnyCodableMap> metadata = std::nullopt,
                                      std::optional<boost::json::object> viewConfig = std::nullopt);

// PATCH "/api/scenes/<scene>/assets/<asset>" {"fields", "name"?, "commit"?}; 200: the changed cell.
// Else "Failed to update asset (status N)".
QCoro::Task<model::Asset> updateAsset(APIService& api, QString sceneId, QString assetId,
                                      model::AnyCodableMap fields, std::optional<QString> name = std::nullopt,
                                      std::optional<bool> commit = std::nullopt);

// DELETE "/api/scenes/<scene>/assets/<asset>"; 200 only, else invalidResponse.
QCoro::Task<void> deleteAsset(APIService& api, QString sceneId, QString assetId);

// POST "/api/assets/<asset>/actions/<action>" {"item_external_id"?, "scene_id"?, "prompt_value"?}
// ({} with none); 201: the id of the job the action started ("job_id"). A 201 without a text
// "job_id" is serverError "Invalid response from action endpoint"; other statuses "Failed to execute
// action (status N)".
QCoro::Task<QString> runAssetAction(APIService& api, QString assetId, QString actionId,
                                    std::optional<QString> itemExternalId = std::nullopt,
                                    std::optional<QString> sceneId = std::nullopt,
                                    std::optional<QString> promptValue = std::nullopt);

} // namespace tarvik::api
