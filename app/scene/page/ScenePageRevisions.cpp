// How the scene page follows the store's revisions: the store's cells merged into the page's
// list (only those that changed since the last revision, when the list is still what that one
// made), the sections handed the cells that came, went or changed or rebuilt, the selection and
// the disk copy kept in step, and the pulses of new scheduled runs.
#include "scene/page/ScenePageModel.h"

#include "scene/page/ScenePageRules.h"

#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::scene {

std::vector<model::Asset> ScenePageModel::storeCells(const QString& sceneId) {
    auto cells = m_services.store.assets(sceneId);
    if (m_deletedAssetIds.isEmpty())
        return cells;
    QSet<QString> stillListed;
    std::erase_if(cells, [&](const model::Asset& cell) {
        if (!m_deletedAssetIds.contains(cell.id))
            return false;
        stillListed.insert(cell.id);
        return true;
    });
    m_deletedAssetIds = std::move(stillListed); // once the store drops a cell, it is free to come back
    return cells;
}

bool ScenePageModel::followChangedCells(const rules::CellChanges& changes, const store::CellMap& before) {
    if (!m_sectionsFrom || m_rebuildPending || m_sectionsFrom->loading != m_isLoadingEnrichedAssets)
        return false;
    const auto layers = m_services.store.layers(scene().id);
    if (layers != m_sectionsFrom->layers)
        return false;
    QSet<QString> layerIds;
    for (const auto& layer : layers)
        layerIds.insert(layer.id);
    const auto real = [&](const model::Asset& cell) {
        return SceneAssetLayerSnapshot::placementOf(cell, layerIds).real;
    };
    // Whether the scene still holds a cell of its own content is known from the changed cells alone,
    // unless one of those went or became another kind and none came.
    bool realCame = false;
    bool realLeft = false;
    std::vector<SceneSectionsModel::CellChange> cells;
    cells.reserve(std::size_t(changes.changed.size() + changes.gone.size()) + changes.added.size());
    for (auto it = changes.changed.cbegin(); it != changes.changed.cend(); ++it) {
        const auto held = before.constFind(it.key());
        if (held == before.cend())
            return false;
        realCame = realCame || real(**it);
        realLeft = realLeft || (real(**held) && !real(**it));
        cells.push_back({&**held, *it});
    }
    for (const QString& id : changes.gone) {
        const auto held = before.constFind(id);
        if (held == before.cend())
            return false;
        realLeft = realLeft || real(**held);
        cells.push_back({&**held, nullptr});
    }
    for (const model::Asset* cell : changes.added) {
        realCame = realCame || real(*cell);
        cells.push_back({nullptr, cell});
    }
    m_sections->setPageInputs(sectionInputs());
    if (!m_sections->changeCells(*m_enrichedAssets, cells, layers, m_isLoadingEnrichedAssets))
        return false;
    bool hasReal = realCame || (m_hasRealSceneAssets && !realLeft);
    if (!hasReal && realLeft)
        hasReal = std::any_of(m_enrichedAssets->begin(), m_enrichedAssets->end(), real);
    refreshContentState(hasReal);
    return true;
}

void ScenePageModel::onRevisionChange() {
    const QString revision = m_services.store.revision();
    if (revision == m_lastRevision)
        return;
    m_lastRevision = revision;
    const store::SceneState* held = m_services.store.state(m_sceneId);
    const store::CellMap next = held ? held->assets : store::CellMap{};
    store::SharedValue<std::vector<model::Asset>> merged;
    bool onDisk = false;
    if (m_mergedFrom && m_deletedAssetIds.isEmpty() && !next.isEmpty()) {
        // The list is still what the last revision made of the store's cells: only the cells that
        // differ from those are looked at.
        const auto changes = rules::cellChanges(*m_mergedFrom, next);
        const bool same = changes.empty() || rules::applyCellChanges(m_enrichedAssets.edit(), changes);
        onDisk = m_enrichedOnDisk && same;
        if (!(m_taskRunning && m_isLoadingEnrichedAssets) && followChangedCells(changes, *m_mergedFrom)) {
            // The sections took the changed cells (or there were none).
            if (!changes.empty())
                Q_EMIT enrichedAssetsChanged();
            finishRevision(next, onDisk);
            return;
        }
        merged = std::move(m_enrichedAssets);
    } else if (const auto same = m_deletedAssetIds.isEmpty() && !next.isEmpty()
                                     ? rules::mergeSameCells(m_enrichedAssets, next)
                                     : std::nullopt;
               same.has_value()) {
        // The list holds the store's cells already (the page painted them from its disk copy, and
        // the load brought them again): the few that differ took their new values in place, and
        // the list was not made again from a copy of all of them.
        onDisk = m_enrichedOnDisk && *same;
        merged = std::move(m_enrichedAssets);
    } else {
        auto incoming = storeCells(m_sceneId);
        if (incoming.empty()) {
            rebuildContent(); // layers and jobs may have changed
            Q_EMIT sceneChanged();
            return;
        }
        auto full = rules::mergeEnrichedAssets(*m_enrichedAssets, std::move(incoming));
        // The disk copy holds these cells already (the page painted them from it, or wrote them last).
        onDisk = m_enrichedOnDisk && rules::sameOnDisk(full, *m_enrichedAssets);
        merged = std::move(full);
    }
    if (m_taskRunning && m_isLoadingEnrichedAssets) {
        // While the page loads, the sections follow once the current turn is over: the load's own
        // answer ends the load in this same turn, and that end rebuilds them once, with these
        // cells and without the loading state.
        m_enrichedAssets = std::move(merged);
        m_enrichedOnDisk = false;
        if (!m_rebuildPending) {
            m_rebuildPending = true;
            QTimer::singleShot(0, this, [this] {
                if (m_rebuildPending)
                    rebuildContent();
            });
        }
        Q_EMIT enrichedAssetsChanged();
    } else {
        setEnrichedAssets(std::move(merged));
    }
    finishRevision(next, onDisk);
}

void ScenePageModel::finishRevision(const store::CellMap& mergedFrom, bool onDisk) {
    m_mergedFrom = mergedFrom;
    if (!m_selectedAssetIds.isEmpty()) {
        QSet<QString> kept;
        for (const auto& cell : *m_enrichedAssets) {
            if (m_selectedAssetIds.contains(cell.id))
                kept.insert(cell.id);
        }
        setSelectedAssetIds(std::move(kept));
    }
    if (!onDisk)
        model::launch(this, m_services.cache.saveEnrichedAssets(m_enrichedAssets, m_sceneId),
                      u"enriched cache"_s);
    m_enrichedOnDisk = true;
    noteNewJobs();
    Q_EMIT sceneChanged();
}

void ScenePageModel::noteNewJobs() {
    const auto jobs = sceneJobs(scene().id);
    QSet<QString> ids;
    for (const auto& job : jobs)
        ids.insert(job.id);
    if (m_knownJobIds.isEmpty()) {
        m_knownJobIds = std::move(ids);
        return;
    }
    std::vector<QString> pulsing;
    for (const auto& job : jobs) {
        if (!m_knownJobIds.contains(job.id) && job.parentJobId)
            pulsing.push_back(rules::scheduleTileId(*job.parentJobId));
    }
    m_knownJobIds = std::move(ids);
    for (const auto& tile : pulsing) {
        m_pulsingScheduleAssetIds.insert(tile);
        model::launch(this, endSchedulePulse(tile), u"schedule pulse"_s);
    }
    if (!pulsing.empty()) {
        refreshSectionInputs();
        Q_EMIT contentChanged();
    }
}

QCoro::Task<void> ScenePageModel::endSchedulePulse(QString tileId) {
    QPointer<ScenePageModel> self(this);
    co_await m_services.clock.sleep(2500ms);
    if (!self)
        co_return;
    if (m_pulsingScheduleAssetIds.remove(tileId)) {
        refreshSectionInputs();
        Q_EMIT contentChanged();
    }
}

} // namespace tarvik::scene
