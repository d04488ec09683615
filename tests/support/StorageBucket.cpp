/*
 * Signs upload URLs and accepts the PUTs made to them, keeping stored bodies in memory for tests
 * to inspect. install() must come before presignedUrl(), which asks the server for its base
 * address. The URL and the route's check both derive the signature from the decoded key and a
 * random secret made per bucket, so they agree only when the key arrives unchanged. Requests run
 * put() on the shared State, whose mutex guards the uploads and the planned failure.
 */
#include "StorageBucket.h"

#include "FakeServer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace tarvik::testing {

struct StorageBucket::State {
    QString prefix;
    FakeServer* server = nullptr;
    QByteArray secret;
    mutable std::mutex mutex;
    QList<Upload> uploads;
    std::optional<Response> nextFailure;

    // Reads only the secret, which is set once in the constructor, so presignedUrl() can call this
    // without the lock.
    QByteArray signature(const QString& key) const {
        return QCryptographicHash::hash(QByteArray(secret + key.toUtf8()), QCryptographicHash::Sha256)
            .toHex();
    }
    Response put(const Request& request);
};

StorageBucket::StorageBucket(QString prefix)
    : d(std::make_shared<State>()) {
    d->prefix = std::move(prefix);
    d->secret = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

void StorageBucket::install(FakeServer& server) {
    d->server = &server;
    server.route("PUT", d->prefix + QStringLiteral("/*key"),
                 [state = d](const Request& r) { return state->put(r); });
}

QUrl StorageBucket::presignedUrl(const QString& key) const {
    QUrl url = d->server->baseUrl();
    QString path = d->prefix;
    // Segments are encoded one by one so that the slashes between them survive: key "a b/c" under
    // "/storage" gives "/storage/a%20b/c".
    for (const QString& segment : key.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    // The path is already percent-encoded; decoded mode would turn its "%" into "%25".
    url.setPath(path, QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("X-Tarvik-Signature"), QString::fromLatin1(d->signature(key)));
    url.setQuery(query);
    return url;
}

QList<StorageBucket::Upload> StorageBucket::uploads() const {
    std::lock_guard lock(d->mutex);
    return d->uploads;
}

std::optional<StorageBucket::Upload> StorageBucket::upload(const QString& key) const {
    std::lock_guard lock(d->mutex);
    for (auto it = d->uploads.crbegin(); it != d->uploads.crend(); ++it) {
        if (it->key == key) {
            return *it;
        }
    }
    return std::nullopt;
}

bool StorageBucket::waitForUploads(int count, std::chrono::milliseconds timeout) const {
    // uploads() locks afresh on each poll, so put() can get in between checks.
    return waitUntil([&] { return uploads().size() >= count; }, timeout);
}

void StorageBucket::failNext(Response response) {
    std::lock_guard lock(d->mutex);
    d->nextFailure = std::move(response);
}

Response StorageBucket::handlePut(const Request& request) {
    return d->put(request);
}

Response StorageBucket::State::put(const Request& request) {
    const QString key = request.param(QStringLiteral("key"));
    std::lock_guard lock(mutex);
    // Comes before the signature check, so even a badly signed PUT uses up the planned failure.
    if (nextFailure) {
        Response failure = std::move(*nextFailure);
        nextFailure.reset();
        return failure;
    }
    // A missing signature reads as an empty string, which cannot equal 64 hex digits.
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
    uploads.append(upload);
    Response ok = Response::empty(200);
    ok.withHeader("ETag", upload.etag);
    return ok;
}

} // namespace tarvik::testing
