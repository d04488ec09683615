#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/Asset.h"
#include "model/workspace/TKScene.h"
#include "providers/SceneCells.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

namespace tarvik::providers {

// What the add-to-scene sheet gives the page of one provider.
struct ProviderBrowseHost {
    model::TKScene scene;
    api::Provider provider;
    std::vector<api::Provider> providers;
    SceneCells* sceneCells = nullptr; // the sheet's list of the scene's cells, read and written here
    std::function<void(const model::Asset&)> onAssetAdded;
    std::function<void(const model::Asset&)> onAssetRemoved;
    // Reloads the sheet's providers; awaited after a connection.
    std::function<QCoro::Task<void>()> onProvidersReload;

    // The scene's cells; none without the sheet's list.
    const std::vector<model::Asset>& cells() const {
        static const std::vector<model::Asset> none;
        return sceneCells ? sceneCells->cells() : none;
    }
};

} // namespace tarvik::providers
