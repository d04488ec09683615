/*
 * Turns a search text or a place id into model values. Both public calls build their address
 * first, hand it to the shared template lookUp, and then copy the decoded wire record into the
 * model type that callers see. An id that segment refuses therefore ends the call before a request
 * exists, and a refused status or an unreadable body leaves through lookUp before any copying
 * starts.
 */
#include "PlaceCalls.h"

#include "ContentRequest.h"

#include "api/wire/PlaceRecords.h"

namespace tarvik::api {

using namespace content;

namespace {

// Answer appears in no parameter, so it cannot be deduced and each caller names its wire record.
// The path must arrive already encoded, as it goes to serverURL unchanged.
template <class Answer>
QCoro::Task<Answer> lookUp(APIService& api, QString pathAndQuery, APIService::Cancel cancel) {
    const APIRequest request =
        APIService::makeServiceRequest(api.serverURL(pathAndQuery), api.environment().currentToken());
    const HTTPReply reply = co_await performOK(api, request, std::move(cancel));
    co_return model::sharedJSONDecoder().decode<Answer>(reply.body);
}

} // namespace

QCoro::Task<std::vector<model::PlaceSearchResult>> searchPlaces(APIService& api, QString query,
                                                                APIService::Cancel cancel) {
    const QString url = withQuery(QStringLiteral("/api/location/search"), {{"query", query}});
    const auto answer = co_await lookUp<PlaceSearchResponse>(api, url, std::move(cancel));
    std::vector<model::PlaceSearchResult> out;
    out.reserve(answer.results.size());
    // A hit without types becomes one with an empty list, so readers of the model need no separate
    // case for absent types.
    for (const auto& hit : answer.results)
        out.push_back({hit.placeId, hit.name, hit.address, hit.types.value_or(std::vector<QString>{})});
    co_return out;
}

QCoro::Task<model::PlaceDetails> fetchPlaceDetails(APIService& api, QString placeId,
                                                   APIService::Cancel cancel) {
    const QString url = QStringLiteral("/api/location/place/") + segment(placeId);
    const auto answer = co_await lookUp<PlaceDetailsResponse>(api, url, std::move(cancel));
    model::PlaceDetails details;
    details.placeId = answer.placeId;
    details.name = answer.name;
    details.address = answer.address;
    details.latitude = answer.latitude;
    details.longitude = answer.longitude;
    details.phoneNumber = answer.phoneNumber;
    details.website = model::PlaceDetails::websiteFromText(answer.website);
    details.types = answer.types.value_or(std::vector<QString>{});
    co_return details;
}

} // namespace tarvik::api
