/*
 * Fetches a cell's facts, resolves an address and reports an opened cell; the first two insist on
 * status 200 and decode the body, while the report reads neither status nor body.
 */
#include "CellFacts.h"

#include "EndpointSupport.h"

namespace tarvik::api {

using namespace endpoint;

QCoro::Task<CellFacts> fetchCellFacts(APIService& api, QString assetId, QString sceneId) {
    const QString path = QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/facts") +
                         query({{"scene", sceneId}});
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(path)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<CellFacts>(reply.body);
}

QCoro::Task<void> openCell(APIService& api, QString sceneId, QString cellId) {
    try {
        // The path is built inside the try, so an id that segment refuses is dropped just like a
        // failed transfer.
        const QString path = QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/cells/") +
                             segment(cellId) + QStringLiteral("/open");
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), path));
    } catch (const std::exception&) {
        // A notice: its outcome reaches no one.
    }
}

QCoro::Task<OpenedAddress> resolveAddress(APIService& api, QString reference) {
    // query encodes the reference, so "a&b" goes out as "ref=a%26b" and stays one value.
    const QString path = QStringLiteral("/api/address") + query({{"ref", reference}});
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(path)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<OpenedAddress>(reply.body);
}

} // namespace tarvik::api
