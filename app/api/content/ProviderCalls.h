#pragma once

#include "api/APIService.h"
#include "api/wire/ProviderRecords.h"
#include "model/assets/Agent.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The catalogues read before models and providers can be offered. Each accepts status 200 only (any
// other is invalidResponse, no error text is read from the body); a body that does not fit throws
// its DecodingError.
namespace tarvik::api {

// GET "/api/models", with the one query item "scene" when a non-empty scene id is given. Sent like
// every other read, bearer token included, so the first attempt is not a certain 401.
QCoro::Task<model::ModelCatalogResponse> fetchModels(APIService& api, std::optional<QString> sceneId,
                                                     APIService::Cancel cancel = std::nullopt);

// GET "/api/providers?orgId=<world id>": the providers the world may use, in server order.
QCoro::Task<std::vector<Provider>> fetchProviders(APIService& api, QString worldId,
                                                  APIService::Cancel cancel = std::nullopt);

// GET "/api/providers/<provider id>/permissions?orgId=<world id>".
QCoro::Task<ProviderPermissionsResponse> fetchProviderPermissions(APIService& api, QString providerId,
                                                                  QString worldId,
                                                                  APIService::Cancel cancel = std::nullopt);

} // namespace tarvik::api
