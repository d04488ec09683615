#include "SceneFetch.h"

#include "ServerConversion.h"

#include "api/URLSafety.h"
#include "model/async/Worker.h"

#include <QCryptographicHash>
#include <QUrl>

namespace tarvik::api {

namespace {

QString queryValue(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

APIRequest sceneFetchRequest(const APIService& api, const QString& sceneId,
                             const std::optional<QString>& since, const std::optional<QString>& etag) {
    // An id that cannot stand as one path segment ("", ".", "..") never reaches the server.
    const auto segment = idPathSegment(sceneId);
    if (!segment)
        throw APIError::invalidURL();
    QString path = QStringLiteral("/api/scenes/") + *segment + QStringLiteral("/fetch");
    if (since && !since->isEmpty())
        path += QStringLiteral("?since=") + queryValue(*since);
    APIRequest request = api.makeRequest(api.serverURL(path));
    request.kind = ReplyKind::scene;
    // The client keeps no local HTTP cache, so a conditional request always reaches the server.
    if (etag && !etag->isEmpty())
        request.setHeader(QByteArrayLiteral("If-None-Match"), etag->toUtf8());
    return request;
}

QCoro::Task<SceneFetchResponse> fetchScene(APIService& api, QString sceneId, std::optional<QString> since,
                                           std::optional<QString> etag, APIService::Cancel cancel) {
    APIRequest request = sceneFetchRequest(api, sceneId, since, etag);
    const HTTPReply reply = co_await api.perform(std::move(request), cancel);
    if (reply.status == 304)
        co_return SceneFetchResponse::notModified();
    if (reply.status != 200)
        throw APIError::invalidResponse();
    std::optional<QString> replyETag;
    if (const auto header = reply.header(QByteArrayLiteral("ETag")))
        replyETag = QString::fromUtf8(*header);
    // A large scene takes tens of milliseconds to decode and convert: never on the calling thread.
    // (The closure is named: GCC 12 destroys one built inside a co_await expression twice.)
    auto decode = [body = reply.body, sceneId] {
        AppliedFetch applied = AppliedFetch::decode(body, sceneId);
        applied.bodyDigest = QCryptographicHash::hash(body, QCryptographicHash::Sha1);
        return applied;
    };
    AppliedFetch applied = co_await model::onWorker(nullptr, std::move(decode));
    co_return SceneFetchResponse::payload(std::move(applied), std::move(replyETag));
}

} // namespace tarvik::api
