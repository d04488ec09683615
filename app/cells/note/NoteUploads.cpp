/*
 * Uploads a local file and gives back what a note needs to link it. uploadNoteFile takes the type
 * from the name, hashes the file, asks for a presigned address and sends the bytes if needed;
 * markdown then builds the link from the result. Failures leave the task as exceptions.
 */
#include "cells/note/NoteUploads.h"

#include "api/APIError.h"
#include "cells/note/NoteText.h"
#include "services/upload/UploadService.h"

#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

NoteFileType noteFileType(const QString& fileName) {
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // A name the database knows as a whole but that has no extension, such as "Makefile", also
    // counts as untyped.
    if (!type.isValid() || type.isDefault() || QFileInfo(fileName).suffix().isEmpty())
        return {u"application/octet-stream"_s, false};
    bool image = type.name().startsWith(u"image/"_s);
    for (const QString& parent : type.allAncestors())
        image = image || parent.startsWith(u"image/"_s);
    return {type.name(), image};
}

QString UploadedNoteFile::markdown() const {
    return markdownFileLink(image ? QString() : name, fileUrl, image);
}

// token and path are copied into the coroutine frame; uploads is a reference and must outlive the
// task.
QCoro::Task<UploadedNoteFile> uploadNoteFile(services::UploadService& uploads, std::optional<QString> token,
                                             QString path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const NoteFileType type = noteFileType(name);
    // Checked before hashing, so a large file isn't read when there is no token.
    if (!token || token->isEmpty())
        throw services::UploadError::noAuthToken();
    const std::optional<QString> hash = services::sha256HexOfFile(path);
    if (!hash || !info.isFile())
        throw model::UserFacingError(u"The file \u201C"_s + name + u"\u201D couldn't be read."_s);
    const auto answer =
        co_await uploads.presign(name, type.mimeType, *hash, info.size(), std::nullopt, std::nullopt, *token);
    // Without an upload address nothing is sent either, and the file's address is still returned.
    if (!answer.exists && answer.uploadUrl)
        co_await uploads.uploadFile(*answer.uploadUrl, path, type.mimeType);
    co_return UploadedNoteFile{name, answer.fileUrl, type.image};
}

} // namespace tarvik::cells
