/*
 * Hashes buffers with libsodium, and writes and checks hexadecimal text.
 */
#include "release/Digest.h"

#include <sodium.h>

namespace tarvikd::release {

std::array<std::uint8_t, 32> sha256_digest(std::string_view data) {
    std::array<std::uint8_t, 32> out{};
    crypto_hash_sha256(out.data(), reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return out;
}

std::string hex_encode(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        // The unsigned cast keeps bytes above 127 from becoming negative indexes: 0xAF yields
        // digits 10 and 15, "af".
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Accepts upper case although hex_encode writes lower case, so comparing the two as text needs one
// case.
bool is_sha256_hex(std::string_view text) {
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace tarvikd::release
