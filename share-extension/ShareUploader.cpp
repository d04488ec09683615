/*
 * Sends a share's content to the server in two stages: uploads that each yield a file link, and a
 * job request that carries those links. The upload methods differ only in where the bytes and the
 * content type come from and all meet in uploadSlot(), which asks for a slot by digest, checks the
 * addresses it gets and sends the bytes if they are still needed. appendToJob() and createJob()
 * build their body with jobBody() and share sendJob(). The object keeps no links between calls, so
 * a caller must collect them from the uploads before it sends the job.
 */
#include "ShareUploader.h"

#include "ShareAttachment.h"
#include "ShareError.h"
#include "ShareRecords.h"
#include "SharedDataService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/core/Log.h"
#include "model/workspace/TextUnits.h"
#include "services/upload/UploadService.h"

#include <QStringDecoder>
#include <QUrl>

#include <boost/json.hpp>

namespace tarvik::share {

namespace {

boost::json::value jsonText(const QString& text) {
    return model::plainJSONEncoder().encodeValue(text);
}

// The job body's start: the target, the text (also when empty), no streaming and the file links.
boost::json::object jobBody(const char* targetKey, const QString& target, const QString& text,
                            const QStringList& fileLinks) {
    boost::json::object body;
    body[targetKey] = jsonText(target);
    body["input"] = jsonText(text);
    body["stream"] = false;
    // Without links the "files" key is left out altogether, not sent as an empty array.
    if (!fileLinks.isEmpty()) {
        boost::json::array files;
        for (const QString& link : fileLinks)
            files.push_back(boost::json::object{{"url", jsonText(link)}});
        body["files"] = std::move(files);
    }
    return body;
}

} // namespace

QString sha256HexDigest(const QByteArray& data) {
    return services::sha256Hex(data);
}

QString statusWithExcerpt(int status, const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's result is converted only when it is assigned to a QString, so this has to
    // happen before hasError() is asked. Stateless makes a character cut off at the end count as
    // an error too.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        text.clear();
    // Status 404 with the body "not found" gives "404 not found"; an empty or undecodable body
    // gives "404 " with the space.
    return QString::number(status) + QLatin1Char(' ') + model::firstGraphemes(text, 100);
}

ShareUploader::ShareUploader(api::APIService& transport, services::UploadService& uploads,
                             const SharedDataService& store)
    : m_transport(transport)
    , m_uploads(uploads)
    , m_store(store) {}

QCoro::Task<QString> ShareUploader::uploadImage(QByteArray jpeg, QString token) {
    return uploadAttachment(std::move(jpeg), QStringLiteral("image.jpg"), QStringLiteral("image/jpeg"),
                            std::move(token));
}

QCoro::Task<QString> ShareUploader::uploadFile(QByteArray data, QString filename, QString token) {
    // Worked out before the call below, because that call moves the filename away and the order in
    // which arguments are evaluated is not fixed.
    QString type = contentTypeForFilename(filename);
    return uploadAttachment(std::move(data), std::move(filename), std::move(type), std::move(token));
}

QCoro::Task<QString> ShareUploader::uploadSharedFile(ShareAttachment file, QString token) {
    // The lines below dereference the filename and, when there is no data, the path, so they
    // depend on hasFileContent() vouching for them.
    if (!file.hasFileContent())
        throw ShareError::uploadFailed(QStringLiteral("Nothing to upload"));
    QString type = contentTypeForFilename(*file.filename);
    if (file.data) {
        const QString link = co_await uploadAttachment(*file.data, *file.filename, type, token);
        co_return link;
    }
    // A file on disk is hashed and sent a block at a time: never held whole.
    const auto hash = services::sha256HexOfFile(*file.path);
    if (!hash)
        throw ShareError::uploadFailed(QStringLiteral("Cannot read ") + model::escapedForLog(*file.filename));
    // The empty data is not looked at: a path that is not empty makes uploadSlot() send the file.
    const QString link = co_await uploadSlot(*hash, {}, *file.path, *file.filename, type, token);
    co_return link;
}

QCoro::Task<QString> ShareUploader::uploadAttachment(QByteArray data, QString filename, QString contentType,
                                                     QString token) {
    // The digest must be taken before the data is moved into the next call.
    const QString hash = sha256HexDigest(data);
    const QString link = co_await uploadSlot(hash, std::move(data), {}, filename, contentType, token);
    co_return link;
}

QCoro::Task<QString> ShareUploader::uploadSlot(QString hash, QByteArray data, QString path, QString filename,
                                               QString contentType, QString token) {
    const auto url = api::webURL(m_store.serverURL() + QStringLiteral("/api/uploads/presign"));
    if (!url)
        throw ShareError::uploadFailed(QStringLiteral("Presign: invalid server address"));

    boost::json::object body;
    body["filename"] = jsonText(filename);
    body["contentType"] = jsonText(contentType);
    body["hash"] = jsonText(hash);
    // The token goes with this request only; the upload service below gets just the address, the
    // bytes or path, and the content type.
    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(model::JSONEncoder::serialize(body));

    const std::optional<api::HTTPReply> reply = co_await m_transport.sendHTTP(std::move(request));
    if (!reply)
        throw ShareError::uploadFailed(QStringLiteral("Presign: no response"));
    if (reply->status != 200)
        throw ShareError::uploadFailed(QStringLiteral("Presign: ") +
                                       statusWithExcerpt(reply->status, reply->body));
    const auto slot = model::plainJSONDecoder().decode<PresignResponse>(reply->body);
    // The link the job will carry: an empty one or one that is not https is no upload at all, and
    // nothing is sent for it.
    if (!api::isUploadURL(QUrl(slot.fileUrl, QUrl::StrictMode), m_store.serverURL()))
        throw ShareError::uploadFailed(slot.fileUrl.isEmpty()
                                           ? QStringLiteral("Presign: no file address")
                                           : QStringLiteral("Presign: the file address is not https"));
    // A true exists wins even when an upload address came too. The file link has been checked by
    // now, so this early return gives only accepted links.
    if (slot.exists || !slot.uploadUrl)
        co_return slot.fileUrl;

    // The address carries its signature: it goes into no message.
    if (!m_uploads.isAcceptedUploadURL(QUrl(*slot.uploadUrl, QUrl::StrictMode)))
        throw ShareError::uploadFailed(QStringLiteral("R2: the upload address is not https"));
    // Only UploadError is reworded: a PUT answered with 403 ends as "R2: 403", its other kinds
    // become "R2: no response", and any other exception passes unchanged.
    try {
        if (path.isEmpty())
            co_await m_uploads.upload(*slot.uploadUrl, data, contentType);
        else
            co_await m_uploads.uploadFile(*slot.uploadUrl, path, contentType);
    } catch (const services::UploadError& e) {
        if (e.kind() == services::UploadError::Kind::uploadFailed)
            throw ShareError::uploadFailed(QStringLiteral("R2: ") + QString::number(e.status()));
        throw ShareError::uploadFailed(QStringLiteral("R2: no response"));
    }
    co_return slot.fileUrl;
}

QCoro::Task<void> ShareUploader::appendToJob(QString jobId, QString text, QStringList fileLinks,
                                             QString token) {
    const boost::json::object body = jobBody("job_id", jobId, text, fileLinks);
    co_await sendJob(QStringLiteral("Append to job: "), model::JSONEncoder::serialize(body), false,
                     std::move(token));
}

QCoro::Task<void> ShareUploader::createJob(QString sceneId, QString text, QStringList fileLinks,
                                           std::optional<QString> agentId, QString token) {
    boost::json::object body = jobBody("scene_id", sceneId, text, fileLinks);
    // The agent travels under the key "model"; with none the key is absent.
    if (agentId)
        body["model"] = jsonText(*agentId);
    co_await sendJob(QStringLiteral("Create job: "), model::JSONEncoder::serialize(body), true,
                     std::move(token));
}

QCoro::Task<QString> ShareUploader::transcribe(QString fileURL, QString token) {
    const auto url = api::webURL(m_store.serverURL() + QStringLiteral("/api/transcribe/url"));
    if (!url)
        throw ShareError::requestFailed(QStringLiteral("Transcription failed"));
    boost::json::object body;
    body["url"] = jsonText(fileURL);
    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(model::JSONEncoder::serialize(body));
    const std::optional<api::HTTPReply> reply = co_await m_transport.sendHTTP(std::move(request));
    // A missing answer and a wrong status give the same error, without an excerpt of the body. A
    // 200 body that does not decode throws the decoder's error instead.
    if (!reply || reply->status != 200)
        throw ShareError::requestFailed(QStringLiteral("Transcription failed"));
    co_return model::plainJSONDecoder().decode<TranscriptResponse>(reply->body).transcript;
}

QCoro::Task<void> ShareUploader::sendJob(QString prefix, QByteArray body, bool anySuccess, QString token) {
    const auto url = api::webURL(m_store.serverURL() + QStringLiteral("/v1/responses"));
    if (!url)
        throw ShareError::requestFailed(prefix + QStringLiteral("invalid server address"));
    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(std::move(body));

    const std::optional<api::HTTPReply> reply = co_await m_transport.sendHTTP(std::move(request));
    if (!reply)
        throw ShareError::requestFailed(prefix + QStringLiteral("no response"));
    // A 201 passes for createJob(), which sets anySuccess, and fails for appendToJob(), which
    // accepts 200 alone. The body of a successful reply is not read.
    const bool ok = anySuccess ? reply->status >= 200 && reply->status <= 299 : reply->status == 200;
    if (!ok)
        throw ShareError::requestFailed(prefix + statusWithExcerpt(reply->status, reply->body));
}

} // namespace tarvik::share
