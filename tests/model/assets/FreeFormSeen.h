#pragma once

#include "model/assets/AnyCodable.h"

#include <boost/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>

// What a reader of a free-form value sees, as one text two reads of the same bytes can be compared
// by: its kind, each entry of a map in order with its value, and the bits of every number. The model
// tests and the fuzzer that compares the two readers share it.
namespace tarvik::model::test {

inline std::string seenJSON(const boost::json::value& json) {
    switch (json.kind()) {
    case boost::json::kind::double_: {
        const double d = json.get_double();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return "d" + std::to_string(bits);
    }
    case boost::json::kind::array: {
        std::string out = "[";
        for (const auto& e : json.get_array())
            out += seenJSON(e) + ",";
        return out + "]";
    }
    case boost::json::kind::object: {
        std::string out = "{";
        for (const auto& m : json.get_object())
            out += std::string(m.key()) + ":" + seenJSON(m.value()) + ",";
        return out + "}";
    }
    default:
        return boost::json::serialize(json);
    }
}

inline std::string seen(const AnyCodable& v) {
    return std::to_string(int(v.kind())) + seenJSON(v.json());
}

inline std::string seen(const AnyCodableMap& map) {
    std::string out = std::to_string(map.size()) + "{";
    for (const auto& [key, value] : map)
        out += key.toStdString() + "=" + seen(value) + ",";
    return out + "}";
}

} // namespace tarvik::model::test
