/*
 * Spells out the keys under which requests that arrange a scene's cells are written and their
 * answers read. The request bodies here only encode and the answers only decode; a ReorderBody
 * nests its Update records under "updates".
 */
#include "ArrangementRecords.h"

namespace tarvik::api {

using model::KeyedReader;
using model::KeyedWriter;

void ReorderBody::Update::encode(KeyedWriter& w) const {
    w.encode("asset_id", assetId);
    w.encode("view_config", viewConfig);
}

void ReorderBody::encode(KeyedWriter& w) const {
    w.encode("updates", updates);
}

void TransferBody::encode(KeyedWriter& w) const {
    w.encode("target_scene_id", targetSceneId);
    // The mode goes out as its EnumTraits text, so AssetTransferMode::copy is sent as "copy".
    w.encode("mode", mode);
    w.encode("include_view_config", includeViewConfig);
}

void CopySceneBody::encode(KeyedWriter& w) const {
    w.encode("target_world_id", targetWorldId);
    w.encode("name", name);
}

LayersBody LayersBody::decode(const KeyedReader& r) {
    // An absent "layers" leaves the member empty instead of failing the decode.
    return {r.optional<std::vector<model::SceneLayerInfo>>("layers")};
}

LayerResponse LayerResponse::decode(const KeyedReader& r) {
    // These answer keys are camelCase, unlike the snake_case keys of the requests above.
    return {r.optional<QString>("layerSlug"), r.optional<QString>("layerId"),
            r.optional<QString>("layerValue")};
}

FieldOptionsBody FieldOptionsBody::decode(const KeyedReader& r) {
    return {r.decode<std::map<QString, std::vector<model::SelectOption>>>("options")};
}

TransferOutcome TransferOutcome::decode(const KeyedReader& r) {
    return {r.decode<QString>("asset_id")};
}

} // namespace tarvik::api
