#pragma once

#include "model/coding/Coding.h"
#include "model/coding/TKDate.h"

#include <optional>

namespace tarvik::api {

// A time the server sends as text, read when the record is: an ISO 8601 internet date-time with or
// without fractional seconds (zone required). A text that is no such time is kept as present but
// unread, which the conversions take as "now". A member that is not a text fails as a text would.
struct ServerDate {
    std::optional<model::TKDate> time;

    static ServerDate decode(const model::ValueReader& v);
    model::TKDate orNow(model::TKDate now) const { return time.value_or(now); }

    bool operator==(const ServerDate&) const = default;
};

} // namespace tarvik::api
