#pragma once

#include "model/coding/Record.h"

#include "model/coding/Coding.h"
#include "services/upload/UploadError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QNetworkAccessManager;

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {

// Presigned file uploads: ask the workspace server for a slot (naming the file, its type, size and
// SHA-256), then PUT the bytes straight to the address it hands back, unless it already holds them.
// Requests carry the bearer token (presign only) and a 60 s time-out, no client or time-zone header,
// and are not retried after a renewal. No state is kept between calls.
class UploadService {
  public:
    struct PresignResponse {
        std::optional<QString> uploadUrl;
        QString fileUrl;
        QString key;
        bool exists = false; // the server holds the file already: no PUT

        TK_RECORD(PresignResponse, TK_FIELD(uploadUrl, optional), TK_FIELD(fileUrl, required),
                  TK_FIELD(key, required), TK_FIELD(exists, required))
    };
    using UploadError = services::UploadError;
    // The fraction of the body sent, 0 to 1, on the main thread.
    using Progress = std::function<void(double)>;

    // `progressTotal` bounds a transfer with progress in all (300 s; tests shorten it).
    explicit UploadService(api::APIService& transport,
                           std::chrono::milliseconds progressTotal = std::chrono::seconds(300));
    ~UploadService();

    static UploadService* shared();
    static void setShared(UploadService* service);

    // POST "/api/uploads/presign". Exactly 200 is success; a refusal is presignFailed with the body's
    // "error" text or "HTTP <status>".
    QCoro::Task<PresignResponse> presign(QString filename, QString contentType, QString hash,
                                         qint64 sizeBytes, std::optional<QString> sceneId,
                                         std::optional<QString> jobId, QString token);
    // PUT of `data` to a presigned address, with no token. Only https addresses are sent to (plain
    // http only between a server and a bucket both on this machine, see api::isUploadURL); anything
    // else is invalidResponse. Exactly
    // 200 is success, any other status uploadFailed. With `onProgress` the transfer runs on a session of its
    // own (120 s without progress, 300 s in all) that ends with the call.
    QCoro::Task<void> upload(QString uploadUrl, QByteArray data, QString contentType,
                             Progress onProgress = {});
    // The same with the bytes of a file, read as they are sent; a TransferError when it cannot be read.
    QCoro::Task<void> uploadFile(QString uploadUrl, QString path, QString contentType,
                                 Progress onProgress = {});

    // The whole flow callers follow: noAuthToken without a token, then presign with the digest and
    // size of `data`, the PUT unless the server has the file, and the file's address.
    QCoro::Task<QString> uploadData(QByteArray data, QString filename, QString contentType,
                                    std::optional<QString> sceneId, std::optional<QString> jobId,
                                    std::optional<QString> token, Progress onProgress = {});

    // Whether a presigned address may receive the bytes, given the current server.
    bool isAcceptedUploadURL(const QUrl& url) const;

  private:
    QCoro::Task<void> put(QString uploadUrl, QIODevice* body, QString contentType, Progress onProgress);

    api::APIService& m_transport;
    std::unique_ptr<QNetworkAccessManager> m_network; // the shared session of the PUTs
    std::chrono::milliseconds m_progressTotal;
};

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray& data);
// The same of a file's bytes, read a block at a time; nothing when it cannot be read.
std::optional<QString> sha256HexOfFile(const QString& path);

} // namespace tarvik::services
