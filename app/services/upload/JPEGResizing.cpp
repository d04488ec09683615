/*
 * Turns encoded or in-memory images into JPEG bytes no wider than a limit. Encoded input is
 * decoded without being turned, scaled if too wide, encoded, and given back its orientation as a
 * small EXIF segment spliced into the output. In-memory input is measured in device-independent
 * units, redrawn on a canvas if too wide, and gets no tag. Both paths end in encodeJPEG(), which
 * passes on an empty result when encoding fails.
 */
#include "JPEGResizing.h"

#include "services/images/ImageData.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace tarvik::services {

namespace {

// The EXIF orientation value (1 to 8) of a reader's transformation.
quint16 exifOrientation(QImageIOHandler::Transformations t) {
    switch (static_cast<int>(t)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    // No transformation is orientation 1, which encodeJPEG() takes as no tag needed.
    default:
        return 1;
    }
}

// An APP1 segment holding only the orientation tag: "Exif\0\0", a big-endian TIFF header and one
// IFD with one SHORT entry.
QByteArray orientationSegment(quint16 orientation) {
    QByteArray tiff;
    // Bytes are appended high first to match the "MM" byte order mark: 0x0112 becomes 01 12.
    auto put16 = [&tiff](quint16 v) {
        tiff.append(static_cast<char>(v >> 8));
        tiff.append(static_cast<char>(v & 0xff));
    };
    auto put32 = [&put16](quint32 v) {
        put16(static_cast<quint16>(v >> 16));
        put16(static_cast<quint16>(v & 0xffff));
    };
    tiff.append("MM", 2);
    put16(0x002a);
    put32(8);      // IFD0 right after the header
    put16(1);      // one entry
    put16(0x0112); // Orientation
    put16(3);      // SHORT
    put32(1);      // one value
    put16(orientation);
    // A SHORT fills only two of the four bytes in the entry's value field, so the rest must be
    // padded to keep the next offset in place.
    put16(0); // padding of the value field
    put32(0); // no next IFD

    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The JPEG segment length counts its own two bytes but not the marker. Here the TIFF part is
    // 26 bytes and the payload 32, so the length is 34, written as 00 22.
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment;
    segment.append(static_cast<char>(0xff));
    segment.append(static_cast<char>(0xe1));
    segment.append(static_cast<char>((length >> 8) & 0xff));
    segment.append(static_cast<char>(length & 0xff));
    return segment + payload;
}

// Puts the segment after SOI and a JFIF APP0 when there is one.
QByteArray withSegment(const QByteArray& jpeg, const QByteArray& segment) {
    // Bytes that do not start with the SOI marker are returned unchanged.
    if (jpeg.size() < 4 || static_cast<quint8>(jpeg[0]) != 0xff || static_cast<quint8>(jpeg[1]) != 0xd8)
        return jpeg;
    qsizetype at = 2;
    if (jpeg.size() >= 6 && static_cast<quint8>(jpeg[2]) == 0xff && static_cast<quint8>(jpeg[3]) == 0xe0) {
        // The length leaves out the two marker bytes. With the usual APP0 length of 16, the
        // segment goes in at 2 + 2 + 16 = 20. A length running past the end is ignored and the
        // segment goes right after SOI.
        const int length = (static_cast<quint8>(jpeg[4]) << 8) | static_cast<quint8>(jpeg[5]);
        if (2 + 2 + length <= jpeg.size())
            at = 2 + 2 + length;
    }
    QByteArray out = jpeg;
    out.insert(at, segment);
    return out;
}

std::optional<QByteArray> encodeJPEG(const QImage& image, double quality, quint16 orientation) {
    std::optional<QByteArray> bytes = nsImageJPEGData(image, quality);
    if (bytes && orientation != 1)
        *bytes = withSegment(*bytes, orientationSegment(orientation));
    return bytes;
}

QImage scaledToWidth(const QImage& image, int maxWidth) {
    // A 4000 by 3000 image limited to 1000 gets 1000 / 4000 * 3000 = 750 rows. A very flat image
    // can truncate to 0, which is raised to 1 below because an image needs at least one row.
    const int height = static_cast<int>(static_cast<double>(maxWidth) / image.width() * image.height());
    QImage scaled =
        image.scaled(maxWidth, std::max(height, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setColorSpace(image.colorSpace());
    for (const QString& key : image.textKeys())
        scaled.setText(key, image.text(key));
    return scaled;
}

} // namespace

std::optional<QByteArray> jpegDataResized(const QByteArray& data, int maxWidth, double quality) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The pixels stay as stored; the orientation travels as a tag, as in the source.
    reader.setAutoTransform(false);
    const QImageIOHandler::Transformations transformation = reader.transformation();
    QImage image = reader.read();
    if (image.isNull() || maxWidth <= 0)
        return std::nullopt;
    // The limit applies to the stored width, before any turn. A 4000 by 3000 photo tagged 6 and
    // limited to 1000 is stored as 1000 by 750 and shown as 750 by 1000.
    if (image.width() > maxWidth)
        image = scaledToWidth(image, maxWidth);
    return encodeJPEG(image, quality, exifOrientation(transformation));
}

std::optional<QByteArray> jpegDataResized(const QImage& image, int maxWidth, double quality) {
    if (image.isNull() || maxWidth <= 0)
        return std::nullopt;
    const double dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    // Width is compared in device-independent units, so 2000 pixels at ratio 2 count as 1000 and
    // pass a limit of 1000 with all their pixels kept.
    const double width = image.width() / dpr;
    if (width <= maxWidth)
        return encodeJPEG(image, quality, 1);
    // For 2000 by 1000 pixels at ratio 2 and a limit of 800, the height is 800 / 1000 * 500 = 400,
    // and the canvas is 800 by 400 pixels.
    const int height = static_cast<int>(static_cast<double>(maxWidth) / width * (image.height() / dpr));
    QImage canvas(maxWidth, std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setColorSpace(image.colorSpace());
    {
        // The painter lives in its own scope so that painting has ended before the canvas is
        // encoded.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        QImage source = image;
        // The ratio is reset on a copy, leaving the caller's image as it was, so the whole pixel
        // area is mapped onto the canvas.
        source.setDevicePixelRatio(1.0);
        painter.drawImage(canvas.rect(), source);
    }
    return encodeJPEG(canvas, quality, 1);
}

} // namespace tarvik::services
