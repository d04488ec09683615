/*
 * Builds attachments of each kind and works out what goes with an upload: a file name, a content
 * type, JPEG bytes for a picture and the joined request text. The factories set the type together
 * with the fields that belong to it and leave the others at their defaults, so code can look at
 * the type first and then at its fields.
 */
#include "ShareAttachment.h"

#include "services/upload/JPEGResizing.h"

#include <QHash>

#include <cmath>

namespace tarvik::share {

ShareAttachment ShareAttachment::ofImage(QImage image) {
    ShareAttachment a;
    a.type = ShareAttachmentType::image;
    a.image = std::move(image);
    return a;
}

ShareAttachment ShareAttachment::ofFile(QByteArray data, QString filename) {
    ShareAttachment a;
    a.type = ShareAttachmentType::file;
    a.data = std::move(data);
    a.filename = std::move(filename);
    return a;
}

// Keeps only the path and the size and leaves the data empty, so the file's bytes are not held in
// memory. hasFileContent() accepts either the data or the path.
ShareAttachment ShareAttachment::ofFileAt(QString path, qint64 size, QString filename) {
    ShareAttachment a;
    a.type = ShareAttachmentType::file;
    a.path = std::move(path);
    a.size = size;
    a.filename = std::move(filename);
    return a;
}

ShareAttachment ShareAttachment::ofURL(QUrl url) {
    ShareAttachment a;
    a.type = ShareAttachmentType::url;
    a.url = std::move(url);
    return a;
}

ShareAttachment ShareAttachment::ofText(QString text) {
    ShareAttachment a;
    a.type = ShareAttachmentType::text;
    a.text = std::move(text);
    return a;
}

// For "a.tar.gz" only "gz" is tested. "notes." fails on the empty extension and "Dr. Who" on the
// space, so a dot inside a title is not taken for the start of an extension.
bool hasFileExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(name).mid(dot + 1);
    if (extension.isEmpty() || extension.size() > 10)
        return false;
    for (const QChar c : extension)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

QString attachmentFilename(const std::optional<QString>& suggestedName,
                           const std::optional<QString>& preferredExtension, const QString& fallbackName) {
    // With no suggested name the fallback is the base, and an extension of its own then ends the
    // search at the next check.
    const QString base = suggestedName.value_or(fallbackName);
    if (hasFileExtension(base))
        return base;
    // A suggested "Scan" with the preferred "pdf" gives "Scan.pdf"; without a preferred extension,
    // the fallback "photo.png" makes it "Scan.png".
    if (preferredExtension && !preferredExtension->isEmpty())
        return base + QLatin1Char('.') + *preferredExtension;
    if (hasFileExtension(fallbackName))
        return base + QLatin1Char('.') + fallbackName.section(QLatin1Char('.'), -1);
    return base;
}

std::optional<QByteArray> prepareImageData(const QImage& image, double maxWidth, double quality) {
    // The negated comparison also refuses NaN, which a plain "less than 1" would let through. From
    // 1 up, the floor below leaves a width of at least one pixel.
    if (image.isNull() || !(maxWidth >= 1))
        return std::nullopt;
    return services::jpegDataResized(image, static_cast<int>(std::floor(maxWidth)), quality);
}

QString contentTypeForFilename(const QString& filename) {
    static const QHash<QString, QString> types{
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("md"), QStringLiteral("text/markdown")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
        {QStringLiteral("wav"), QStringLiteral("audio/wav")},
        {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
        {QStringLiteral("flac"), QStringLiteral("audio/flac")},
        {QStringLiteral("webm"), QStringLiteral("audio/webm")},
    };
    // Directories are cut off first, so the dot in "v1.2/readme" is not read as the start of an
    // extension.
    const QString last = filename.section(QLatin1Char('/'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : last.mid(dot + 1).toLower();
    // The keys are lower case to match the lowered extension. An unlisted extension, or none, gets
    // the general binary type.
    return types.value(extension, QStringLiteral("application/octet-stream"));
}

void foldIntoRequestText(QString& requestText, const QString& value) {
    if (requestText.isEmpty())
        requestText = value;
    else
        requestText += QStringLiteral("\n\n") + value;
}

} // namespace tarvik::share
