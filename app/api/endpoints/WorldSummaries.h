#pragma once

#include "api/APIService.h"
#include "api/fetch/CarriedWorldValues.h"
#include "api/wire/ArrivalRecords.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The calls of one signed-in account, whichever account is active: each takes the account's server
// address and token and goes through APIService::sendWithCredentials (no log line, no renewal; a 401
// is unauthorized, any other status outside 2xx serverError "<method> <path> → <status>").

// A world with the user's role in it; no role when the row names none or a role text this client
// does not know.
struct WorldListing {
    model::TKScene world;
    std::optional<model::MemberRole> myRole;
    // The world's values that the row carried; the store keeps its own for the others.
    CarriedWorldValues carried;
};

// The row as a listing: the world converted from its summary, the row's role as `myRole`.
WorldListing worldListingFromRow(const WorldRow& row, model::TKDate now = model::TKDate::systemNow());

// GET "/api/orgs/summary?includeArchived=true", with "&refresh=1" unless `skipRefresh`: every world of
// the account, archived ones too, in the order sent. An undecodable body throws its DecodingError.
QCoro::Task<std::vector<WorldListing>> fetchOrgSummaries(APIService& api, QString serverBaseURL,
                                                         QString token, bool skipRefresh);

// GET "/api/me/arrivals": the arrivals in the order sent. A body without "arrivals" fails to decode.
QCoro::Task<std::vector<Arrival>> fetchArrivals(APIService& api, QString serverBaseURL, QString token);

// POST "/api/me/arrivals/<id>/seen" with "{}"; the answer's body is not read. The id goes as one path
// segment; an id that cannot be one throws invalidURL.
QCoro::Task<void> markArrivalSeen(APIService& api, QString id, QString serverBaseURL, QString token);

} // namespace tarvik::api
