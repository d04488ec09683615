#pragma once

#include "model/assets/AssetViewConfig.h"
#include "model/assets/ConfigFieldDefinition.h"
#include "model/assets/SceneLayer.h"
#include "model/coding/Record.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {

// What a transfer does with the cell.
enum class AssetTransferMode { move, copy };

} // namespace tarvik::api

template <> struct tarvik::model::EnumTraits<tarvik::api::AssetTransferMode> {
    static constexpr std::array<EnumText<tarvik::api::AssetTransferMode>, 2> table{{
        {tarvik::api::AssetTransferMode::move, "move"},
        {tarvik::api::AssetTransferMode::copy, "copy"},
    }};
    static constexpr std::optional<tarvik::api::AssetTransferMode> fallback = std::nullopt;
};

namespace tarvik::api {

// The bodies and answers of the calls that arrange the cells of a scene: their view configurations,
// layers, owners and transfers.

// Many view configurations in one request, in the order given.
struct ReorderBody {
    struct Update {
        QString assetId;
        model::AssetViewConfig viewConfig;

        TK_RECORD(Update, TK_FIELD_WRITE(assetId, "asset_id"), TK_FIELD_WRITE(viewConfig, "view_config"))
    };
    std::vector<Update> updates;

    TK_RECORD(ReorderBody, TK_FIELD_WRITE(updates, "updates"))
};

struct TransferBody {
    QString targetSceneId;
    AssetTransferMode mode = AssetTransferMode::move;
    bool includeViewConfig = true;

    TK_RECORD(TransferBody, TK_FIELD_WRITE(targetSceneId, "target_scene_id"), TK_FIELD_WRITE(mode, "mode"),
              TK_FIELD_WRITE(includeViewConfig, "include_view_config"))
};

struct CopySceneBody {
    QString targetWorldId;
    std::optional<QString> name;

    TK_RECORD(CopySceneBody, TK_FIELD_WRITE(targetWorldId, "target_world_id"), TK_FIELD_WRITE(name, "name"))
};

// The layers of the scene after one was created; the new one is the last.
struct LayersBody {
    std::optional<std::vector<model::SceneLayerInfo>> layers;

    TK_RECORD(LayersBody, TK_FIELD(layers, optional))
};

// Where a cell landed after a layer move.
struct LayerResponse {
    std::optional<QString> layerSlug;
    std::optional<QString> layerId;
    std::optional<QString> layerValue;

    TK_RECORD(LayerResponse, TK_FIELD(layerSlug, optional), TK_FIELD(layerId, optional),
              TK_FIELD(layerValue, optional))
};

// The choices of a cell's select fields, by field name. Read with exact keys.
struct FieldOptionsBody {
    std::map<QString, std::vector<model::SelectOption>> options;

    TK_RECORD(FieldOptionsBody, TK_FIELD(options, required))
};

// The cell a transfer resulted in. Read with exact keys.
struct TransferOutcome {
    QString assetId;

    TK_RECORD(TransferOutcome, TK_FIELD_AS(assetId, "asset_id", required))
};

} // namespace tarvik::api
