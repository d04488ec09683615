#pragma once

#include "KeyValuePair.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "status" kind. Reading never fails on an object: the state and message come
// from the first non-blank candidate, with fixed texts when none has one.
struct StatusWidgetData {
    QString state;
    QString message;
    std::optional<std::vector<KeyValuePair>> details;
    std::optional<QString> url;

    // The nested "status" object some servers send instead of top-level texts.
    struct NestedStatus {
        std::optional<QString> state;
        std::optional<QString> message;
        TK_RECORD(NestedStatus, TK_FIELD(state, optional), TK_FIELD(message, optional))
    };

    TK_RECORD_FIELDS(StatusWidgetData, state, message, details, url)

    static StatusWidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // Blank: nothing left after removing spaces and tabs (Unicode space separators and the
    // character tabulation; line breaks are not white space here) from both ends.
    static bool isBlank(const QString& text);
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::StatusWidgetData)
