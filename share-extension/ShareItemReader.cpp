/*
 * Turns one parsed argument into an attachment. Pictures are decoded at once, other files stay on
 * disk with only their path, size and name noted, and standard input is decoded as one text. A
 * failure returns nothing and writes the reason to `problem` if the caller gave one.
 */
#include "ShareItemReader.h"

#include "model/core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace tarvik::share {

namespace {

std::optional<ShareAttachment> readFile(const QString& path, QString* problem) {
    // Looked at before anything is read: a file past the upload limit is never read at all, and
    // any other is read only as it is uploaded.
    const QFileInfo info(path);
    const QString shown = model::escapedForLog(path);
    if (!info.isFile() || !info.isReadable()) {
        if (problem)
            *problem = QStringLiteral("Cannot read %1").arg(shown);
        return std::nullopt;
    }
    // A file of exactly the limit passes. The shift by 20 in the message divides by 1048576 to
    // turn bytes into megabytes.
    if (info.size() > kMaxShareFileBytes) {
        if (problem)
            *problem = QStringLiteral("%1 is larger than the upload limit of %2 MB")
                           .arg(shown)
                           .arg(kMaxShareFileBytes >> 20);
        return std::nullopt;
    }
    // The type from the name and the first bytes only.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchDefault);
    if (type.name().startsWith(u"image/")) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, since the decoded pixels alone no longer
        // carry it.
        reader.setAutoTransform(true);
        QImage image = reader.read();
        // A picture that cannot be decoded is not an error: it goes on below as an ordinary file.
        if (!image.isNull())
            return ShareAttachment::ofImage(std::move(image));
    }
    std::optional<QString> extension;
    // The default type means that nothing was recognised, so it offers no extension. A plain-text
    // file called "notes" can become "notes.txt", while a name that has an extension keeps it.
    if (!type.isDefault() && !type.preferredSuffix().isEmpty())
        extension = type.preferredSuffix();
    QString name = attachmentFilename(std::nullopt, extension, info.fileName());
    return ShareAttachment::ofFileAt(info.absoluteFilePath(), info.size(), std::move(name));
}

} // namespace

std::optional<ShareAttachment> readSharedItem(const SharedItem& item, QIODevice* standardInput,
                                              QString* problem) {
    switch (item.kind) {
    case SharedItem::Kind::file:
        return readFile(item.value, problem);
    case SharedItem::Kind::url:
        // Parsed in the same strict mode in which parseShareArguments() checked it; there is no
        // second check here.
        return ShareAttachment::ofURL(QUrl(item.value, QUrl::StrictMode));
    case SharedItem::Kind::text:
        return ShareAttachment::ofText(item.value);
    case SharedItem::Kind::standardInput: {
        if (!standardInput) {
            if (problem)
                *problem = QStringLiteral("No standard input");
            return std::nullopt;
        }
        // Bytes that are not valid UTF-8 become replacement characters instead of making the read
        // fail.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(standardInput->readAll());
        return ShareAttachment::ofText(std::move(text));
    }
    }
    return std::nullopt;
}

} // namespace tarvik::share
