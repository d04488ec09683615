#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tarvik::services {

// Image bytes (any format Qt reads) re-encoded as one JPEG at `quality` (0 to 1), scaled down to
// `maxWidth` pixels wide when wider, the height in proportion (truncated). The picture's orientation
// and colour profile are kept; other metadata of the source (camera data, location) is not carried
// over. Nothing when the bytes hold no image or encoding fails.
std::optional<QByteArray> jpegDataResized(const QByteArray& data, int maxWidth, double quality);

// The same for an image in memory (device-independent size), drawn over nothing at full opacity.
std::optional<QByteArray> jpegDataResized(const QImage& image, int maxWidth, double quality);

} // namespace tarvik::services
