#include "scene/page/SceneAssetLayerSnapshot.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const QSet<QString>& setupCellTypes() {
    static const QSet<QString> types{u"tarvik/builder"_s, u"tarvik/onboarding"_s};
    return types;
}

bool matches(const model::Asset& cell, const QString& query) {
    const auto has = [&](const QString& text) { return text.contains(query, Qt::CaseInsensitive); };
    return has(cell.name) || has(cell.description) || (cell.type && has(*cell.type));
}

std::vector<model::Asset> keepMatching(const std::vector<model::Asset>& cells, const QString& query) {
    std::vector<model::Asset> kept;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(kept),
                 [&](const model::Asset& cell) { return matches(cell, query); });
    return kept;
}

} // namespace

SceneAssetLayerSnapshot SceneAssetLayerSnapshot::make(const std::vector<model::Asset>& cells,
                                                      const std::vector<model::SceneLayerInfo>& layers) {
    QSet<QString> layerIds;
    for (const auto& layer : layers)
        layerIds.insert(layer.id);

    SceneAssetLayerSnapshot snapshot;
    QHash<QString, std::vector<model::Asset>> byLayer;
    for (const auto& cell : cells) {
        const QString group = cell.group.value_or(QString());
        const bool hasGroup = cell.group.has_value();
        const bool isScenes = hasGroup && group == u"Scenes"_s;
        const bool isJobs = hasGroup && group == u"Jobs"_s;
        const bool isAccounts = hasGroup && group == u"Accounts"_s;
        if (isScenes) {
            snapshot.scenes.push_back(cell);
            snapshot.hasRealSceneAssets = true;
            continue;
        }
        const bool setup =
            cell.isInfrastructure.value_or(false) || setupCellTypes().contains(cell.type.value_or(QString()));
        if (setup) {
            if (isJobs)
                snapshot.jobs.push_back(cell);
            else if (isAccounts)
                snapshot.accounts.push_back(cell);
            continue;
        }
        if (isJobs) {
            snapshot.jobs.push_back(cell);
            continue;
        }
        snapshot.hasRealSceneAssets = true;
        if (isAccounts)
            snapshot.accounts.push_back(cell);
        else if (cell.layerId && layerIds.contains(*cell.layerId))
            byLayer[*cell.layerId].push_back(cell);
        else
            snapshot.assets.push_back(cell);
    }

    std::vector<model::SceneLayerInfo> ordered = layers;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return a.slug < b.slug;
    });
    for (const auto& layer : ordered) {
        auto found = byLayer.find(layer.id);
        if (found == byLayer.end() || found->empty())
            continue;
        snapshot.layerSections.push_back({layer, std::move(*found)});
        byLayer.erase(found); // a layer listed twice gets one section
    }
    return snapshot;
}

SceneAssetLayerSnapshot SceneAssetLayerSnapshot::filtered(const QString& query) const {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return *this;
    SceneAssetLayerSnapshot result;
    result.scenes = keepMatching(scenes, trimmed);
    result.jobs = keepMatching(jobs, trimmed);
    result.assets = keepMatching(assets, trimmed);
    result.accounts = keepMatching(accounts, trimmed);
    for (const auto& section : layerSections) {
        auto kept = keepMatching(section.assets, trimmed);
        if (!kept.empty())
            result.layerSections.push_back({section.layer, std::move(kept)});
    }
    result.hasRealSceneAssets = hasRealSceneAssets;
    return result;
}

} // namespace tarvik::scene
