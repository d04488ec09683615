#pragma once

#include "api/APIService.h"
#include "api/OpenedAddress.h"
#include "api/wire/CellFactsRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::api {

// GET "/api/assets/<id>/facts?scene=<sceneId>" through the standard road; any status but 200 is
// invalidResponse.
QCoro::Task<CellFacts> fetchCellFacts(APIService& api, QString assetId, QString sceneId);

// POST "/api/scenes/<id>/cells/<cellId>/open": a notice that the user opened the cell. Never fails
// towards the caller: whatever happens is dropped.
QCoro::Task<void> openCell(APIService& api, QString sceneId, QString cellId);

// GET "/api/address?ref=<reference>" (sent also for an empty reference); any status but 200 is
// invalidResponse.
QCoro::Task<OpenedAddress> resolveAddress(APIService& api, QString reference);

} // namespace tarvik::api
