#pragma once

// What the readers of the coding layer share: their look at the value they read (a word of a tape or
// a Boost.JSON value), the names of kinds their errors give, and the depth bound of a deep document.
// Used by the readers only.

#include "Coding.h"
#include "JSONTape.h"

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvik::model::reading {

using detail::JSONTape;

inline const std::uint64_t* tapeWord(const void* value) {
    return static_cast<const std::uint64_t*>(value);
}
inline char tapeKind(const void* value) {
    return JSONTape::kind(tapeWord(value));
}
inline const boost::json::value& boostValue(const void* value) {
    return *static_cast<const boost::json::value*>(value);
}

// A kind as an error names it ("a string"), of a parsed value or of a tape's word.
std::string kindName(const boost::json::value& v);
std::string kindName(char tapeKind);
// A double as JSON writes it.
std::string doubleText(double d);

// A text of the document (a value or a member name) as a QString: a tape makes it through its table
// of shared texts.
inline QString textOf(const JSONTape* tape, std::string_view utf8) {
    return tape ? tape->textValue(utf8) : detail::textOfUtf8(utf8);
}

std::size_t depthOf(const PathNode& node);
// The container levels a value at `node` may still hold, itself included.
std::size_t depthLeftAt(const DecoderOptions& options, const PathNode& node);
// Throws when the parsed value holds containers more than `left` levels deep (itself included).
void requireDepthOfAll(std::vector<std::pair<const boost::json::value*, std::size_t>> pending,
                       std::size_t left, const PathNode& node);
void requireDepthAtMost(const boost::json::value& value, std::size_t left, const PathNode& node);

// The same for a container's elements or members, the container itself one level.
template <class Container>
void requireDepthAtMost(const Container& container, std::size_t left, const PathNode& node) {
    if (left == 0)
        throw DecodingError(DecodingError::Kind::dataCorrupted, node.toPath(),
                            DecodingError::kNestedTooDeeply);
    std::vector<std::pair<const boost::json::value*, std::size_t>> pending;
    for (const auto& element : container) {
        if constexpr (std::is_same_v<Container, boost::json::object>)
            pending.emplace_back(&element.value(), 1);
        else
            pending.emplace_back(&element, 1);
    }
    requireDepthOfAll(std::move(pending), left, node);
}

} // namespace tarvik::model::reading
