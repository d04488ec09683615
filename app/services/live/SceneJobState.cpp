/*
 * Reads and writes the cells a job owns, with the same keys in both directions.
 */
#include "SceneJobState.h"

#include "model/assets/WidgetData.h"

namespace tarvik::services::live {

OwnedAssetFields OwnedAssetFields::decode(const model::KeyedReader& r) {
    return {model::CellPayload::of(r.optional<model::WidgetData>("data"))};
}

void OwnedAssetFields::encode(model::KeyedWriter& w) const {
    w.encode("data", data);
}

OwnedAsset OwnedAsset::decode(const model::KeyedReader& r) {
    // The values fill the fields by position, and the first three are all QString: a swapped order
    // would still compile.
    return {r.decode<QString>("id"), r.decode<QString>("type"), r.decode<QString>("name"),
            r.optional<OwnedAssetFields>("fields")};
}

void OwnedAsset::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("type", type);
    w.encode("name", name);
    w.encode("fields", fields);
}

} // namespace tarvik::services::live
