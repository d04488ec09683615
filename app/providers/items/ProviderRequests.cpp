/*
 * Turns browse questions and item changes into requests to the provider endpoints and reads the
 * answers back as typed records. A browse goes from BrowseQuery through browsePath to a GET, and a
 * change goes from its request struct through deleteBody or createBody to the POST in
 * sendProviderCRUD. The two fetch functions share the path and the decoder but report failure
 * differently: one throws, the other returns nothing. No state is kept between calls, yet the
 * APIService is held by reference and has to outlive the returned task.
 */
#include "providers/items/ProviderRequests.h"

#include "api/content/ContentRequest.h"
#include "model/coding/CodingJSON.h"

#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

using api::APIError;

// An absent parent list stays absent, while a list of "a" and "b" becomes the one value "a,b".
QString browsePath(const BrowseQuery& query) {
    std::optional<QString> parentIds;
    if (query.parentIds) {
        QStringList ids;
        for (const auto& id : *query.parentIds)
            ids << id;
        parentIds = ids.join(u',');
    }
    return api::content::withQuery(u"/api/providers/"_s + api::content::segment(query.providerId) +
                                       u"/browse"_s,
                                   {{"orgId", query.worldId},
                                    {"type", query.typeId},
                                    {"sceneId", query.sceneId},
                                    {"accountId", query.accountId},
                                    {"parentId", query.parentId},
                                    {"parentIds", parentIds}});
}

QCoro::Task<api::BrowseResponse> fetchBrowse(api::APIService& api, BrowseQuery query,
                                             api::APIService::Cancel cancel) {
    const QUrl url = api.serverURL(browsePath(query));
    const api::HTTPReply reply = co_await api.perform(api.makeRequest(url), std::move(cancel));
    if (reply.status == 200)
        co_return model::sharedJSONDecoder().decode<api::BrowseResponse>(reply.body);
    // An error status may carry a body of another shape, so the tolerant decode is used: a
    // decoding failure here must not replace the refusal.
    const auto answer = api::content::tryDecode<api::BrowseResponse>(model::sharedJSONDecoder(), reply.body);
    if (answer && answer->error)
        throw APIError::serverError(*answer->error);
    throw APIError::invalidResponse();
}

// The try block covers building the URL as well as the transfer, so a std::exception from either
// ends as nothing.
QCoro::Task<std::optional<api::BrowseResponse>> tryFetchBrowse(api::APIService& api, BrowseQuery query) {
    try {
        const QUrl url = api.serverURL(browsePath(query));
        const api::HTTPReply reply = co_await api.perform(api.makeRequest(url));
        if (reply.status != 200)
            co_return std::nullopt;
        co_return api::content::tryDecode<api::BrowseResponse>(model::sharedJSONDecoder(), reply.body);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<api::ProviderCRUDResponse> sendProviderCRUD(api::APIService& api, QString providerId,
                                                        QByteArray body) {
    const QString path = u"/api/providers/"_s + api::content::segment(providerId) + u"/crud"_s;
    const api::HTTPReply reply = co_await api.perform(api::content::jsonRequest(api, "POST", path, body));
    // Decoded before the status is looked at, because the body matters both ways: it can turn a
    // 200 into a failure, and it can supply the message of a refusal. A 200 whose body does not
    // decode still succeeds, with a default response.
    const auto answer =
        api::content::tryDecode<api::ProviderCRUDResponse>(model::sharedJSONDecoder(), reply.body);
    // A 200 that says it failed is a failure too: the change was not made.
    if (reply.status == 200 && !(answer && answer->success == false))
        co_return answer.value_or(api::ProviderCRUDResponse{});
    if (answer && answer->error)
        throw APIError::serverError(*answer->error);
    // The typed answer gave no message, so the raw body is tried once more before falling back to
    // the bare status, as in "Provider CRUD failed (status 502)".
    if (const auto text = api::content::textMapError(reply.body))
        throw APIError::serverError(*text);
    throw APIError::serverError(u"Provider CRUD failed (status "_s + QString::number(reply.status) + u')');
}

namespace {

// toStdString yields UTF-8, the encoding Boost.JSON works in, so text outside ASCII survives.
boost::json::string jsonText(const QString& text) {
    return boost::json::string(text.toStdString());
}

} // namespace

QByteArray deleteBody(const CRUDDelete& request) {
    boost::json::object body{{"orgId", jsonText(request.worldId)},
                             {"type", jsonText(request.typeId)},
                             {"operation", "delete"},
                             {"itemId", jsonText(request.itemId)}};
    // An unset id leaves its key out of the object altogether instead of sending null.
    if (request.accountId)
        body["accountId"] = jsonText(*request.accountId);
    if (request.parentId)
        body["parentId"] = jsonText(*request.parentId);
    return api::content::jsonBytes(body);
}

QByteArray createBody(const CRUDCreate& request) {
    boost::json::object fields;
    for (const auto& [id, value] : request.fields)
        fields[id.toStdString()] = jsonText(value);
    // The field values sit in their own nested object, so a field id such as "type" cannot collide
    // with the request's own keys.
    boost::json::object body{{"orgId", jsonText(request.worldId)},
                             {"sceneId", jsonText(request.sceneId)},
                             {"type", jsonText(request.typeId)},
                             {"operation", "create"},
                             {"fields", std::move(fields)}};
    if (request.accountId)
        body["accountId"] = jsonText(*request.accountId);
    if (request.parentId)
        body["parentId"] = jsonText(*request.parentId);
    return api::content::jsonBytes(body);
}

} // namespace tarvik::providers
