#pragma once

#include "model/workspace/FileRef.h"
#include "model/workspace/LocationAttachment.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

namespace tarvik::jobs::inputs {

// What kind of content an attachment carries.
enum class AttachmentType { image, file, camera, drawing, location };

// Where an attachment's upload stands: pending (new, or reset for a retry), uploading with the
// fraction sent, uploaded, or failed with the reason.
struct UploadStatus {
    enum class Kind { uploading, failed, pending, uploaded };
    Kind kind = Kind::pending;
    double progress = 0; // uploading only
    QString message;     // failed only

    static UploadStatus pending() { return {}; }
    static UploadStatus uploaded() { return {Kind::uploaded, 0, {}}; }
    static UploadStatus uploading(double progress) { return {Kind::uploading, progress, {}}; }
    static UploadStatus failed(QString message) { return {Kind::failed, 0, std::move(message)}; }

    bool isUploading() const { return kind == Kind::uploading; }
    bool isFailed() const { return kind == Kind::failed; }

    friend bool operator==(const UploadStatus& a, const UploadStatus& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::uploading)
            return a.progress == b.progress;
        if (a.kind == Kind::failed)
            return a.message == b.message;
        return true;
    }
};

// One attachment of the message being written, with the state of its upload. Identified by `id`;
// the first five fields are fixed at creation, the last four change.
struct ChatAttachment {
    QUuid id = QUuid::createUuid();
    AttachmentType type = AttachmentType::file;
    std::optional<QByteArray> data;
    std::optional<QString> filename;
    QImage thumbnail; // null when there is none
    UploadStatus uploadStatus;
    std::optional<QString> uploadedUrl;
    std::optional<model::FileRef> uploadedFile;
    std::optional<model::LocationAttachment> locationAttachment;

    bool hasThumbnail() const { return !thumbnail.isNull(); }
    // An uploaded audio or video file, by the extension of its name.
    bool isTranscribable() const;
};

// The text after the last dot of the last path component; empty when there is none.
QString pathExtension(const QString& filename);

// The MIME type a file name's extension stands for; "application/octet-stream" when unknown.
QString mimeTypeForFilename(const QString& filename);

// A byte count as a short size: "1023 B", "1 KB" (rounded down), "1.5 MB".
QString formatByteCount(qint64 count);

} // namespace tarvik::jobs::inputs
