#pragma once

#include "AppliedFetch.h"

#include "api/APIService.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::api {

// The answer of a scene fetch: the converted payload with the answer's ETag, or "not modified" (the
// state named by the ETag that was sent is still current).
struct SceneFetchResponse {
    enum class Kind { payload, notModified };

    Kind kind = Kind::notModified;
    std::optional<AppliedFetch> applied; // set for `payload`
    std::optional<QString> etag;         // the "ETag" header of a `payload` answer, when it had one

    static SceneFetchResponse notModified() { return {}; }
    static SceneFetchResponse payload(AppliedFetch applied, std::optional<QString> etag) {
        return {Kind::payload, std::move(applied), std::move(etag)};
    }
    bool isNotModified() const { return kind == Kind::notModified; }
};

// The request of a scene fetch: GET "/api/scenes/<id>/fetch" (the id encoded as one path segment),
// "?since=<hash>" when `since` is not empty, "If-None-Match" when `etag` is not empty. Throws
// APIError::invalidURL when no address can be formed.
APIRequest sceneFetchRequest(const APIService& api, const QString& sceneId,
                             const std::optional<QString>& since, const std::optional<QString>& etag);

// A 200 answer's body decoded and converted (AppliedFetch::decode), with its digest
// (`AppliedFetch::bodyDigest`): the work of a fetch's worker. The digest of a large body is made on
// another thread of the global pool while the body decodes, when one is free. A body that does not
// decode throws the DecodingError unchanged.
AppliedFetch decodeFetchedBody(const QByteArray& body, const QString& sceneId);

// Loads the state of one scene through the standard road (logged, one renewal after a 401). 304
// gives notModified without reading the body; 200 decodes the body with the shared decoder and
// converts it; any other status throws APIError::invalidResponse. A body that does not decode throws
// the DecodingError unchanged. Keeps nothing between calls.
QCoro::Task<SceneFetchResponse> fetchScene(APIService& api, QString sceneId, std::optional<QString> since,
                                           std::optional<QString> etag,
                                           APIService::Cancel cancel = std::nullopt);

} // namespace tarvik::api
