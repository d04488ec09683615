/*
 * Keeps the model of a scene page's sections in line with the page's cells and the store's layers,
 * and passes requests to open a cell on to the section that shows it. A full rebuild records the
 * layers and loading state it used; later cell changes can be applied piecemeal only while both
 * still hold. Either way ends by refreshing the content state, which first checks whether a
 * pending cell has now appeared. Such a cell becomes an open request, which stands until a section
 * accepts it.
 */
#include "scene/page/ScenePageSections.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "scene/page/ScenePageCells.h"
#include "scene/page/ScenePageRules.h"

#include "model/assets/AssetTypeRegistry.h"
#include "navigation/NavigationCoordinator.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tarvik::scene {

// The section callback runs setUp, which uses the host and the services, so both are initialized
// ahead of the model. The connections below end with this object.
ScenePageSections::ScenePageSections(const ScenePageServices& services, const ScenePageCells& cells,
                                     const QString& sceneId, Host host, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_cells(cells)
    , m_sceneId(sceneId)
    , m_host(std::move(host))
    , m_model(std::make_unique<SceneSectionsModel>(
          [this](grid::AssetGridSectionModel& section) { setUp(section); })) {
    auto& navigation = m_services.navigation;
    connect(&navigation, &navigation::NavigationCoordinator::openCellRequestChanged, this,
            [this] { offerOpenCellRequest(); });
    connect(&navigation, &navigation::NavigationCoordinator::pendingAssetIdChanged, this,
            &ScenePageSections::consumePendingAsset);
    connect(&m_services.store, &store::DataStore::currentOrganizationChanged, this,
            &ScenePageSections::refreshInputs);
}

ScenePageSections::~ScenePageSections() = default;

// Gives a section its callbacks and connections; anything a section needs from the page has to be
// attached here.
void ScenePageSections::setUp(grid::AssetGridSectionModel& section) {
    section.setActions(m_host.actions());
    // The callbacks handed over are not tied to this object's lifetime as the connections are, so
    // each checks this pointer first and does nothing, or answers with an empty result, once the
    // object is gone.
    QPointer<ScenePageSections> self(this);
    section.setLayerMover(
        [self](const model::Asset& cell, const QString&, const std::optional<QString>& layer) {
            if (self)
                self->m_host.moveToLayer(cell, layer);
        });
    section.setWorldResolver([self](const QString& sceneId) -> std::optional<QString> {
        if (!self)
            return std::nullopt;
        const auto held = self->m_services.store.scene(sceneId);
        if (!held)
            return std::nullopt;
        return held->worldId();
    });
    section.setFocusTarget(&m_services.navigation);
    section.setSheetTrailingInset(m_host.trailingInset());
    section.setViewSource([self](const model::Asset& cell) {
        // Stays empty when the registry is absent, the cell has no type, or the registry has no
        // views for it.
        std::vector<model::AssetTypeView> views;
        if (self && self->m_services.assetTypes && cell.type)
            views = self->m_services.assetTypes->views(*cell.type).value_or(views);
        return views;
    });
    connect(&section, &grid::AssetGridSectionModel::openSceneRequested, this,
            [this](const QString& sceneId, const QString& worldId) {
                m_services.navigation.navigateToScene(sceneId, worldId);
            });
    auto* shown = &section;
    // An open request can arrive before its cell does. When a section's ids change, the request is
    // offered again, to that section alone.
    connect(&section, &grid::AssetGridSectionModel::assetIdsChanged, this,
            [this, shown] { offerOpenCellRequest(shown); });
}

// Updates the sections that exist already; later ones read the inset in setUp.
void ScenePageSections::trailingInsetChanged() {
    const double inset = m_host.trailingInset();
    for (auto* section : m_model->sectionModels())
        section->setSheetTrailingInset(inset);
}

void ScenePageSections::rebuild() {
    // Cleared first, so a queued rebuild that fires after a direct one finds nothing left to do.
    m_rebuildPending = false;
    auto layers = m_services.store.layers(m_sceneId);
    // The page's cells merged from the store's are equal to its records, which the sections share.
    auto shot = SceneAssetLayerSnapshot::make(m_cells.cells(), layers, m_cells.mergedFrom());
    // Read before the snapshot is moved into the model on the way to its sections.
    const bool real = shot.hasRealSceneAssets;
    m_model->setPageInputs(m_host.inputs());
    m_model->setSections(SceneSectionsModel::sectionsFor(std::move(shot), m_cells.loading()));
    // The baseline that followChangedCells checks against; it has to describe the layers and
    // loading state just used.
    m_builtFrom = BuiltFrom{std::move(layers), m_cells.loading()};
    // Comes after the sections are set, because the search for a pending cell reads the model's
    // rows.
    refreshContentState(real);
}

// Several calls before control returns to the event loop lead to one rebuild, as the flag turns
// the later ones away.
void ScenePageSections::rebuildSoon() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
}

// Expects the page's cells to be updated already and `before` to hold the store's cells from
// before the change. False means that the sections could not be brought along this way and need a
// rebuild.
bool ScenePageSections::followChangedCells(const rules::CellChanges& changes, const store::CellMap& before) {
    if (!m_builtFrom || m_rebuildPending || m_builtFrom->loading != m_cells.loading())
        return false;
    const auto layers = m_services.store.layers(m_sceneId);
    // Placement depends on the layer ids, so other layers could move cells that are not among the
    // changes.
    if (layers != m_builtFrom->layers)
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
    // Set when a cell of the scene's own content went, or changed into one that no longer counts
    // as such.
    bool realLeft = false;
    std::vector<SceneSectionsModel::CellChange> cells;
    cells.reserve(std::size_t(changes.changed.size() + changes.gone.size()) + changes.added.size());
    for (auto it = changes.changed.cbegin(); it != changes.changed.cend(); ++it) {
        const auto held = before.constFind(it.key());
        if (held == before.cend())
            return false;
        realCame = realCame || real(**it);
        realLeft = realLeft || (real(**held) && !real(**it));
        // Each entry pairs the old record with the new one; below, a null new record marks a cell
        // that went and a null old record one that came.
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
    m_model->setPageInputs(m_host.inputs());
    const auto& shown = m_cells.cells();
    if (!m_model->changeCells(shown, cells, layers, m_cells.loading()))
        return false;
    // If one of two such cells goes and none comes, the first test gives false although one
    // remains. Only then is the whole list scanned, which finds the other and restores true.
    bool hasReal = realCame || (m_hasRealSceneAssets && !realLeft);
    if (!hasReal && realLeft)
        hasReal = std::any_of(shown.begin(), shown.end(), real);
    refreshContentState(hasReal);
    return true;
}

void ScenePageSections::refreshInputs() {
    m_model->setPageInputs(m_host.inputs());
}

void ScenePageSections::clear() {
    // Without a baseline, followChangedCells refuses until the next rebuild.
    m_builtFrom.reset();
    m_model->clear();
}

// Both flags are set before the signal, so listeners read a matching pair. Unscheduled jobs count
// as content even when no cell does.
void ScenePageSections::refreshContentState(bool real) {
    consumePendingAsset();
    const bool none = !real && !m_host.hasUnscheduledJobs();
    m_hasRealSceneAssets = real;
    m_hasNoSceneContent = none;
    Q_EMIT contentChanged();
}

// Leaves the pending id in place until a row holds that cell, so it is tried again after each
// rebuild or followed change.
void ScenePageSections::consumePendingAsset() {
    auto& navigation = m_services.navigation;
    const auto pending = navigation.pendingAssetId();
    if (!pending || m_sceneId.isEmpty())
        return;
    bool here = false;
    for (const auto& section : m_model->rows())
        here = here || section.cellIds.contains(*pending);
    if (!here)
        return; // another scene's cell: the page of that scene takes it
    const QString assetId = *pending;
    // Cleared before the request is raised. Clearing can bring this method in again through the
    // change signal, and it then finds nothing pending.
    navigation.setPendingAssetId(std::nullopt);
    // Setting the request leads to offerOpenCellRequest through the connection made in the
    // constructor.
    navigation.setOpenCellRequest(
        navigation::NavigationCoordinator::OpenCellRequest{QUuid::createUuid(), assetId, false});
}

// Null for `only` means all sections, asked in the model's order until one accepts. If none does,
// the request is kept for a later offer.
void ScenePageSections::offerOpenCellRequest(grid::AssetGridSectionModel* only) {
    auto& navigation = m_services.navigation;
    const auto request = navigation.openCellRequest();
    if (!request)
        return;
    const auto sections = only ? std::vector<grid::AssetGridSectionModel*>{only} : m_model->sectionModels();
    for (auto* section : sections) {
        if (section->handleOpenCellRequest(request->assetId, request->autoFocus)) {
            // Withdrawn at once so that no second section opens the same cell; the change signal
            // this raises finds no request and ends there.
            navigation.setOpenCellRequest(std::nullopt);
            return;
        }
    }
}

} // namespace tarvik::scene
