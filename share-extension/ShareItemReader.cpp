#include "ShareItemReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace tarvik::share {

namespace {

std::optional<ShareAttachment> readFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("Cannot read %1").arg(path);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes);
    if (type.name().startsWith(u"image/")) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (!image.isNull())
            return ShareAttachment::ofImage(std::move(image));
    }
    std::optional<QString> extension;
    if (!type.isDefault() && !type.preferredSuffix().isEmpty())
        extension = type.preferredSuffix();
    QString name = attachmentFilename(std::nullopt, extension, QFileInfo(path).fileName());
    return ShareAttachment::ofFile(std::move(bytes), std::move(name));
}

} // namespace

std::optional<ShareAttachment> readSharedItem(const SharedItem& item, QIODevice* standardInput,
                                              QString* problem) {
    switch (item.kind) {
    case SharedItem::Kind::file:
        return readFile(item.value, problem);
    case SharedItem::Kind::url:
        return ShareAttachment::ofURL(QUrl(item.value, QUrl::StrictMode));
    case SharedItem::Kind::text:
        return ShareAttachment::ofText(item.value);
    case SharedItem::Kind::standardInput: {
        if (!standardInput) {
            if (problem)
                *problem = QStringLiteral("No standard input");
            return std::nullopt;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(standardInput->readAll());
        return ShareAttachment::ofText(std::move(text));
    }
    }
    return std::nullopt;
}

} // namespace tarvik::share
