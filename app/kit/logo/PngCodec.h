#pragma once

#include <QByteArray>
#include <QColorSpace>

#include <cstdint>
#include <optional>
#include <vector>

// A PNG reader that shrinks while it reads, and a PNG writer, for the logo pictures: a large logo
// is read straight to the size it is drawn at, without the full-size picture Qt's reader builds and
// then scales, and a cleaned logo is written without trying every row filter at the default
// compression. Both may run on any thread.
namespace tarvik::kit::png {

struct Shrunk {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top, not premultiplied
    QColorSpace colourSpace;        // the file's: its ICC profile, its sRGB chunk or its gamma
    // What the reader held besides the result while it read: the source rows of the output rows
    // being shrunk, at most 16 MiB and a quarter of the whole picture's RGBA bytes (or 1 MiB).
    std::size_t heldBytes = 0;
};

// A PNG whose longer side is above maxPixelSize, shrunk by averaging the pixels each one covers so
// that the longer side is maxPixelSize. None for anything this reader does not take: not a PNG,
// already small enough, interlaced, 16 bits a channel, a transparent colour key outside a palette,
// a damaged or short file, one past Qt's image reading limit, or one whose output row alone would
// need more source rows held than the bound above. The caller reads those with Qt.
std::optional<Shrunk> decodeShrunk(const QByteArray& data, int maxPixelSize);

// RGBA rows from the top, not premultiplied, sRGB, as a PNG (with the sRGB chunk). None for an
// empty size.
std::optional<QByteArray> encodeRGBA(const std::uint8_t* rgba, int width, int height);

} // namespace tarvik::kit::png
