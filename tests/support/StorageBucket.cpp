#include "StorageBucket.h"

#include "FakeServer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace tarvik::testing {

StorageBucket::StorageBucket(QString prefix)
    : m_prefix(std::move(prefix))
    , m_secret(QByteArray::number(QRandomGenerator::global()->generate64(), 16)) {}

void StorageBucket::install(FakeServer& server) {
    m_server = &server;
    server.route("PUT", m_prefix + QStringLiteral("/*key"),
                 [this](const Request& r) { return handlePut(r); });
}

QByteArray StorageBucket::signature(const QString& key) const {
    return QCryptographicHash::hash(m_secret + key.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QUrl StorageBucket::presignedUrl(const QString& key) const {
    QUrl url = m_server->baseUrl();
    QString path = m_prefix;
    for (const QString& segment : key.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    url.setPath(path, QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("X-Tarvik-Signature"), QString::fromLatin1(signature(key)));
    url.setQuery(query);
    return url;
}

QList<StorageBucket::Upload> StorageBucket::uploads() const {
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

std::optional<StorageBucket::Upload> StorageBucket::upload(const QString& key) const {
    std::lock_guard lock(m_mutex);
    for (auto it = m_uploads.crbegin(); it != m_uploads.crend(); ++it) {
        if (it->key == key) {
            return *it;
        }
    }
    return std::nullopt;
}

bool StorageBucket::waitForUploads(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return uploads().size() >= count; }, timeout);
}

void StorageBucket::failNext(Response response) {
    std::lock_guard lock(m_mutex);
    m_nextFailure = std::move(response);
}

Response StorageBucket::handlePut(const Request& request) {
    const QString key = request.param(QStringLiteral("key"));
    std::lock_guard lock(m_mutex);
    if (m_nextFailure) {
        Response failure = std::move(*m_nextFailure);
        m_nextFailure.reset();
        return failure;
    }
    if (request.queryValue(QStringLiteral("X-Tarvik-Signature")).value_or(QString()).toLatin1() !=
        signature(key)) {
        return Response::bytes(403, "<Error><Code>SignatureDoesNotMatch</Code></Error>", "application/xml");
    }
    Upload upload;
    upload.key = key;
    upload.contentType = request.header("Content-Type").value_or(QByteArray());
    upload.body = request.body;
    upload.etag = "\"" + QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex() + "\"";
    upload.request = request;
    m_uploads.append(upload);
    Response ok = Response::empty(200);
    ok.withHeader("ETag", upload.etag);
    return ok;
}

} // namespace tarvik::testing
