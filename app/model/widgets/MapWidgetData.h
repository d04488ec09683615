#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "map" kind. Its pins are kept as they came, untouched, until the map view
// gives them a shape; a missing or null list is none.
struct MapWidgetData {
    std::vector<boost::json::value> pins;
    std::optional<QString> url;

    TK_RECORD_FIELDS(MapWidgetData, pins, url)

    static MapWidgetData decode(const KeyedReader& r) {
        return {r.value<std::vector<boost::json::value>>("pins", {}), r.optional<QString>("url")};
    }
    void encode(KeyedWriter& w) const {
        w.encode("pins", pins);
        w.encode("url", url);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MapWidgetData)
