#pragma once

// The numbers of parsed documents as the coding layer holds them.

#include <boost/json/value.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarvik::model {

// Calls `visit` on every number of the value, at any depth, in place: for rewriting numbers.
template <class Visit> void forEachNumber(boost::json::value& json, Visit&& visit) {
    switch (json.kind()) {
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        visit(json);
        break;
    case boost::json::kind::array:
        for (auto& e : json.get_array())
            forEachNumber(e, visit);
        break;
    case boost::json::kind::object:
        for (auto& m : json.get_object())
            forEachNumber(m.value(), visit);
        break;
    default:
        break;
    }
}

// The held form of untyped values' numbers (see AnyCodable): a whole number within the 64-bit range
// is an int64, any other finite number a double, and a number past the double range null. These give
// the int64 a number is held as, or none.
inline std::optional<std::int64_t> heldInteger(std::uint64_t u) {
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(u);
}
// 2^63 is exactly representable and is the first value past the range; -2^63 as a double is what
// integer texts just below the range round to, so it stays a double.
inline std::optional<std::int64_t> heldInteger(double d) {
    if (!std::isfinite(d) || std::trunc(d) != d || d <= -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

} // namespace tarvik::model
