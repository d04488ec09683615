/*
 * Converts between bytes and standard Base64 text. The encoder and the strict decoder rely on
 * libsodium, while the lenient decoder collects the bits itself because it accepts text the strict
 * one refuses.
 */
#include "release/Base64.h"

#include <sodium.h>

namespace tarvikd::release {

std::string encode_base64(std::string_view bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating NUL
    return out;
}

std::optional<std::string> decode_base64_strict(std::string_view text) {
    // An upper bound, cut to the real length at the end: 10 characters reserve 10 / 4 * 3 + 3 = 9
    // bytes.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t len = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    // Given an end pointer, libsodium can succeed after stopping at a foreign character, so unread
    // text has to be refused here.
    if (end != text.data() + text.size())
        return std::nullopt;
    out.resize(len);
    return out;
}

std::optional<std::string> decode_base64_lenient(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char ch : text) {
        if (ch == '\n' || ch == '\r' || ch == '=')
            continue;
        unsigned v;
        if (ch >= 'A' && ch <= 'Z')
            v = static_cast<unsigned>(ch - 'A');
        else if (ch >= 'a' && ch <= 'z')
            v = static_cast<unsigned>(ch - 'a') + 26;
        else if (ch >= '0' && ch <= '9')
            v = static_cast<unsigned>(ch - '0') + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else
            return std::nullopt;
        // `count` is the number of bits not yet written. "TQ==" gives 19 and 16, so bits is 1232
        // and count 12; 1232 >> 4 is 77, "M", and the last 4 bits are dropped.
        bits = (bits << 6) | v;
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

} // namespace tarvikd::release
