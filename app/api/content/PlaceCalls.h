#pragma once

#include "api/APIService.h"
#include "model/workspace/LocationAttachment.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The place look-ups of the location picker. Both requests carry the bearer token only (no client,
// time-zone or content-type header) and run through perform, so an expired token is renewed once.
// Status 200 only; any other status is invalidResponse and its body is not read.
namespace tarvik::api {

// GET "/api/location/search?query=<query>": the hits in server order, duplicates kept. An empty
// query is sent as "query=".
QCoro::Task<std::vector<model::PlaceSearchResult>> searchPlaces(APIService& api, QString query,
                                                                APIService::Cancel cancel = std::nullopt);

// GET "/api/location/place/<place id>". A website text that is no web address gives none.
QCoro::Task<model::PlaceDetails> fetchPlaceDetails(APIService& api, QString placeId,
                                                   APIService::Cancel cancel = std::nullopt);

} // namespace tarvik::api
