/*
 * Decodes image bytes, limits their width and encodes them as JPEG or PNG, all in memory. Failure
 * at any stage shows as a null image or an empty optional, which the next stage passes on.
 */
#include "ImageImport.h"

#include "services/upload/JPEGResizing.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace tarvik::jobs::inputs {

QImage decodeImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader ignores the stored orientation unless told otherwise, and photos could come out
    // sideways.
    reader.setAutoTransform(true);
    return reader.read();
}

QImage limitWidth(const QImage& image, int maxWidth) {
    if (image.width() <= maxWidth)
        return image;
    // The product is taken in 64 bits so that it can't overflow. 3000 x 2000 becomes 1000 x 666;
    // 5000 x 2 would get height 0, which is raised to 1 to keep the image valid.
    const int height = int(qint64(image.height()) * maxWidth / image.width());
    return image.scaled(maxWidth, std::max(1, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<PreparedImage> prepareImage(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QImage picture = limitWidth(image);
    // A fresh image: no text keys of the source go into the JPEG.
    for (const QString& key : picture.textKeys())
        picture.setText(key, QString());
    auto jpeg = services::jpegDataResized(picture, maxImageWidth, jpegQuality);
    if (!jpeg)
        return std::nullopt;
    return PreparedImage{std::move(*jpeg), std::move(picture)};
}

std::optional<PreparedImage> prepareImage(const QByteArray& bytes) {
    return prepareImage(decodeImage(bytes));
}

std::optional<QByteArray> pngData(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return out;
}

} // namespace tarvik::jobs::inputs
