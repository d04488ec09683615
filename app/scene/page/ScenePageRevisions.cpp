#include "scene/page/ScenePageRevisions.h"

#include "scene/page/ScenePageCells.h"
#include "scene/page/ScenePageRules.h"
#include "scene/page/ScenePageSections.h"

#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::scene {

ScenePageRevisions::ScenePageRevisions(const ScenePageServices& services, ScenePageCells& cells,
                                       ScenePageSections& sections, const QString& sceneId,
                                       std::function<bool()> loadHoldsSections, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_cells(cells)
    , m_sections(sections)
    , m_sceneId(sceneId)
    , m_loadHoldsSections(std::move(loadHoldsSections))
    , m_lastRevision(services.store.revision()) {}

void ScenePageRevisions::clearScene() {
    m_knownJobIds.clear();
    m_pulsingScheduleAssetIds.clear();
}

void ScenePageRevisions::onRevisionChange() {
    const QString revision = m_services.store.revision();
    if (revision == m_lastRevision)
        return;
    m_lastRevision = revision;
    const store::SceneState* held = m_services.store.state(m_sceneId);
    const store::CellMap next = held ? held->assets : store::CellMap{};
    ScenePageCells::List merged;
    bool onDisk = false;
    if (const auto* from = m_cells.mergedFrom(); from && !m_cells.hasDeleted() && !next.isEmpty()) {
        // The list is still what the last revision made of the store's cells: only the cells that
        // differ from those are looked at.
        const auto changes = rules::cellChanges(*from, next);
        const bool same = changes.empty() || rules::applyCellChanges(m_cells.list().edit(), changes);
        onDisk = m_cells.onDisk() && same;
        if (!m_loadHoldsSections() && m_sections.followChangedCells(changes, *from)) {
            // The sections took the changed cells (or there were none).
            if (!changes.empty())
                Q_EMIT cellsChanged();
            finishRevision(next, onDisk);
            return;
        }
        merged = std::move(m_cells.list());
    } else if (const auto same = !m_cells.hasDeleted() && !next.isEmpty()
                                     ? rules::mergeSameCells(m_cells.list(), next)
                                     : std::nullopt;
               same.has_value()) {
        // The list holds the store's cells already (the page painted them from its disk copy, and
        // the load brought them again): the few that differ took their new values in place, and
        // the list was not made again from a copy of all of them.
        onDisk = m_cells.onDisk() && *same;
        merged = std::move(m_cells.list());
    } else {
        auto incoming = m_cells.withoutDeleted(m_services.store.assets(m_sceneId));
        if (incoming.empty()) {
            m_sections.rebuild(); // layers and jobs may have changed
            Q_EMIT sceneChanged();
            return;
        }
        auto full = rules::mergeEnrichedAssets(m_cells.cells(), std::move(incoming));
        // The disk copy holds these cells already (the page painted them from it, or wrote them last).
        onDisk = m_cells.onDisk() && rules::sameOnDisk(full, m_cells.cells());
        merged = std::move(full);
    }
    if (m_loadHoldsSections()) {
        // While the page loads, the sections follow once the current turn is over: the load's own
        // answer ends the load in this same turn, and that end rebuilds them once, with these
        // cells and without the loading state.
        m_cells.takeMerged(std::move(merged));
        m_sections.rebuildSoon();
    } else {
        m_cells.replace(std::move(merged));
        m_sections.rebuild();
    }
    Q_EMIT cellsChanged();
    finishRevision(next, onDisk);
}

void ScenePageRevisions::finishRevision(const store::CellMap& mergedFrom, bool onDisk) {
    m_cells.setMergedFrom(mergedFrom);
    if (m_cells.narrowSelection())
        Q_EMIT selectionChanged();
    if (!onDisk)
        model::launch(this, m_services.cache.saveEnrichedAssets(m_cells.shared(), m_sceneId),
                      u"enriched cache"_s);
    m_cells.setOnDisk();
    noteNewJobs();
    Q_EMIT sceneChanged();
}

void ScenePageRevisions::noteNewJobs() {
    const auto jobs = m_services.store.jobs(m_sceneId);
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
    if (!pulsing.empty())
        Q_EMIT pulsesChanged();
}

QCoro::Task<void> ScenePageRevisions::endSchedulePulse(QString tileId) {
    QPointer<ScenePageRevisions> self(this);
    co_await m_services.clock.sleep(2500ms);
    if (!self)
        co_return;
    if (m_pulsingScheduleAssetIds.remove(tileId))
        Q_EMIT pulsesChanged();
}

} // namespace tarvik::scene
