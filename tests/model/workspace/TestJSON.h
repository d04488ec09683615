#pragma once

// Small helpers for the workspace record tests: decode from inline JSON, encode to a parsed value.

#include "model/coding/CodingJSON.h"

#include <QString>

#include <string_view>

namespace tarvik::model::testing {

template <class T> T decodeShared(std::string_view json) {
    return sharedJSONDecoder().decode<T>(json);
}
template <class T> T decodePlain(std::string_view json) {
    return plainJSONDecoder().decode<T>(json);
}

template <class T> boost::json::object encodeShared(const T& value) {
    return sharedJSONEncoder().encodeValue(value).as_object();
}

// Writes through the shared encoder and reads the bytes back through the shared decoder.
template <class T> T roundTrip(const T& value) {
    return sharedJSONDecoder().decode<T>(sharedJSONEncoder().encode(value));
}

inline std::vector<std::string> keysOf(const boost::json::object& o) {
    std::vector<std::string> keys;
    for (const auto& m : o)
        keys.emplace_back(m.key());
    return keys;
}

} // namespace tarvik::model::testing
