#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::share {

enum class ShareAttachmentType { image, file, url, text };

// One shared item. Only the fields of its kind are filled: the picture for `image`, the bytes (or
// the file on disk they are read from, with its size) and the name for `file`, the link for `url`,
// the text for `text`.
struct ShareAttachment {
    ShareAttachmentType type = ShareAttachmentType::text;
    std::optional<QImage> image;
    std::optional<QByteArray> data;
    std::optional<QString> path; // a file on disk, read only as it is uploaded
    qint64 size = 0;             // of the file on disk
    std::optional<QString> filename;
    std::optional<QUrl> url;
    std::optional<QString> text;

    bool hasFileContent() const { return type == ShareAttachmentType::file && (data || path) && filename; }

    static ShareAttachment ofImage(QImage image);
    static ShareAttachment ofFile(QByteArray data, QString filename);
    static ShareAttachment ofFileAt(QString path, qint64 size, QString filename);
    static ShareAttachment ofURL(QUrl url);
    static ShareAttachment ofText(QString text);
};

// Whether the name ends in an extension a real file name holds: a last "."-separated component of
// 1 to 10 letters or digits, after at least one other component.
bool hasFileExtension(const QString& name);

// The name of a shared file: the suggested name (else the fallback) when it has an extension, else
// with the content type's preferred extension, else with the fallback's extension, else as it is.
QString attachmentFilename(const std::optional<QString>& suggestedName,
                           const std::optional<QString>& preferredExtension, const QString& fallbackName);

// The picture as one JPEG at `quality` (0 to 1), scaled down to `maxWidth` pixels when wider.
// Nothing when it cannot be encoded.
std::optional<QByteArray> prepareImageData(const QImage& image, double maxWidth, double quality);

// The content type a shared file is uploaded under, by the lower-cased extension of its name.
QString contentTypeForFilename(const QString& filename);

// Appends `value` to the text of a job request: after two line feeds, or as the whole text when
// the text is empty.
void foldIntoRequestText(QString& requestText, const QString& value);

} // namespace tarvik::share
