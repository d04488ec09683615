/*
 * Uploads bytes in two steps: a JSON request to the workspace server yields a slot, then a PUT
 * sends the body to the slot's address. uploadData() chains both, while upload() and uploadFile()
 * wrap their bytes in a device and meet in put(), which checks the address, picks the session and
 * time limits, and judges the status. putOnce() runs the transfer and separates transport
 * failures, which it throws, from HTTP answers, which it returns. Parameters are taken by value
 * where they must outlive a suspension of the coroutine.
 */
#include "UploadService.h"

#include "model/coding/CodingJSON.h"

#include "api/APIService.h"
#include "api/ReplyHandling.h"
#include "api/URLSafety.h"
#include "model/async/Signals.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <map>

namespace tarvik::services {

using namespace std::chrono_literals;

namespace {

// Not owned: the registered service clears it in its destructor.
UploadService* g_shared = nullptr;

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        // Deletion waits for the event loop, because the reply may still be emitting a signal when
        // the coroutine lets go of it.
        if (reply)
            reply->deleteLater();
    }
};

struct PutResult {
    // False when the transfer ended without an HTTP status; `status` is then 0.
    bool isHTTP = false;
    int status = 0;
};

// One PUT of the bytes, redirects not followed (a 3xx is the answer). Transfer failures are thrown
// as api::TransferError, as the API client does.
// The body is read from `body` as it is sent (a file is never read whole); it outlives the call.
QCoro::Task<PutResult> putOnce(QNetworkAccessManager& network, QUrl url, QIODevice* body,
                               QByteArray contentType, std::chrono::milliseconds timeout,
                               std::optional<std::chrono::milliseconds> total,
                               UploadService::Progress onProgress) {
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Content-Type"), contentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    // This limits time without progress, not the whole transfer: it starts again whenever bytes
    // move. The overall bound is the separate timer below.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* raw = network.put(request, body);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    QPointer<QNetworkReply> guard(raw);
    if (onProgress) {
        QObject::connect(raw, &QNetworkReply::uploadProgress, raw,
                         [onProgress](qint64 sent, qint64 expected) {
                             // The total can be 0 for an empty body or -1 when unknown, and
                             // neither gives a usable fraction. With 512 of 2048 bytes sent, the
                             // callback gets 0.25.
                             if (expected > 0)
                                 onProgress(static_cast<double>(sent) / static_cast<double>(expected));
                         });
    }
    // Records that the abort came from the total timer, so it can be told from other endings after
    // the wait. It is declared before the timer whose handler refers to it.
    bool totalExpired = false;
    QTimer totalTimer;
    if (total) {
        totalTimer.setSingleShot(true);
        QObject::connect(&totalTimer, &QTimer::timeout, raw, [&totalExpired, raw] {
            if (!raw->isFinished()) {
                totalExpired = true;
                // Not from here: the abort resumes the upload, which destroys this timer.
                api::abortLater(raw);
            }
        });
        totalTimer.start(*total);
    }

    auto finished = model::signalOrGone(raw, &QNetworkReply::finished);
    co_await finished;
    // The transfer is over, so the total limit must not fire any more.
    totalTimer.stop();
    if (!guard)
        throw api::TransferError(api::TransferError::Kind::failed, QNetworkReply::UnknownNetworkError,
                                 QStringLiteral("The connection was closed."));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    // Tested before the reply's own error, so running out of total time is reported as a time-out
    // whatever state the abort left behind.
    if (totalExpired)
        throw api::TransferError(api::TransferError::Kind::timedOut, QNetworkReply::TimeoutError,
                                 QStringLiteral("The request timed out."));
    // QNetworkReply also reports HTTP statuses such as 404 through error(), so the check is told
    // whether a status arrived as well.
    if (api::isTransportFailure(error, status.isValid())) {
        // An expired transfer time-out can surface as a cancelled operation, so both codes are
        // reported as a time-out.
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw api::TransferError(api::TransferError::Kind::timedOut, QNetworkReply::TimeoutError,
                                     QStringLiteral("The request timed out."));
        // The presigned query carries the signature: keep it out of the text.
        QUrl bare = url;
        bare.setQuery(QString());
        QString text = raw->errorString();
        // The error text may quote the address in readable or percent-encoded form, so both
        // spellings are replaced.
        text.replace(url.toString(), bare.toString());
        text.replace(url.toString(QUrl::FullyEncoded), bare.toString(QUrl::FullyEncoded));
        throw api::TransferError(api::TransferError::Kind::failed, error, text);
    }
    co_return PutResult{status.isValid(), status.toInt()};
}

} // namespace

UploadService::UploadService(api::APIService& transport, std::chrono::milliseconds progressTotal)
    : m_transport(transport)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_progressTotal(progressTotal) {
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

UploadService::~UploadService() {
    // Destroying a service that is not the registered one leaves the registration alone.
    if (g_shared == this)
        g_shared = nullptr;
}

UploadService* UploadService::shared() {
    return g_shared;
}
void UploadService::setShared(UploadService* service) {
    g_shared = service;
}

bool UploadService::isAcceptedUploadURL(const QUrl& url) const {
    return api::isUploadURL(url, m_transport.environment().currentServerURL());
}

QCoro::Task<UploadService::PresignResponse>
UploadService::presign(QString filename, QString contentType, QString hash, qint64 sizeBytes,
                       std::optional<QString> sceneId, std::optional<QString> jobId, QString token) {
    const auto url =
        api::webURL(m_transport.environment().currentServerURL() + QStringLiteral("/api/uploads/presign"));
    // An unusable server address ends here, before anything is sent.
    if (!url)
        throw UploadError::invalidResponse();

    const auto& encoder = model::plainJSONEncoder();
    boost::json::object body;
    body["filename"] = encoder.encodeValue(filename);
    body["contentType"] = encoder.encodeValue(contentType);
    body["hash"] = encoder.encodeValue(hash);
    body["sizeBytes"] = static_cast<std::int64_t>(sizeBytes);
    // An absent id leaves its member out of the body instead of sending null.
    if (sceneId)
        body["sceneId"] = encoder.encodeValue(*sceneId);
    if (jobId)
        body["jobId"] = encoder.encodeValue(*jobId);

    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(model::JSONEncoder::serialize(body));

    std::optional<api::HTTPReply> answer = co_await m_transport.sendHTTP(std::move(request));
    if (!answer)
        throw UploadError::invalidResponse();
    api::HTTPReply reply = std::move(*answer);
    // Another success code such as 201 is treated as a refusal. A 200 whose body does not decode
    // lets the decoder's exception through to the caller.
    if (reply.status == 200)
        co_return model::sharedJSONDecoder().decode<PresignResponse>(reply.body);

    std::optional<std::map<QString, QString>> refusal;
    // The body of a refusal may be anything, so a decoding error is swallowed. A body like
    // {"error": "Too large"} gives that text; one that does not decode, or has no "error" member,
    // gives for example "HTTP 503".
    try {
        refusal = model::sharedJSONDecoder().decode<std::map<QString, QString>>(reply.body);
    } catch (const model::DecodingError&) {
    }
    if (refusal && !refusal->empty() && refusal->contains(QStringLiteral("error")))
        throw UploadError::presignFailed(refusal->at(QStringLiteral("error")));
    throw UploadError::presignFailed(QStringLiteral("HTTP %1").arg(reply.status));
}

QCoro::Task<void> UploadService::upload(QString uploadUrl, QByteArray data, QString contentType,
                                        Progress onProgress) {
    // The buffer points at the by-value parameter, which lives in the coroutine's frame until the
    // PUT has ended.
    QBuffer body(&data);
    (void)body.open(QIODevice::ReadOnly); // a buffer over bytes in memory always opens
    co_await put(std::move(uploadUrl), &body, std::move(contentType), std::move(onProgress));
}

QCoro::Task<void> UploadService::uploadFile(QString uploadUrl, QString path, QString contentType,
                                            Progress onProgress) {
    // put() checks the address again, but checking first means a refused address is reported
    // before the file is touched.
    if (!isAcceptedUploadURL(QUrl(uploadUrl, QUrl::StrictMode)))
        throw UploadError::invalidResponse();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw model::UserFacingError(QStringLiteral("The file could not be read."));
    co_await put(std::move(uploadUrl), &file, std::move(contentType), std::move(onProgress));
}

QCoro::Task<void> UploadService::put(QString uploadUrl, QIODevice* body, QString contentType,
                                     Progress onProgress) {
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(uploadUrl, QUrl::StrictMode);
    if (!isAcceptedUploadURL(url))
        throw UploadError::invalidResponse();

    PutResult result;
    // An empty callback selects the shared session with 60 s without progress and no total limit.
    // A callback selects 120 s without progress plus the total given to the constructor.
    if (!onProgress) {
        result = co_await putOnce(*m_network, url, body, contentType.toUtf8(), 60s, std::nullopt, {});
    } else {
        // A session for this upload alone; it goes, with any transfer left on it, when the call ends.
        auto session = std::make_unique<QNetworkAccessManager>();
        session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        result = co_await putOnce(*session, url, body, contentType.toUtf8(), 120s, m_progressTotal,
                                  std::move(onProgress));
    }
    // Without an HTTP status there is nothing to judge, so this comes before the comparison with
    // 200.
    if (!result.isHTTP)
        throw UploadError::invalidResponse();
    if (result.status != 200)
        throw UploadError::uploadFailed(result.status);
}

QCoro::Task<QString> UploadService::uploadData(QByteArray data, QString filename, QString contentType,
                                               std::optional<QString> sceneId, std::optional<QString> jobId,
                                               std::optional<QString> token, Progress onProgress) {
    // Checked first, so without a token nothing is hashed or sent.
    if (!token || token->isEmpty())
        throw UploadError::noAuthToken();
    // Digest and size are taken from the same bytes that are sent below, so the slot describes
    // exactly that body.
    const PresignResponse slot = co_await presign(filename, contentType, sha256Hex(data), data.size(),
                                                  std::move(sceneId), std::move(jobId), *token);
    // When the server already holds the file, no bytes are sent and `onProgress` is not called.
    if (!slot.exists && slot.uploadUrl)
        co_await upload(*slot.uploadUrl, data, contentType, std::move(onProgress));
    co_return slot.fileUrl;
}

QString sha256Hex(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

std::optional<QString> sha256HexOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads to the end of the file; a read error gives nothing, as a failed open does, while an
    // empty file still has a digest.
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace tarvik::services
