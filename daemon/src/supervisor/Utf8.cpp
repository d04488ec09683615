#include "Utf8.h"

namespace tarvikd {
namespace {

// Length of the well-formed sequence starting at bytes[i], or 0 when the byte there starts none.
// `valid_prefix` receives the length of the longest prefix that could still begin a valid sequence.
std::size_t sequence_length(std::string_view bytes, std::size_t i, std::size_t& valid_prefix,
                            char32_t* out = nullptr) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    valid_prefix = 1;
    if (b0 < 0x80) {
        if (out)
            *out = b0;
        return 1;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= bytes.size())
            return 0;
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (b < l || b > h)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
        valid_prefix = k + 1;
    }
    if (out)
        *out = cp;
    return need + 1;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0, prefix = 0;
    while (i < bytes.size()) {
        const std::size_t n = sequence_length(bytes, i, prefix);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0, prefix = 0;
    while (i < bytes.size()) {
        const std::size_t n = sequence_length(bytes, i, prefix);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += prefix;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool is_unicode_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

namespace {

// Walks valid UTF-8; calls f(cp, begin, end) for every character, stops when f returns false.
template <class F> void for_each_char(std::string_view text, F f) {
    std::size_t i = 0, prefix = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t n = sequence_length(text, i, prefix, &cp);
        if (n == 0) {
            n = 1;
            cp = 0xFFFD;
        }
        if (!f(cp, i, i + n))
            return;
        i += n;
    }
}

} // namespace

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t first = text.size(), last = 0;
    for_each_char(text, [&](char32_t cp, std::size_t b, std::size_t e) {
        if (!is_unicode_space(cp)) {
            if (first == text.size())
                first = b;
            last = e;
        }
        return true;
    });
    if (first == text.size())
        return {};
    return text.substr(first, last - first);
}

std::string_view first_token(std::string_view text) {
    std::size_t begin = text.size(), end = text.size();
    for_each_char(text, [&](char32_t cp, std::size_t b, std::size_t) {
        if (is_unicode_space(cp)) {
            if (begin != text.size()) {
                end = b;
                return false;
            }
        } else if (begin == text.size()) {
            begin = b;
        }
        return true;
    });
    if (begin == text.size())
        return {};
    return text.substr(begin, end - begin);
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace tarvikd
