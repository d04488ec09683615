/*
 * Sorts a flat list of cells into the sections of a page: scenes, jobs, accounts, loose assets and
 * one section for a layer that has cells. make() has placementOf() choose a group for each cell,
 * counts the groups, then fills the lists in a second pass and puts the layer sections in order.
 * filtered() narrows a finished snapshot by a text query. The lists hold shared pointers, so a
 * filtered snapshot points at the same cells instead of copying them.
 */
#include "scene/page/SceneAssetLayerSnapshot.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const QSet<QString>& setupCellTypes() {
    static const QSet<QString> types{u"tarvik/builder"_s, u"tarvik/onboarding"_s};
    return types;
}

// A substring match that ignores case, on name, description or type; a cell without a type can
// still match by the other two. An empty query would match everything, which filtered() rules out
// beforehand.
bool matches(const model::Asset& cell, const QString& query) {
    const auto has = [&](const QString& text) { return text.contains(query, Qt::CaseInsensitive); };
    return has(cell.name) || has(cell.description) || (cell.type && has(*cell.type));
}

SceneAssetLayerSnapshot::Cells keepMatching(const SceneAssetLayerSnapshot::Cells& cells,
                                            const QString& query) {
    SceneAssetLayerSnapshot::Cells kept;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(kept),
                 [&](const grid::SharedAsset& cell) { return matches(*cell, query); });
    return kept;
}

} // namespace

// The order of the tests decides: a cell in group "Jobs" that also names a known layer goes to
// jobs, since the layer is looked at last. Group names are compared with case, so "jobs" counts as
// no special group.
SceneAssetLayerSnapshot::Placement SceneAssetLayerSnapshot::placementOf(const model::Asset& cell,
                                                                        const QSet<QString>& layerIds) {
    using Group = Placement::Group;
    const QString group = cell.group.value_or(QString());
    const bool hasGroup = cell.group.has_value();
    const bool isScenes = hasGroup && group == u"Scenes"_s;
    const bool isJobs = hasGroup && group == u"Jobs"_s;
    const bool isAccounts = hasGroup && group == u"Accounts"_s;
    // Tested ahead of setup, so an infrastructure cell in this group is still listed and counts as
    // real.
    if (isScenes)
        return {Group::scenes, {}, true};
    const bool setup =
        cell.isInfrastructure.value_or(false) || setupCellTypes().contains(cell.type.value_or(QString()));
    // A setup cell outside the jobs and accounts groups gets Group::none, which make() leaves out
    // of the lists, even if its layer is known.
    if (setup)
        return {isJobs ? Group::jobs : isAccounts ? Group::accounts : Group::none, {}, false};
    if (isJobs)
        return {Group::jobs, {}, false};
    if (isAccounts)
        return {Group::accounts, {}, true};
    // A layer id that is not among the given layers falls through to the assets, so the cell still
    // shows.
    if (cell.layerId && layerIds.contains(*cell.layerId))
        return {Group::layer, *cell.layerId, true};
    return {Group::assets, {}, true};
}

SceneAssetLayerSnapshot SceneAssetLayerSnapshot::make(const std::vector<model::Asset>& cells,
                                                      const std::vector<model::SceneLayerInfo>& layers,
                                                      const store::CellMap* held) {
    using Group = Placement::Group;
    QSet<QString> layerIds;
    for (const auto& layer : layers)
        layerIds.insert(layer.id);

    SceneAssetLayerSnapshot snapshot;
    // Each list is made at its size first.
    std::vector<Placement> placements;
    placements.reserve(cells.size());
    // Indexed by the value of the group, so Group::layer has to stay the highest enumerator.
    std::size_t counts[int(Group::layer) + 1] = {};
    QHash<QString, std::size_t> layerCounts;
    for (const auto& cell : cells) {
        // Kept in step with `cells`: the second pass reads the placement of cell i at index i.
        placements.push_back(placementOf(cell, layerIds));
        const Placement& placement = placements.back();
        ++counts[int(placement.group)];
        if (placement.group == Group::layer)
            ++layerCounts[placement.layerId];
    }
    snapshot.scenes.reserve(counts[int(Group::scenes)]);
    snapshot.jobs.reserve(counts[int(Group::jobs)]);
    snapshot.assets.reserve(counts[int(Group::assets)]);
    snapshot.accounts.reserve(counts[int(Group::accounts)]);
    QHash<QString, Cells> byLayer;
    for (auto it = layerCounts.cbegin(); it != layerCounts.cend(); ++it)
        byLayer[it.key()].reserve(it.value());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Placement& placement = placements[i];
        snapshot.hasRealSceneAssets = snapshot.hasRealSceneAssets || placement.real;
        if (placement.group == Group::none)
            continue;
        grid::SharedAsset cell;
        // A held cell is shared only if its content equals the new one; the same id with changed
        // content gets a fresh copy below, as does a cell not held.
        if (held) {
            if (const auto stored = held->constFind(cells[i].id);
                stored != held->cend() && **stored == cells[i])
                cell = stored->shared();
        }
        if (!cell)
            cell = std::make_shared<const model::Asset>(cells[i]);
        switch (placement.group) {
        case Group::none:
            break;
        case Group::scenes:
            snapshot.scenes.push_back(std::move(cell));
            break;
        case Group::jobs:
            snapshot.jobs.push_back(std::move(cell));
            break;
        case Group::assets:
            snapshot.assets.push_back(std::move(cell));
            break;
        case Group::accounts:
            snapshot.accounts.push_back(std::move(cell));
            break;
        case Group::layer:
            byLayer[placement.layerId].push_back(std::move(cell));
            break;
        }
    }

    // Ordered by sortOrder, then slug: (2, "b"), (1, "z"), (2, "a") become z, a, b. Full ties keep
    // the order they came in.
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
    // A query of nothing but spaces counts as none and gives back the whole snapshot.
    if (trimmed.isEmpty())
        return *this;
    SceneAssetLayerSnapshot result;
    result.scenes = keepMatching(scenes, trimmed);
    result.jobs = keepMatching(jobs, trimmed);
    result.assets = keepMatching(assets, trimmed);
    result.accounts = keepMatching(accounts, trimmed);
    for (const auto& section : layerSections) {
        auto kept = keepMatching(section.assets, trimmed);
        // Sections left without a match are dropped; the others keep their order.
        if (!kept.empty())
            result.layerSections.push_back({section.layer, std::move(kept)});
    }
    // Carried over, not worked out from the matches: a query that finds nothing does not make the
    // scene look as if it had no real assets.
    result.hasRealSceneAssets = hasRealSceneAssets;
    return result;
}

} // namespace tarvik::scene
