#pragma once

#include <QString>

#include <cstdint>

namespace panewright {

// An sRGB colour as its four 8-bit components (alpha as opacity, 255 opaque).
struct ListRgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const ListRgba&) const = default;
};

// Reads a hex colour: the text is trimmed of everything but letters and digits at both ends, then
// read as a hex number from its start ("0x" accepted, stopping at the first non-hex character, 0 when
// there is no digit). Three characters give RGB with each digit doubled, six RRGGBB, eight AARRGGBB;
// any other length gives the nearly transparent (1, 1, 0, 1).
ListRgba colorFromHex(const QString& text);

} // namespace panewright
