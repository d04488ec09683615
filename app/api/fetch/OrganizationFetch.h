#pragma once

#include "api/APIService.h"
#include "api/fetch/CarriedWorldValues.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace tarvik::api {

// A world with its scenes and members, as application records, in the order sent.
struct OrganizationFull {
    model::TKScene world;
    std::vector<model::TKScene> scenes;
    std::vector<model::SceneMember> members;
    // The world's values that the record carried; the store keeps its own for the others.
    CarriedWorldValues carried;
};

// GET "/api/orgs/<id>/full", with "?includeArchived=true" when archived scenes are wanted. 200 only;
// any other status throws APIError::invalidResponse; an undecodable body its DecodingError.
QCoro::Task<OrganizationFull> fetchOrganizationFull(APIService& api, QString worldId, bool includeArchived,
                                                    APIService::Cancel cancel = std::nullopt);

} // namespace tarvik::api
