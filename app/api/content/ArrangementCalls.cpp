/*
 * Sends the calls that place cells, jobs and scenes. Most of them build a path from encoded ids,
 * write a body and pass both to send, which turns a status other than 200 into a serverError with
 * the call's own text. What happens to a 200 answer varies: some calls ignore it, setAssetLayer,
 * createLayer and transferAsset tolerate one they cannot read, and fetchFieldOptions and copyScene
 * let the decoding error through. Nothing is kept between calls.
 */
#include "ArrangementCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/SceneRecords.h"
#include "model/coding/WireHelpers.h"

namespace tarvik::api {

using namespace content;

namespace {

// Both ids are encoded separately, so a "/" inside an id cannot add a step to the path. Callers
// append a fixed suffix such as "/layer" to the result.
QString cellPath(const QString& sceneId, const QString& assetId) {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/assets/") + segment(assetId);
}

// Sends and returns the answer of a 200; any other status is serverError "<failure> (status N)".
QCoro::Task<HTTPReply> send(APIService& api, QByteArray method, QString path, QByteArray body,
                            QString failure) {
    // Only the status decides here; the answer's own error text is not read, so the thrown message
    // is the caller's text plus the number, as in "Failed to move job (status 409)".
    HTTPReply reply = co_await api.perform(jsonRequest(api, method, path, body));
    if (reply.status != 200)
        throw APIError::serverError(statusText(failure, reply.status));
    co_return reply;
}

// The key is written in both cases: no layer is sent as an explicit null and not by leaving
// "layer" out. An empty text is sent as "", which is different from null.
boost::json::object layerBody(const std::optional<QString>& layer) {
    boost::json::object body;
    if (layer)
        body["layer"] = layer->toStdString();
    else
        body["layer"] = nullptr;
    return body;
}

// {"view_config": ...} as the view configuration writes itself.
struct ViewConfigBody {
    model::AssetViewConfig viewConfig;
    void encode(model::KeyedWriter& w) const { w.encode("view_config", viewConfig); }
};

} // namespace

QCoro::Task<void> updateViewConfig(APIService& api, QString sceneId, QString assetId,
                                   model::AssetViewConfig viewConfig) {
    co_await send(api, QByteArrayLiteral("PUT"), cellPath(sceneId, assetId),
                  endpoint::body(ViewConfigBody{std::move(viewConfig)}),
                  QStringLiteral("Failed to update view config"));
}

QCoro::Task<void> reorderAssets(APIService& api, QString sceneId,
                                std::vector<std::pair<QString, model::AssetViewConfig>> updates) {
    ReorderBody body;
    body.updates.reserve(updates.size());
    // The binding is a non-const reference so that the moves really take the strings and
    // configurations out of `updates`; with const they would silently copy. The coroutine owns
    // that vector, so emptying its items does not touch the caller's. The given order is the order
    // sent.
    for (auto& [assetId, viewConfig] : updates)
        body.updates.push_back({std::move(assetId), std::move(viewConfig)});
    co_await send(api, QByteArrayLiteral("PUT"),
                  QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/assets/reorder"),
                  endpoint::body(body), QStringLiteral("Failed to batch update view configs"));
}

QCoro::Task<std::optional<model::SceneLayerInfo>> createLayer(APIService& api, QString sceneId,
                                                              QString name) {
    const QString url = QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/layers");
    const boost::json::object body{{"name", name.toStdString()}};
    // This does not go through send, which would reject a 201 and would not report the server's
    // text.
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    // A created layer may come back as 201 too: counting it a failure makes people create it twice.
    if (reply.status != 200 && reply.status != 201)
        failWithServerText(reply, statusText(QStringLiteral("Couldn't create that layer"), reply.status));
    const auto answer = tryDecode<LayersBody>(model::sharedJSONDecoder(), reply.body);
    // The layer was accepted by this point, so an unreadable or empty answer gives nothing instead
    // of an error. A caller must not take that as a refusal and create the layer again.
    if (!answer || !answer->layers || answer->layers->empty())
        co_return std::nullopt;
    // The last entry is taken as the new layer: for an answer listing A, B, C the result is C.
    // This relies on the server listing the newest one last.
    co_return answer->layers->back();
}

QCoro::Task<LayerResponse> setAssetLayer(APIService& api, QString sceneId, QString assetId,
                                         std::optional<QString> layer) {
    const HTTPReply reply =
        co_await send(api, QByteArrayLiteral("POST"), cellPath(sceneId, assetId) + QStringLiteral("/layer"),
                      jsonBytes(layerBody(layer)), QStringLiteral("Failed to update asset layer"));
    // The server has already answered 200, so a body that does not decode yields a default
    // LayerResponse and not a failure.
    co_return tryDecode<LayerResponse>(model::sharedJSONDecoder(), reply.body).value_or(LayerResponse{});
}

QCoro::Task<void> setJobLayer(APIService& api, QString jobId, std::optional<QString> layer) {
    co_await send(api, QByteArrayLiteral("POST"),
                  QStringLiteral("/api/jobs/") + segment(jobId) + QStringLiteral("/layer"),
                  jsonBytes(layerBody(layer)), QStringLiteral("Failed to move job"));
}

QCoro::Task<std::map<QString, std::vector<model::SelectOption>>>
fetchFieldOptions(APIService& api, QString sceneId, QString assetId) {
    const QString url = cellPath(sceneId, assetId) + QStringLiteral("/field-options");
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("GET"), url));
    if (reply.status != 200)
        throw APIError::serverError(
            statusText(QStringLiteral("Failed to load this cell's settings"), reply.status));
    // The map's keys tell the fields apart, so they have to come through exactly as sent, which is
    // why the plain decoder is used and not the shared one. A body that does not decode throws
    // here.
    co_return model::plainJSONDecoder().decode<FieldOptionsBody>(reply.body).options;
}

QCoro::Task<void> moveAssetOwner(APIService& api, QString sceneId, QString assetId, QString ownerSceneId) {
    const boost::json::object body{{"scene_owner_id", ownerSceneId.toStdString()}};
    co_await send(api, QByteArrayLiteral("POST"), cellPath(sceneId, assetId) + QStringLiteral("/move-owner"),
                  jsonBytes(body), QStringLiteral("Failed to move asset ownership"));
}

QCoro::Task<QString> transferAsset(APIService& api, QString sceneId, QString assetId, QString targetSceneId,
                                   AssetTransferMode mode) {
    // The last value asks the server to carry the view configuration along, for moves and copies
    // alike.
    const TransferBody body{targetSceneId, mode, true};
    // The mode's own text completes the message, so a new AssetTransferMode value would appear in
    // it as it is written on the wire.
    const HTTPReply reply =
        co_await send(api, QByteArrayLiteral("POST"),
                      cellPath(sceneId, assetId) + QStringLiteral("/transfer"), endpoint::body(body),
                      QStringLiteral("Failed to ") + model::enumQText(mode) + QStringLiteral(" asset"));
    const auto outcome = tryDecode<TransferOutcome>(model::plainJSONDecoder(), reply.body);
    co_return outcome ? outcome->assetId : assetId;
}

QCoro::Task<model::TKScene> copyScene(APIService& api, QString sceneId, QString targetWorldId,
                                      std::optional<QString> name) {
    const CopySceneBody body{targetWorldId, name};
    const HTTPReply reply =
        co_await send(api, QByteArrayLiteral("POST"),
                      QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/copy"),
                      endpoint::body(body), QStringLiteral("Failed to copy scene"));
    // Unlike in transferAsset, there is no fallback, since the caller needs the whole scene. A
    // decoding error here therefore comes after a 200 and does not mean that the copy was refused.
    co_return sceneFromServer(model::sharedJSONDecoder().decode<ServerScene>(reply.body));
}

} // namespace tarvik::api
