/*
 * Encodes an image in memory as PNG or JPEG through one common helper, which returns either the
 * complete file or nothing.
 */
#include "ImageData.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace tarvik::services {

namespace {

std::optional<QByteArray> encoded(const QImage& image, const QByteArray& format, std::optional<int> quality) {
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Without a quality the writer keeps its own default, as for PNG.
    if (quality)
        writer.setQuality(*quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> nsImagePNGData(const QImage& image) {
    return encoded(image, QByteArrayLiteral("png"), std::nullopt);
}

std::optional<QByteArray> nsImageJPEGData(const QImage& image, double compressionFactor) {
    // NaN is caught first because clamp would let it through to the integer conversion; it counts
    // as best quality. 0.8 becomes 80 and 1.7 becomes 100.
    const double factor = std::isnan(compressionFactor) ? 1.0 : std::clamp(compressionFactor, 0.0, 1.0);
    return encoded(image, QByteArrayLiteral("jpeg"), static_cast<int>(std::lround(factor * 100)));
}

} // namespace tarvik::services
