#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvik::model {

// "agent_id" → "agentId", "camera_3d" → "camera3D", "_private_key_" → "_privateKey_".
// Leading and trailing underscores stay; the part between them is split at underscores (empty pieces
// dropped); a single piece is used unchanged; otherwise the first piece is lower-cased and in each later
// piece a lower-case letter that does not follow a letter is upper-cased and an upper-case letter that
// follows a letter is lower-cased.
std::string convertFromSnakeCase(std::string_view key);

// "externalId" → "external_id", "URLString" keeps the writer's word rules; names without upper-case
// letters are unchanged ("is_infrastructure").
std::string convertToSnakeCase(std::string_view key);

// True when convertFromSnakeCase would give back the key unchanged without looking further. (Keys
// and member names are short: eight bytes at a time, or four, in the key's own bytes, beat a call.)
inline bool hasNoUnderscore(std::string_view key) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    constexpr std::uint64_t kUnderscores = 0x5F * kOnes;
    // Whether a byte of the word is an underscore: the classic test for a zero byte, exact as a whole.
    const auto holds = [](std::uint64_t word) {
        word ^= kUnderscores;
        return ((word - kOnes) & ~word & kHighs) != 0;
    };
    const char* p = key.data();
    std::size_t n = key.size();
    if (n >= 8) {
        std::uint64_t word = 0;
        for (; n > 8; p += 8, n -= 8) {
            std::memcpy(&word, p, 8);
            if (holds(word))
                return false;
        }
        std::memcpy(&word, p + n - 8, 8); // the last eight bytes, some of them looked at already
        return !holds(word);
    }
    if (n >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return !holds(first | static_cast<std::uint64_t>(last) << 32);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == '_')
            return false;
    return true;
}
inline bool hasNoUpperCase(std::string_view key) {
    for (char c : key)
        if (c >= 'A' && c <= 'Z')
            return false;
    return true;
}

} // namespace tarvik::model
