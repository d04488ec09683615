/*
 * Splits and trims text by decoding it one character at a time, so cuts fall on character
 * boundaries and white space of several bytes is removed whole. The results are views into the
 * caller's text and must not outlive it; nothing is copied.
 */
#include "Utf8.h"

namespace tarvikd {

bool is_unicode_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

namespace {

// Walks valid UTF-8; calls f(cp, begin, end) for every character, stops when f returns false.
template <class F> void for_each_char(std::string_view text, F f) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A length of 0 means no sequence could be read; stepping one byte as U+FFFD, which is not
        // white space, keeps the loop moving.
        const Utf8Sequence seq = read_utf8_sequence(text, i);
        const std::size_t n = seq.length == 0 ? 1 : seq.length;
        const char32_t cp = seq.length == 0 ? 0xFFFD : seq.code_point;
        if (!f(cp, i, i + n))
            return;
        i += n;
    }
}

} // namespace

std::string_view trim_unicode_space(std::string_view text) {
    // No character begins at text.size(), so that value marks "nothing found yet". For " a b "
    // first becomes 1 and last 4, giving "a b".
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
    // end keeps its initial value when the token runs to the end of the text; "  12 kB" gives 2
    // and 4.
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
        // Tested before multiplying, since unsigned overflow would wrap silently: after
        // 1844674407370955161 a final 5 still fits, a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace tarvikd
