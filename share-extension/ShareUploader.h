#pragma once

#include "ShareAttachment.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::services {
class UploadService;
}

namespace tarvik::share {

class SharedDataService;

// The network side of a share: uploads through presigned slots and the one job request. Every call
// reads the server address from the account store when it is made. Failures are thrown: ShareError
// for refusals, the transport's and the decoder's own errors unchanged. Nothing is retried.
class ShareUploader {
  public:
    ShareUploader(api::APIService& transport, services::UploadService& uploads,
                  const SharedDataService& store);

    // A prepared JPEG, uploaded as "image.jpg"; gives its file link.
    QCoro::Task<QString> uploadImage(QByteArray jpeg, QString token);
    // A shared file under its name and the content type of that name; gives its file link.
    QCoro::Task<QString> uploadFile(QByteArray data, QString filename, QString token);
    QCoro::Task<QString> uploadAttachment(QByteArray data, QString filename, QString contentType,
                                          QString token);
    // A shared file (bytes, or a file on disk read only as it is hashed and sent) under its name.
    // Every upload refuses a presign answer whose file link is empty or not https.
    QCoro::Task<QString> uploadSharedFile(ShareAttachment file, QString token);

    // A follow-up to the picked job: exactly 200 succeeds.
    QCoro::Task<void> appendToJob(QString jobId, QString text, QStringList fileLinks, QString token);
    // A new job in the scene, run by the agent when one is given: any 2xx succeeds.
    QCoro::Task<void> createJob(QString sceneId, QString text, QStringList fileLinks,
                                std::optional<QString> agentId, QString token);

    // POST "/api/transcribe/url" with the uploaded file's link: the transcript of a 200 answer;
    // ShareError::requestFailed "Transcription failed" for any other.
    QCoro::Task<QString> transcribe(QString fileURL, QString token);

  private:
    // Presign with the digest, the PUT of `data` or of the file at `path` (when not empty) unless the
    // server holds the file, and the file's link.
    QCoro::Task<QString> uploadSlot(QString hash, QByteArray data, QString path, QString filename,
                                    QString contentType, QString token);
    QCoro::Task<void> sendJob(QString prefix, QByteArray body, bool anySuccess, QString token);

    api::APIService& m_transport;
    services::UploadService& m_uploads;
    const SharedDataService& m_store;
};

// The SHA-256 of the bytes as 64 lower-case hex digits.
QString sha256HexDigest(const QByteArray& data);

// "<status> <first 100 characters of the body>"; the body part is empty when it is not UTF-8.
QString statusWithExcerpt(int status, const QByteArray& body);

} // namespace tarvik::share
