#pragma once
// A local file put into a note: its type from the name's extension, then the presigned upload (the
// bytes hashed and sent from the file, never read whole) and the markdown that links it.
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::services {
class UploadService;
}

namespace tarvik::cells {

struct NoteFileType {
    QString mimeType; // "application/octet-stream" when the extension names no type
    bool image = false;
};
// The type a file name's extension names; "is an image" means it inherits "image/*".
NoteFileType noteFileType(const QString& fileName);

struct UploadedNoteFile {
    QString name;
    QString fileUrl;
    bool image = false;
    // The markdown that links the file: "![](url)" for an image, "[name](url)" else.
    QString markdown() const;
};

// Uploads the file at `path`: noAuthToken without a token, a TransferError when it cannot be read,
// then the presign, the PUT unless the server holds the bytes, and the file's address.
QCoro::Task<UploadedNoteFile> uploadNoteFile(services::UploadService& uploads, std::optional<QString> token,
                                             QString path);

} // namespace tarvik::cells
