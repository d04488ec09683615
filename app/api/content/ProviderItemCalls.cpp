/*
 * Lists, creates and edits the items of a provider and builds the provider's sign-in address.
 * Create and edit differ in their operation word and item id, so both run through sendCrud, which
 * owns the body layout and the reading of the answer. The network calls report failure by
 * throwing, while the sign-in address, built without any request, reports it as an empty optional.
 */
#include "ProviderItemCalls.h"

#include "ContentRequest.h"

#include "model/coding/CodingJSON.h"

#include <boost/json.hpp>

namespace tarvik::api {

using namespace content;

namespace {

// Only the id is encoded. The leaf is appended as it stands, so it has to be valid path text
// already, as "crud" and "browse" are.
QString providerPath(const QString& providerId, const char* leaf) {
    return QStringLiteral("/api/providers/") + segment(providerId) + QLatin1Char('/') + QLatin1String(leaf);
}

// Everything but api is taken by value, so the coroutine frame keeps the arguments alive across
// the co_await; api is a reference and has to outlive the call.
QCoro::Task<void> sendCrud(APIService& api, QString providerId, QString assetType, QString operation,
                           ProviderItemPlace place, std::optional<QString> itemId, boost::json::object fields,
                           std::optional<QString> name) {
    boost::json::object body{{"orgId", place.worldId.toStdString()},
                             {"type", assetType.toStdString()},
                             {"operation", operation.toStdString()}};
    if (place.sceneId)
        body["sceneId"] = place.sceneId->toStdString();
    if (itemId)
        body["itemId"] = itemId->toStdString();
    if (place.accountId)
        body["accountId"] = place.accountId->toStdString();
    if (place.parentId)
        body["parentId"] = place.parentId->toStdString();
    // The form's values stay nested under their own key, so a field that happens to be called
    // "type" or "orgId" cannot overwrite the entries set above.
    body["fields"] = std::move(fields);
    if (name)
        body["name"] = name->toStdString();
    const HTTPReply reply = co_await api.perform(
        jsonRequest(api, QByteArrayLiteral("POST"), providerPath(providerId, "crud"), jsonBytes(body)));
    // Decoded before the status is looked at, because success and failure both need the answer.
    // tryDecode gives nothing instead of throwing, so a 200 whose body does not decode still
    // counts as success, while a 200 with "success": false goes on to the throws below.
    const auto answer = tryDecode<ProviderCRUDResponse>(model::sharedJSONDecoder(), reply.body);
    // A 200 that says it did not succeed is a failure like any refusal, so the form shows its reason
    // instead of closing as if the item were saved.
    if (reply.status == 200 && !(answer && answer->success == false))
        co_return;
    if (answer && answer->error)
        throw APIError::serverError(*answer->error);
    // Reached when the body did not decode as a CRUD answer or carried no "error" there; the text
    // is then looked for in the raw body.
    if (const auto message = textMapError(reply.body))
        throw APIError::serverError(*message);
    // The last resort names the status as received: 502 gives "Provider CRUD failed (status 502)",
    // and a 200 that reports no success and no reason ends with "(status 200)".
    throw APIError::serverError(statusText(QStringLiteral("Provider CRUD failed"), reply.status));
}

} // namespace

QCoro::Task<BrowseResponse> browseProviderType(APIService& api, QString providerId, QString worldId,
                                               QString assetType, std::optional<QString> accountId,
                                               std::optional<QString> parentId, APIService::Cancel cancel) {
    const QString url = withQuery(
        providerPath(providerId, "browse"),
        {{"orgId", worldId}, {"type", assetType}, {"accountId", accountId}, {"parentId", parentId}});
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(url)), std::move(cancel));
    if (reply.status != 200) {
        // tryDecode keeps an unreadable refusal from surfacing as a decoding failure; it falls
        // through to invalidResponse instead.
        const auto answer = tryDecode<BrowseResponse>(model::sharedJSONDecoder(), reply.body);
        if (answer && answer->error)
            throw APIError::serverError(*answer->error);
        throw APIError::invalidResponse();
    }
    // An "error" inside a 200 listing is not thrown here but stays in the returned value for the
    // caller to look at.
    co_return model::sharedJSONDecoder().decode<BrowseResponse>(reply.body);
}

QCoro::Task<void> createProviderItem(APIService& api, QString providerId, QString assetType,
                                     ProviderItemPlace place, boost::json::object fields,
                                     std::optional<QString> name) {
    // No item id is passed, so the body has no "itemId" key.
    co_await sendCrud(api, std::move(providerId), std::move(assetType), QStringLiteral("create"),
                      std::move(place), std::nullopt, std::move(fields), std::move(name));
}

QCoro::Task<void> editProviderItem(APIService& api, QString providerId, QString assetType,
                                   ProviderItemPlace place, QString itemId, boost::json::object fields,
                                   std::optional<QString> name) {
    co_await sendCrud(api, std::move(providerId), std::move(assetType), QStringLiteral("edit"),
                      std::move(place), std::move(itemId), std::move(fields), std::move(name));
}

std::optional<QUrl> providerSignInURL(const APIService& api, const QString& providerKey,
                                      const QString& worldId, const QString& handoff,
                                      const std::optional<QString>& service,
                                      const std::optional<QString>& audience,
                                      const std::optional<QString>& access) {
    // segment and serverURL report a bad key or a missing server by throwing; the catch turns that
    // into the empty result, so callers have one failure case to handle.
    try {
        const QString path =
            withQuery(QStringLiteral("/auth/") + segment(providerKey), {{"orgId", worldId},
                                                                        {"handoff", handoff},
                                                                        {"service", service},
                                                                        {"audience", audience},
                                                                        {"access", access}});
        const QUrl url = api.serverURL(path);
        // A valid QUrl can have any scheme, so the two web schemes are checked by name before the
        // address is given out. QUrl stores the scheme in lower case, which makes the plain
        // comparison enough.
        if (!url.isValid() ||
            (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return std::nullopt;
        return url;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarvik::api
