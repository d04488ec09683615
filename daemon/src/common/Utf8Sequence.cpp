#include "common/Utf8Sequence.h"

namespace tarvikd {

Utf8Sequence read_utf8_sequence(std::string_view bytes, std::size_t at) {
    Utf8Sequence seq;
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    if (b0 < 0x80) {
        seq.length = 1;
        seq.code_point = b0;
        return seq;
    }
    // The lead byte gives the number of continuation bytes and the range the first of them must be
    // in; the narrower ranges after E0, ED, F0 and F4 keep out overlongs, surrogates and code
    // points above U+10FFFF.
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        lo = b0 == 0xE0 ? 0xA0 : lo;
        hi = b0 == 0xED ? 0x9F : hi;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        lo = b0 == 0xF0 ? 0x90 : lo;
        hi = b0 == 0xF4 ? 0x8F : hi;
    } else {
        return seq;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (at + k >= bytes.size())
            return seq;
        const auto b = static_cast<unsigned char>(bytes[at + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return seq;
        cp = (cp << 6) | (b & 0x3F);
        seq.invalid_prefix = k + 1;
    }
    seq.length = need + 1;
    seq.code_point = cp;
    return seq;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = read_utf8_sequence(bytes, i).length;
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Sequence seq = read_utf8_sequence(bytes, i);
        if (seq.length == 0) {
            out += "\xEF\xBF\xBD";
            i += seq.invalid_prefix;
        } else {
            out.append(bytes.substr(i, seq.length));
            i += seq.length;
        }
    }
    return out;
}

} // namespace tarvikd
