#pragma once

#include "api/APIService.h"
#include "api/wire/ArrangementRecords.h"
#include "model/assets/AssetViewConfig.h"
#include "model/assets/ConfigFieldDefinition.h"
#include "model/assets/SceneLayer.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// How the cells of a scene are arranged and where they live: view configurations, layers, field
// choices, owners, transfers and scene copies. Every call accepts status 200 only; a failure is
// serverError with the call's status text (only the layer creation reads the server's text).
namespace tarvik::api {

// PUT "/api/scenes/<scene>/assets/<asset>" {"view_config"}. "Failed to update view config (status N)".
QCoro::Task<void> updateViewConfig(APIService& api, QString sceneId, QString assetId,
                                   model::AssetViewConfig viewConfig);

// PUT "/api/scenes/<scene>/assets/reorder" {"updates": [{"asset_id", "view_config"}, ...]} in the given
// order; the whole batch succeeds or fails. "Failed to batch update view configs (status N)".
QCoro::Task<void> reorderAssets(APIService& api, QString sceneId,
                                std::vector<std::pair<QString, model::AssetViewConfig>> updates);

// POST "/api/scenes/<scene>/layers" {"name"}; 200 or 201: the last layer of the answer, none when the answer
// lists none or cannot be read. A refusal carries the answer's "error" text, else "Couldn't create
// that layer (status N)".
QCoro::Task<std::optional<model::SceneLayerInfo>> createLayer(APIService& api, QString sceneId, QString name);

// POST "/api/scenes/<scene>/assets/<asset>/layer" {"layer": text or null}: where the cell landed
// (all absent when the answer cannot be read). "Failed to update asset layer (status N)".
QCoro::Task<LayerResponse> setAssetLayer(APIService& api, QString sceneId, QString assetId,
                                         std::optional<QString> layer);

// POST "/api/jobs/<job>/layer" {"layer": text or null}. "Failed to move job (status N)".
QCoro::Task<void> setJobLayer(APIService& api, QString jobId, std::optional<QString> layer);

// GET "/api/scenes/<scene>/assets/<asset>/field-options", read with exact keys: the choices of each
// select field. "Failed to load this cell's settings (status N)".
QCoro::Task<std::map<QString, std::vector<model::SelectOption>>>
fetchFieldOptions(APIService& api, QString sceneId, QString assetId);

// POST "/api/scenes/<scene>/assets/<asset>/move-owner" {"scene_owner_id"}. "Failed to move asset
// ownership (status N)".
QCoro::Task<void> moveAssetOwner(APIService& api, QString sceneId, QString assetId, QString ownerSceneId);

// POST "/api/scenes/<scene>/assets/<asset>/transfer" {"target_scene_id", "mode",
// "include_view_config": true}: the resulting cell's id, the given id when the answer names none.
// "Failed to move asset (status N)" or "Failed to copy asset (status N)".
QCoro::Task<QString> transferAsset(APIService& api, QString sceneId, QString assetId, QString targetSceneId,
                                   AssetTransferMode mode);

// POST "/api/scenes/<scene>/copy" {"target_world_id", "name"?}: the new scene. "Failed to copy scene
// (status N)".
QCoro::Task<model::TKScene> copyScene(APIService& api, QString sceneId, QString targetWorldId,
                                      std::optional<QString> name = std::nullopt);

} // namespace tarvik::api
