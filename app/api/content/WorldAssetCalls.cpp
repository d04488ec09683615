/*
 * Reads, creates, changes and deletes the assets of one world over HTTP. Each call puts its ids
 * into the path through segment, sends the request with co_await and accepts a single status code.
 * Other statuses end in refuse, except for deletion, which leaves the check to performOK. Strings
 * and JSON objects are taken by value, so they live in the coroutine frame while a reply is
 * awaited; `api` is a reference and must outlive the task.
 */
#include "WorldAssetCalls.h"

#include "ContentRequest.h"

namespace tarvik::api {

using namespace content;

namespace {

QString worldAssetsPath(const QString& worldId) {
    return QStringLiteral("/api/orgs/") + segment(worldId) + QStringLiteral("/assets");
}

// The refusal of a call: the answer's "error" text, else `fallback`.
[[noreturn]] void refuse(const HTTPReply& reply, const std::optional<QString>& fallback) {
    // The server's own words win over the fallback: {"error": "Name taken"} throws serverError
    // "Name taken" even when a fallback was passed.
    if (const auto message = textMapError(reply.body))
        throw APIError::serverError(*message);
    if (fallback)
        throw APIError::serverError(*fallback);
    throw APIError::invalidResponse();
}

} // namespace

QCoro::Task<std::vector<ServerAsset>> fetchOrgAssets(APIService& api, QString worldId,
                                                     std::optional<QString> assetType,
                                                     APIService::Cancel cancel) {
    // An absent type is handed on as an empty optional, and the query then goes without that item.
    const QString url = withQuery(worldAssetsPath(worldId), {{"type", assetType}});
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(url)), std::move(cancel));
    if (reply.status != 200)
        refuse(reply, statusText(QStringLiteral("Failed to list org assets"), reply.status));
    co_return model::sharedJSONDecoder().decode<std::vector<ServerAsset>>(reply.body);
}

QCoro::Task<ServerAsset> createOrgAsset(APIService& api, QString worldId, QString providerId, QString apiKey,
                                        std::optional<QString> baseURL, std::optional<QString> connectionURL,
                                        std::optional<QString> name,
                                        std::optional<boost::json::object> fields,
                                        std::optional<QString> audience) {
    boost::json::object accountFields;
    // An empty key is left out, whereas the optional values below count as given even when they
    // hold an empty string.
    if (!apiKey.isEmpty())
        accountFields["api_key"] = apiKey.toStdString();
    if (baseURL)
        accountFields["base_url"] = baseURL->toStdString();
    if (connectionURL)
        accountFields["connection_url"] = connectionURL->toStdString();
    // Copied last, so an entry here wins over the arguments above: apiKey "a" together with a
    // field "api_key" of "b" sends "b".
    if (fields)
        for (const auto& entry : *fields)
            accountFields[entry.key()] = entry.value();
    // A providerId of "mail" gives the type "mail/account". It travels in the JSON body, not in
    // the path, so it does not go through segment.
    boost::json::object body{{"type", QString(providerId + QStringLiteral("/account")).toStdString()},
                             {"fields", std::move(accountFields)}};
    if (name)
        body["name"] = name->toStdString();
    if (audience)
        body["audience"] = audience->toStdString();
    const QString url = worldAssetsPath(worldId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    // Creation is confirmed by 201 alone, so a 200 is refused as well, whatever its body holds.
    if (reply.status != 201)
        refuse(reply, std::nullopt);
    co_return model::sharedJSONDecoder().decode<ServerAsset>(reply.body);
}

QCoro::Task<void> updateOrgAsset(APIService& api, QString worldId, QString assetId, QString audience) {
    const boost::json::object body{{"audience", audience.toStdString()}};
    const QString url = worldAssetsPath(worldId) + u'/' + segment(assetId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("PATCH"), url, jsonBytes(body)));
    if (reply.status != 200)
        refuse(reply, std::nullopt);
}

QCoro::Task<ServerAsset> updateOrgAssetFields(APIService& api, QString worldId, QString assetId,
                                              boost::json::object fields, std::optional<QString> name) {
    // "fields" is part of the body even when the object is empty, while "name" appears only when
    // given.
    boost::json::object body{{"fields", std::move(fields)}};
    if (name)
        body["name"] = name->toStdString();
    const QString url = worldAssetsPath(worldId) + u'/' + segment(assetId);
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("PATCH"), url, jsonBytes(body)));
    // Unlike the audience change this one has a fallback, so a 500 without a usable error text
    // throws "Failed to update asset (status 500)".
    if (reply.status != 200)
        refuse(reply, statusText(QStringLiteral("Failed to update asset"), reply.status));
    co_return model::sharedJSONDecoder().decode<ServerAsset>(reply.body);
}

QCoro::Task<void> deleteOrgAsset(APIService& api, QString worldId, QString assetId) {
    const QString url = worldAssetsPath(worldId) + u'/' + segment(assetId);
    // The status check happens in performOK, so this call does not pass through refuse and has no
    // fallback text of its own.
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("DELETE"), url));
}

} // namespace tarvik::api
