/*
 * Short templates that turn JSON text into a payload type and back through the shared encoder and
 * decoder, so that a test can state its input and its expectation in one line each.
 */
#pragma once

#include "model/coding/CodingJSON.h"

#include <QString>

#include <boost/json.hpp>

#include <ostream>

#include <string_view>

namespace tarvik::model::test {

template <class T> T decodeJSON(std::string_view json) {
    return sharedJSONDecoder().decode<T>(json);
}

template <class T> boost::json::object encodeObject(const T& value) {
    return sharedJSONEncoder().encodeValue(value).as_object();
}

// Written through the shared encoder and read back through the shared decoder.
template <class T> T roundTrip(const T& value) {
    return sharedJSONDecoder().decode<T>(sharedJSONEncoder().encode(value));
}

// Only a DecodingError counts as a refusal; an exception of another type leaves this function and
// fails the test that called it.
template <class T> bool decodes(std::string_view json) {
    try {
        (void)decodeJSON<T>(json);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

inline std::vector<std::string> keysOf(const boost::json::object& o) {
    std::vector<std::string> keys;
    for (const auto& m : o)
        keys.emplace_back(m.key());
    return keys;
}

} // namespace tarvik::model::test

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
