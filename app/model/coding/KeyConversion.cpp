#include "KeyConversion.h"

#include <vector>

namespace tarvik::model {

namespace {
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isLetter(char c) {
    return isUpper(c) || isLower(c);
}
char toLower(char c) {
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::string convertFromSnakeCase(std::string_view key) {
    if (hasNoUnderscore(key))
        return std::string(key);
    const auto first = key.find_first_not_of('_');
    if (first == std::string_view::npos)
        return std::string(key);
    const auto last = key.find_last_not_of('_');
    const std::string_view middle = key.substr(first, last - first + 1);

    // The middle begins and ends with something other than an underscore, so an underscore in it parts two
    // pieces; without one it is a single piece, used unchanged.
    if (hasNoUnderscore(middle))
        return std::string(key);

    // Streamed, piece by piece: no list of pieces, and a key that fits the string's own buffer
    // (most do) needs no allocation at all.
    std::string out;
    out.reserve(key.size());
    out.append(key.substr(0, first));
    std::size_t i = 0;
    for (; middle[i] != '_'; ++i)
        out.push_back(toLower(middle[i]));
    char previous = '\0';
    for (; i < middle.size(); ++i) {
        const char c = middle[i];
        if (c == '_') {
            previous = '\0'; // a new piece starts after the underscores
            continue;
        }
        if (isLower(c) && !isLetter(previous))
            out.push_back(toUpper(c));
        else if (isUpper(c) && isLetter(previous))
            out.push_back(toLower(c));
        else
            out.push_back(c);
        previous = c;
    }
    out.append(key.substr(last + 1));
    return out;
}

std::string convertToSnakeCase(std::string_view key) {
    if (key.empty() || hasNoUpperCase(key))
        return std::string(key);

    auto findFrom = [&](std::size_t from, bool (*pred)(char)) {
        for (std::size_t i = from; i < key.size(); ++i)
            if (pred(key[i]))
                return i;
        return std::string_view::npos;
    };

    std::vector<std::string_view> words;
    std::size_t wordStart = 0;
    std::size_t searchStart = 1;
    while (searchStart < key.size()) {
        const auto upper = findFrom(searchStart, isUpper);
        if (upper == std::string_view::npos)
            break;
        words.push_back(key.substr(wordStart, upper - wordStart));
        const auto lower = findFrom(upper, isLower);
        if (lower == std::string_view::npos) {
            wordStart = upper;
            searchStart = key.size();
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            const auto beforeLower = lower - 1;
            words.push_back(key.substr(upper, beforeLower - upper));
            wordStart = beforeLower;
        }
        searchStart = lower + 1;
    }
    words.push_back(key.substr(wordStart));

    std::string out;
    out.reserve(key.size() + words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out.push_back('_');
        for (char c : words[i])
            out.push_back(toLower(c));
    }
    return out;
}

} // namespace tarvik::model
