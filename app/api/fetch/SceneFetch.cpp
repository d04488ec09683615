#include "SceneFetch.h"

#include "ServerConversion.h"

#include "api/URLSafety.h"
#include "model/async/Alongside.h"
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

namespace {

// The digest of a body takes about half as long as its decode: from this size on, where a thread's
// hand-off costs next to nothing beside it, it is made on another thread while the body decodes.
constexpr qsizetype kDigestAlongsideFrom = 256 * 1024;

QByteArray digestOf(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1);
}

} // namespace

AppliedFetch decodeFetchedBody(const QByteArray& body, const QString& sceneId) {
    std::optional<model::Alongside<QByteArray>> alongside;
    if (body.size() >= kDigestAlongsideFrom)
        alongside.emplace([&body] { return digestOf(body); });
    AppliedFetch applied = AppliedFetch::decode(body, sceneId);
    applied.bodyDigest = alongside ? alongside->take() : digestOf(body);
    return applied;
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
    auto decode = [body = reply.body, sceneId] { return decodeFetchedBody(body, sceneId); };
    AppliedFetch applied = co_await model::onWorker(nullptr, std::move(decode));
    co_return SceneFetchResponse::payload(std::move(applied), std::move(replyETag));
}

} // namespace tarvik::api
