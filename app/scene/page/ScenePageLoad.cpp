#include "scene/page/ScenePageLoad.h"

#include "scene/page/ScenePageCells.h"
#include "scene/page/ScenePageReloads.h"
#include "scene/page/ScenePageSections.h"

#include "loomwork/SceneSync.h"
#include "model/assets/AssetTypeRegistry.h"
#include "model/async/Launch.h"
#include "model/core/HeapPolicy.h"
#include "navigation/NavigationCoordinator.h"
#include "services/live/SceneStreamService.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

ScenePageLoad::ScenePageLoad(const ScenePageServices& services, ScenePageCells& cells,
                             ScenePageSections& sections, ScenePageReloads& reloads,
                             services::live::SceneStreamService* stream, const QString& sceneId, Host host,
                             QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_cells(cells)
    , m_sections(sections)
    , m_reloads(reloads)
    , m_stream(stream)
    , m_sceneId(sceneId)
    , m_host(std::move(host))
    , m_sideLists(std::make_unique<SceneSideLists>(
          m_services.api, SceneSideLists::PageScope{m_generation, m_sceneId, m_scopedSceneId})) {}

bool ScenePageLoad::show() {
    return !std::exchange(m_shown, true);
}

bool ScenePageLoad::hide() {
    if (!m_shown)
        return false;
    m_shown = false;
    ++m_generation; // the task's remaining steps are dropped
    return true;
}

void ScenePageLoad::start() {
    const quint64 generation = ++m_generation;
    model::launch(this, run(generation, m_sceneId), u"scene page task"_s);
}

void ScenePageLoad::resetSceneScopedState(const QString& sceneId) {
    if (m_scopedSceneId == sceneId)
        return;
    const QString left = std::exchange(m_scopedSceneId, sceneId);
    m_cells.deletedIds().clear();
    m_host.leaveScene(left);
    m_sideLists->clear();
}

std::vector<model::Asset> ScenePageLoad::storeCells(const QString& sceneId) const {
    return m_cells.withoutDeleted(m_services.store.assets(sceneId));
}

QCoro::Task<void> ScenePageLoad::run(quint64 generation, QString sceneId) {
    QPointer<ScenePageLoad> self(this);
    m_running = true;
    resetSceneScopedState(sceneId);
    m_host.started();
    if (m_stream)
        m_stream->stop();

    // One rebuild paints the scene with the loading state: at once from the store's cells, else once
    // the page's disk copy has been read on a worker, from its cells (or none). Meanwhile nothing of
    // another scene stays on the page, and the loading state hides the empty scene's look.
    const store::SceneState* held = m_services.store.state(sceneId);
    const store::CellMap heldCells = held ? held->assets : store::CellMap{};
    auto cells = storeCells(sceneId);
    bool painted = !cells.empty();
    m_cells.setLoading(true);
    m_host.clearSelection();
    if (painted) {
        m_host.showCells(std::move(cells));
        // The page shows the store's cells as they are: the next revision looks only at those that
        // change.
        if (!m_cells.hasDeleted())
            m_cells.setMergedFrom(heldCells);
    } else {
        m_cells.clear();
        Q_EMIT contentChanged();
        auto read = m_services.cache.loadEnrichedAssets(sceneId);
        auto cached = co_await std::move(read);
        if (!self || endsStale(generation, sceneId))
            co_return;
        if (!m_cells.cells().empty()) {
            // Cells came meanwhile (the store got the scene from another load, or an action added
            // one), and their rebuild is under way: they are newer than the disk copy, which is
            // dropped.
            painted = true;
        } else if (cached) {
            painted = true;
            m_host.showCells(std::move(*cached));
            m_cells.setOnDisk();
        } else {
            m_sections.rebuild();
        }
    }
    if (m_stream)
        m_reloads.follow(*m_stream);
    const auto head = painted ? m_services.cache.cachedHead(sceneId) : std::nullopt;
    if (m_stream)
        m_stream->connect(sceneId, head);

    // A scene with nothing on screen is always loaded whole.
    if (!painted)
        m_services.store.sceneSync().forget(sceneId);
    co_await m_reloads.reload(sceneId);
    if (!self || endsStale(generation, sceneId))
        co_return;

    m_host.loaded();
    // The answer's cells (held back from the sections while the page loaded) and the end of the
    // loading state in one rebuild.
    m_cells.setLoading(false);
    if (m_cells.cells().empty())
        m_host.showCells(storeCells(sceneId));
    else
        m_sections.rebuild();
    m_running = false;
    // What the page showed while it loaded (the disk copy's cells, the scene it showed before) is
    // gone now.
    model::returnFreePages();

    model::launch(this, m_sideLists->loadWelcomeSuggestions(generation, sceneId), u"welcome suggestions"_s);
    const auto shown = m_host.scene();
    const QString worldId = shown.parentId ? shown.worldId() : shown.id;
    model::launch(this, m_sideLists->loadFeaturedProviders(generation, sceneId, worldId),
                  u"featured providers"_s);
    if (m_services.assetTypes)
        model::launch(this, m_services.assetTypes->load(), u"asset types"_s);
}

bool ScenePageLoad::endsStale(quint64 generation, const QString& sceneId) {
    if (generation == m_generation && sceneId == m_sceneId)
        return false;
    if (generation == m_generation)
        m_running = false;
    return true;
}

} // namespace tarvik::scene
