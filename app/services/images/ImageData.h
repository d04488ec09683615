#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tarvik::services {

// The image's full pixels as one PNG file; nothing for an empty image or when encoding fails.
std::optional<QByteArray> nsImagePNGData(const QImage& image);

// The image's full pixels as one JPEG file at `compressionFactor` (0 smallest to 1 best, values
// outside taken as the nearer end); nothing for an empty image or when encoding fails. A JPEG has
// no transparency: translucent pixels are drawn over black, as the encoder does.
std::optional<QByteArray> nsImageJPEGData(const QImage& image, double compressionFactor);

} // namespace tarvik::services
