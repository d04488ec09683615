#pragma once

#include "KeyValuePair.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "key_value" kind. Its pairs are read leniently: a missing or unreadable list
// (one bad pair included) gives no pairs instead of failing the cell.
struct KeyValueWidgetData {
    std::vector<KeyValuePair> pairs;
    std::optional<QString> title;
    std::optional<QString> url;

    TK_RECORD(KeyValueWidgetData, TK_FIELD(pairs, lenient), TK_FIELD(title, optional),
              TK_FIELD(url, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::KeyValueWidgetData)
