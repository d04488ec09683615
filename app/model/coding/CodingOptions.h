#pragma once

// How a decoder reads and an encoder writes, where a reader stands in its document, and the codec
// each type reads and writes through (see Codecs.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::model {

enum class DateDecoding {
    flexible,         // ISO 8601 text (with, then without fractional seconds) or seconds since 2001
    referenceSeconds, // a number of seconds since 2001-01-01
    iso8601,          // ISO 8601 text without fractional seconds only
    unixSeconds,      // a number of seconds since 1970-01-01
    unixMilliseconds, // a number of milliseconds since 1970-01-01
};

enum class DateEncoding { referenceSeconds, iso8601, unixSeconds, unixMilliseconds };

struct DecoderOptions {
    bool convertKeys = true;
    DateDecoding dates = DateDecoding::flexible;
    // Set by the decoder for a document nested deeper than the parse allows: every value deeper
    // than this fails to read (a DecodingError, which a lenient reader drops), not the document.
    std::size_t maxDepth = 0;
};

struct EncoderOptions {
    bool convertKeys = true;
    DateEncoding dates = DateEncoding::referenceSeconds;
};

// One step of a coding path: a key or a list index, linked to its container's step.
struct PathNode {
    const PathNode* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    enum class Type : unsigned char { root, key, index } type = Type::root;

    std::vector<std::string> toPath() const;
};

// Specialised for each type a record holds (see Codecs.h).
template <class T, class Enable = void> struct Codec;

} // namespace tarvik::model
