#pragma once

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "map" kind. Its pins are kept as they came, untouched, until the map view
// gives them a shape; a missing or null list is none.
struct MapWidgetData {
    std::vector<AnyCodable> pins;
    std::optional<QString> url;

    TK_RECORD(MapWidgetData, TK_FIELD(pins, default), TK_FIELD(url, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MapWidgetData)
