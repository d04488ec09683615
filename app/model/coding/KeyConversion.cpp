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

    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= middle.size()) {
        const auto end = middle.find('_', start);
        const auto piece =
            middle.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (pieces.size() <= 1)
        return std::string(key);

    std::string out;
    out.reserve(key.size());
    out.append(key.substr(0, first));
    for (char c : pieces[0])
        out.push_back(toLower(c));
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        char previous = '\0';
        for (char c : pieces[p]) {
            if (isLower(c) && !isLetter(previous))
                out.push_back(toUpper(c));
            else if (isUpper(c) && isLetter(previous))
                out.push_back(toLower(c));
            else
                out.push_back(c);
            previous = c;
        }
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
