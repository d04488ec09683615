#pragma once

#include "common/Utf8Sequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvikd {

// Small UTF-8 helpers for the text files under /proc and /sys and for the child's stderr, on top of
// is_valid_utf8 and utf8_lossy.

// True for the code points that Unicode gives the White_Space property.
bool is_unicode_space(char32_t cp);

// Removes Unicode white space from both ends of valid UTF-8 text.
std::string_view trim_unicode_space(std::string_view text);

// The first run of non-white-space characters of valid UTF-8 text (empty when there is none).
std::string_view first_token(std::string_view text);

// "+"? digits, nothing else, fitting in 64 bits.
std::optional<std::uint64_t> parse_u64(std::string_view text);

} // namespace tarvikd
