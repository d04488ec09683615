#pragma once

// The coding layer for code that builds or looks into Boost.JSON values itself: raw free-form values,
// request bodies put together by hand, documents from parseJSON. Records read and write through
// "Coding.h" alone.

#include "Coding.h"

#include <boost/json.hpp>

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

} // namespace tarvik::model
