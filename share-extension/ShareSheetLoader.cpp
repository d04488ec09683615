/*
 * Reads the server's lists, each with one awaited GET whose JSON body is decoded into record
 * types. loadOrgSummary() calls the transport itself and lets errors out; the other three build a
 * path, go through get() and hand its result to decodeOrNothing(), so a failed request and an
 * unfitting body look the same to the caller. No result is kept between calls.
 */
#include "ShareSheetLoader.h"

#include "ShareError.h"
#include "SharedDataService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"

#include <QUrl>

namespace tarvik::share {

namespace {

// Decodes a reply, giving nothing when it does not fit.
template <class T> std::optional<T> decodeOrNothing(const std::optional<QByteArray>& body) {
    if (!body)
        return std::nullopt;
    try {
        return model::plainJSONDecoder().decode<T>(*body);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

// Only references are kept: the transport and the store must outlive the loader and every task it
// has started.
ShareSheetLoader::ShareSheetLoader(api::APIService& transport, const SharedDataService& store)
    : m_transport(transport)
    , m_store(store) {}

QCoro::Task<std::vector<OrgResponse>> ShareSheetLoader::loadOrgSummary(QString token) {
    const auto url = api::webURL(m_store.serverURL() + QStringLiteral("/api/orgs/summary"));
    if (!url)
        throw ShareError::requestFailed(QStringLiteral("invalid server address"));
    const std::optional<api::HTTPReply> reply =
        co_await m_transport.sendHTTP(api::APIService::makeServiceRequest(*url, token));
    if (!reply || reply->status != 200)
        throw ShareError::notAuthenticated();
    // Nothing is caught here: a 200 answer with an unfitting body throws the decoder's error to
    // the caller.
    co_return model::plainJSONDecoder().decode<std::vector<OrgResponse>>(reply->body);
}

QCoro::Task<std::optional<std::vector<SceneResponse>>> ShareSheetLoader::loadChildren(QString orgId,
                                                                                      QString token) {
    // An id that gives no path segment ends the call before any request is sent.
    const auto segment = api::idPathSegment(orgId);
    if (!segment)
        co_return std::nullopt;
    const std::optional<QByteArray> body =
        co_await get(QStringLiteral("/api/scenes/") + *segment + QStringLiteral("/children"), token);
    co_return decodeOrNothing<std::vector<SceneResponse>>(body);
}

QCoro::Task<std::optional<JobsResponse>> ShareSheetLoader::loadJobs(QString sceneId, QString token) {
    // The id encoded whole: "&", "=", "+" and "%" in it stay part of the value.
    const QString query = QStringLiteral("scene_id=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(sceneId)) + QStringLiteral("&limit=10");
    // For the id "a&b=c" the query is "scene_id=a%26b%3Dc&limit=10".
    const std::optional<QByteArray> body = co_await get(QStringLiteral("/api/jobs?") + query, token);
    co_return decodeOrNothing<JobsResponse>(body);
}

QCoro::Task<std::optional<ShareAgentsResponse>> ShareSheetLoader::loadAgents(QString sceneId, QString token) {
    const auto segment = api::idPathSegment(sceneId);
    if (!segment)
        co_return std::nullopt;
    const std::optional<QByteArray> body =
        co_await get(QStringLiteral("/api/scenes/") + *segment + QStringLiteral("/agents"), token);
    co_return decodeOrNothing<ShareAgentsResponse>(body);
}

QCoro::Task<std::optional<QByteArray>> ShareSheetLoader::get(QString pathAndQuery, QString token) {
    const auto url = api::webURL(m_store.serverURL() + pathAndQuery);
    if (!url)
        co_return std::nullopt;
    try {
        // The await has to stay inside the try: a transport error is thrown when the task is
        // awaited, and the loaders above rely on get() to absorb it.
        const std::optional<api::HTTPReply> reply =
            co_await m_transport.sendHTTP(api::APIService::makeServiceRequest(*url, token));
        if (!reply || reply->status != 200)
            co_return std::nullopt;
        co_return reply->body;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace tarvik::share
