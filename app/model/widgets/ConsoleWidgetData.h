#pragma once

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <vector>

namespace tarvik::model {

// One session of a console payload. Its members are kept as they came, untouched, until the
// console view gives them a shape; it reads from and writes to one JSON object.
struct ConsoleSession {
    AnyCodable members; // always an object

    friend bool operator==(const ConsoleSession&, const ConsoleSession&) = default;
    void hash(Hasher& h) const { members.hash(h); }

    static ConsoleSession decode(const ValueReader& v) {
        if (!v.isObject())
            v.typeMismatch("Dictionary<String, Any>");
        return {AnyCodable::decode(v)};
    }
    void encode(ValueWriter& w) const { members.encode(w); }
};

// The payload of the "console" kind: its sessions under "sessions" (a missing or null list is none).
struct ConsoleWidgetData {
    std::vector<ConsoleSession> sessions;

    TK_RECORD(ConsoleWidgetData, TK_FIELD(sessions, default))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ConsoleSession)
TK_STD_HASH(tarvik::model::ConsoleWidgetData)
