#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tarvik::jobs::inputs {

// A picture made ready to send: JPEG bytes at most `maxImageWidth` pixels wide at quality 0.7,
// orientation applied and no metadata of the source carried over (no camera data, no position),
// and the picture those bytes hold, for the chip. Pure; runs on a worker.
struct PreparedImage {
    QByteArray jpeg;
    QImage picture;
};

inline constexpr int maxImageWidth = 1000;
inline constexpr double jpegQuality = 0.7;

// Decodes the first image of the bytes with its orientation applied; a null image when they hold none.
QImage decodeImage(const QByteArray& bytes);
// Scaled down smoothly to the width limit when wider, the height in proportion (truncated).
QImage limitWidth(const QImage& image, int maxWidth = maxImageWidth);
// Nothing when the bytes hold no image or encoding fails.
std::optional<PreparedImage> prepareImage(const QByteArray& bytes);
std::optional<PreparedImage> prepareImage(const QImage& image);
// Lossless PNG of the image; nothing when it is null or encoding fails.
std::optional<QByteArray> pngData(const QImage& image);

} // namespace tarvik::jobs::inputs
