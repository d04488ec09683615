#pragma once

#include "model/assets/AssetViewConfig.h"
#include "model/assets/ConfigFieldDefinition.h"
#include "model/assets/SceneLayer.h"
#include "model/coding/Coding.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {

// What a transfer does with the cell.
enum class AssetTransferMode { move, copy };

// The bodies and answers of the calls that arrange the cells of a scene: their view configurations,
// layers, owners and transfers.

// Many view configurations in one request, in the order given.
struct ReorderBody {
    struct Update {
        QString assetId;
        model::AssetViewConfig viewConfig;

        void encode(model::KeyedWriter& w) const;
    };
    std::vector<Update> updates;

    void encode(model::KeyedWriter& w) const;
};

struct TransferBody {
    QString targetSceneId;
    AssetTransferMode mode = AssetTransferMode::move;
    bool includeViewConfig = true;

    void encode(model::KeyedWriter& w) const;
};

struct CopySceneBody {
    QString targetWorldId;
    std::optional<QString> name;

    void encode(model::KeyedWriter& w) const;
};

// The layers of the scene after one was created; the new one is the last.
struct LayersBody {
    std::optional<std::vector<model::SceneLayerInfo>> layers;

    static LayersBody decode(const model::KeyedReader& r);
};

// Where a cell landed after a layer move.
struct LayerResponse {
    std::optional<QString> layerSlug;
    std::optional<QString> layerId;
    std::optional<QString> layerValue;

    static LayerResponse decode(const model::KeyedReader& r);
};

// The choices of a cell's select fields, by field name. Read with exact keys.
struct FieldOptionsBody {
    std::map<QString, std::vector<model::SelectOption>> options;

    static FieldOptionsBody decode(const model::KeyedReader& r);
};

// The cell a transfer resulted in. Read with exact keys.
struct TransferOutcome {
    QString assetId;

    static TransferOutcome decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

template <> struct tarvik::model::EnumTraits<tarvik::api::AssetTransferMode> {
    static constexpr std::array<EnumText<tarvik::api::AssetTransferMode>, 2> table{{
        {tarvik::api::AssetTransferMode::move, "move"},
        {tarvik::api::AssetTransferMode::copy, "copy"},
    }};
    static constexpr std::optional<tarvik::api::AssetTransferMode> fallback = std::nullopt;
};
