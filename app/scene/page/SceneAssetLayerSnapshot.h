#pragma once

#include "scene/grid/GridMembership.h"

#include "model/assets/Asset.h"
#include "model/assets/SceneLayer.h"
#include "store/state/SceneState.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tarvik::scene {

// The cells of a scene page sorted into the groups the page shows: child scenes, job cards, plain
// cells, provider accounts and one section per layer of the scene that holds a cell. A plain value;
// every list keeps the order of the page's cells. The cells are records of their own, shared with
// the sections' grids they are handed to.
struct SceneAssetLayerSnapshot {
    using Cells = std::vector<grid::SharedAsset>;
    struct LayerSection {
        model::SceneLayerInfo layer;
        Cells assets;
    };

    Cells scenes;
    Cells jobs;
    Cells assets;
    Cells accounts;
    std::vector<LayerSection> layerSections; // by sortOrder, then slug
    // The scene holds at least one cell of its own content (not only job cards or set-up cells).
    bool hasRealSceneAssets = false;

    // A cell equal to the store's record of it in `held` shares that record instead of a copy.
    static SceneAssetLayerSnapshot make(const std::vector<model::Asset>& cells,
                                        const std::vector<model::SceneLayerInfo>& layers,
                                        const store::CellMap* held = nullptr);

    // Where make() puts a cell, given the ids of the scene's layers.
    struct Placement {
        enum class Group { none, scenes, jobs, assets, accounts, layer };
        Group group = Group::none;
        QString layerId;   // for a layer's cell
        bool real = false; // counts towards hasRealSceneAssets
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    static Placement placementOf(const model::Asset& cell, const QSet<QString>& layerIds);
    // Only the cells whose name, description or type contains the trimmed query, ignoring case;
    // layer sections left empty are dropped. An empty query gives the snapshot as it is.
    SceneAssetLayerSnapshot filtered(const QString& query) const;

    bool isEmpty() const {
        return scenes.empty() && jobs.empty() && assets.empty() && accounts.empty() && layerSections.empty();
    }
};

} // namespace tarvik::scene
