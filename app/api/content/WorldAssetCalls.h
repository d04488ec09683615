#pragma once

#include "api/APIService.h"
#include "api/wire/ServerAsset.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>
#include <vector>

// A world's own assets, such as the provider accounts that connection sheets create. The records
// come back as the server sent them, not converted into cells. A refusal carries the "error" of an
// answer whose values are all text where the call says so.
namespace tarvik::api {

// GET "/api/orgs/<world>/assets", with the query item "type" when a type is given; 200 only. Else
// the answer's "error", else "Failed to list org assets (status N)".
QCoro::Task<std::vector<ServerAsset>> fetchOrgAssets(APIService& api, QString worldId,
                                                     std::optional<QString> assetType = std::nullopt,
                                                     APIService::Cancel cancel = std::nullopt);

// POST "/api/orgs/<world>/assets" {"type": "<provider>/account", "fields", "name"?, "audience"?}; 201
// only. The fields hold "api_key" (when not empty), "base_url" and "connection_url" (when given),
// then every entry of `fields`, a later key replacing an earlier one. Else the answer's "error",
// else invalidResponse.
QCoro::Task<ServerAsset> createOrgAsset(APIService& api, QString worldId, QString providerId, QString apiKey,
                                        std::optional<QString> baseURL = std::nullopt,
                                        std::optional<QString> connectionURL = std::nullopt,
                                        std::optional<QString> name = std::nullopt,
                                        std::optional<boost::json::object> fields = std::nullopt,
                                        std::optional<QString> audience = std::nullopt);

// PATCH "/api/orgs/<world>/assets/<asset>" {"audience"}; 200 only. Else the answer's "error", else
// invalidResponse.
QCoro::Task<void> updateOrgAsset(APIService& api, QString worldId, QString assetId, QString audience);

// PATCH "/api/orgs/<world>/assets/<asset>" {"fields", "name"?}; 200 only. Else the answer's "error",
// else "Failed to update asset (status N)".
QCoro::Task<ServerAsset> updateOrgAssetFields(APIService& api, QString worldId, QString assetId,
                                              boost::json::object fields,
                                              std::optional<QString> name = std::nullopt);

// DELETE "/api/orgs/<world>/assets/<asset>"; 200 only, else invalidResponse.
QCoro::Task<void> deleteOrgAsset(APIService& api, QString worldId, QString assetId);

} // namespace tarvik::api
