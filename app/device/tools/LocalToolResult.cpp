#include "device/tools/LocalToolResult.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

bool writable(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::double_:
        return std::isfinite(value.get_double());
    case boost::json::kind::array:
        for (const auto& e : value.get_array())
            if (!writable(e))
                return false;
        return true;
    case boost::json::kind::object:
        for (const auto& m : value.get_object())
            if (!writable(m.value()))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace

QString jsonText(const boost::json::value& value) {
    if (!(value.is_object() || value.is_array()) || !writable(value))
        return u"{}"_s;
    try {
        return QString::fromUtf8(model::JSONEncoder::serialize(value));
    } catch (...) {
        return u"{}"_s;
    }
}

} // namespace tarvik::device
