/*
 * Creates, changes, deletes and runs actions on the cells of a scene. Each call builds its JSON
 * body key by key, sends it once and checks the reply against its one success status. Create and
 * update share cellOf, which turns the reply into a model cell by way of the wire type
 * ServerAsset; an action returns just a job id, and a delete returns nothing. Values that cannot
 * be encoded and ids that cannot be a segment fail while the request is being built, so the server
 * sees nothing.
 */
#include "SceneAssetCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/ServerAsset.h"
#include "model/coding/WireHelpers.h"

namespace tarvik::api {

using namespace content;

namespace {

// The address of the whole collection. Update and delete append "/" and their own encoded asset
// id.
QString cellsPath(const QString& sceneId) {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/assets");
}

// The map as plain JSON values; a value the encoder refuses (a non-finite number) fails unsent.
boost::json::value plainValues(const model::AnyCodableMap& map) {
    return model::plainJSONEncoder().encodeValue(map);
}

// The cell of a success answer, or serverError with the "error" text or "<failure> (status N)".
model::Asset cellOf(const HTTPReply& reply, int success, const QString& failure) {
    // The success status is exact: an update answered with 201 fails, as "Failed to update asset
    // (status 201)" when the body has no error text. failWithServerText leaves by throwing, so the
    // decode below sees success bodies only.
    if (reply.status != success)
        failWithServerText(reply, statusText(failure, reply.status));
    return assetFromServer(model::sharedJSONDecoder().decode<ServerAsset>(reply.body));
}

// The answer of an action: the job it started.
struct ActionAnswer {
    QString jobId;
    // The key is required and has to hold text; otherwise the decode fails, which tryDecode in
    // runAssetAction turns into an empty optional.
    static ActionAnswer decode(const model::KeyedReader& r) { return {r.decode<QString>("job_id")}; }
};

} // namespace

QCoro::Task<model::Asset> createAsset(APIService& api, QString sceneId, QString name, QString type,
                                      QString externalId, std::optional<QString> accountId,
                                      std::optional<model::AnyCodableMap> metadata,
                                      std::optional<boost::json::object> viewConfig) {
    // The description is sent as empty text in every create. The optional keys are added below
    // only when given, so an absent value differs from an empty one. Note the spelling:
    // "view_config" has an underscore where "externalId" and "accountId" have none.
    boost::json::object body{{"name", name.toStdString()},
                             {"description", ""},
                             {"type", type.toStdString()},
                             {"externalId", externalId.toStdString()}};
    if (accountId)
        body["accountId"] = accountId->toStdString();
    if (metadata)
        body["metadata"] = plainValues(*metadata);
    if (viewConfig)
        body["view_config"] = *viewConfig;
    const QString url = cellsPath(sceneId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    co_return cellOf(reply, 201, QStringLiteral("Failed to create asset"));
}

QCoro::Task<model::Asset> updateAsset(APIService& api, QString sceneId, QString assetId,
                                      model::AnyCodableMap fields, std::optional<QString> name,
                                      std::optional<bool> commit) {
    // "fields" is present in every update, so a plain rename passes an empty map next to the name.
    boost::json::object body{{"fields", plainValues(fields)}};
    if (name)
        body["name"] = name->toStdString();
    // A given false is sent as false, which is not the same as leaving the key out.
    if (commit)
        body["commit"] = *commit;
    const QString url = cellsPath(sceneId) + u'/' + segment(assetId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("PATCH"), url, jsonBytes(body)));
    co_return cellOf(reply, 200, QStringLiteral("Failed to update asset"));
}

QCoro::Task<void> deleteAsset(APIService& api, QString sceneId, QString assetId) {
    const QString url = cellsPath(sceneId) + u'/' + segment(assetId);
    // performOK does the status check and its reply is dropped, so a refused delete carries no
    // server text, unlike the other calls here.
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("DELETE"), url));
}

QCoro::Task<QString> runAssetAction(APIService& api, QString assetId, QString actionId,
                                    std::optional<QString> itemExternalId, std::optional<QString> sceneId,
                                    std::optional<QString> promptValue) {
    boost::json::object body;
    if (itemExternalId)
        body["item_external_id"] = itemExternalId->toStdString();
    if (sceneId)
        body["scene_id"] = sceneId->toStdString();
    if (promptValue)
        body["prompt_value"] = promptValue->toStdString();
    const QString url =
        QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/actions/") + segment(actionId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    // Starting an action has to answer 201; a 200 is a failure here.
    if (reply.status != 201)
        failWithServerText(reply, statusText(QStringLiteral("Failed to execute action"), reply.status));
    // tryDecode hides the decoding error, so a malformed 201 reaches the caller as a serverError
    // with fixed text, the same kind as a refused action.
    const auto answer = tryDecode<ActionAnswer>(model::plainJSONDecoder(), reply.body);
    if (!answer)
        throw APIError::serverError(QStringLiteral("Invalid response from action endpoint"));
    co_return answer->jobId;
}

} // namespace tarvik::api
