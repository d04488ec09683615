#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvikd::release {

// SHA-256 of a whole buffer.
std::array<std::uint8_t, 32> sha256_digest(std::string_view data);

// Two lower-case hexadecimal digits per byte, no separators.
std::string hex_encode(std::string_view bytes);
template <std::size_t N> std::string hex_encode(const std::array<std::uint8_t, N>& bytes) {
    return hex_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), N));
}

// Whether the text is exactly 64 hexadecimal digits (either case).
bool is_sha256_hex(std::string_view text);

} // namespace tarvikd::release
