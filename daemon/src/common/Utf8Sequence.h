#pragma once
// UTF-8 decoding shared by the release tool and the supervisor: one reading of a sequence serves the
// validity check, the lossy decoding and the walks over characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvikd {

// What starts at one position of a byte string.
struct Utf8Sequence {
    // Bytes of the well-formed sequence there (no overlongs, no surrogates, nothing above
    // U+10FFFF); 0 when none starts there.
    std::size_t length = 0;
    // When `length` is 0: the longest prefix that could still begin a valid sequence, at least 1.
    // Lossy decoding replaces exactly these bytes by one U+FFFD.
    std::size_t invalid_prefix = 1;
    // The character, when `length` is not 0.
    char32_t code_point = 0;
};

// Reads the sequence at bytes[at]; `at` must be inside `bytes`.
Utf8Sequence read_utf8_sequence(std::string_view bytes, std::size_t at);

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// Decodes the bytes, replacing each maximal invalid subpart by U+FFFD (the usual "lossy" decoding).
std::string utf8_lossy(std::string_view bytes);

} // namespace tarvikd
