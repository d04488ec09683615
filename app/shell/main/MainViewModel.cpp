/*
 * Holds the main view's selection, a world and a scene, and keeps the dock, the page stacks, the
 * store's current entries and the saved route in step with it. Store, settings, route, shortcut
 * and layout changes arrive as signals and mostly end in setSelectedWorldId() or
 * setSelectedScene(). These ignore an unchanged id and otherwise run onSelectedOrgChanged() or
 * onSelectedSceneChanged(), which update the rest and publish the result. While a deep link is
 * applied, m_handlingDeepLink keeps those handlers from choosing scenes, clearing pages or saving
 * routes of their own.
 */
#include "shell/main/MainViewModel.h"

#include "loomwork/SceneTree.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "shell/navigation/RouteResolution.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

using Route = model::AppRoute;
using RouteCase = model::AppRoute::Case;

const QString viewSource = u"AdaptiveSplitView"_s;

std::optional<QString> idOf(const std::optional<model::TKScene>& scene) {
    return scene ? std::optional<QString>(scene->id) : std::nullopt;
}

std::optional<QString> idOf(const std::optional<MainViewModel::SceneSelection>& scene) {
    return scene ? std::optional<QString>(scene->id) : std::nullopt;
}

// The selection of a scene the store gave.
std::optional<MainViewModel::SceneSelection> selectionOf(const std::optional<model::TKScene>& scene) {
    if (!scene) {
        return std::nullopt;
    }
    // Only the two ids are kept. Names are read from the store when asked for, so a renamed scene
    // needs no new selection.
    return MainViewModel::SceneSelection{scene->id, scene->worldId()};
}

// Runs `body` with the flag raised, lowering it again afterwards.
template <class F> void whileRaised(bool& flag, F&& body) {
    // The earlier value is put back instead of false, so that a run nested in another does not
    // lower the flag for the outer one.
    const bool before = flag;
    flag = true;
    body();
    flag = before;
}

} // namespace

MainViewModel::MainViewModel(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                             QObject* parent, bool compact)
    : QObject(parent)
    , m_navigation(navigation)
    , m_dock(navigation, clock)
    , m_compact(compact) {
    // The constructor's `compact` gives the starting layout. A signal that brings the same value
    // changes nothing, as setCompact() compares first.
    connect(&m_navigation, &navigation::NavigationCoordinator::compactChanged, this,
            [this] { setCompact(m_navigation.compact()); });
    connect(&m_navigation, &navigation::NavigationCoordinator::stackedJobCreated, this,
            &MainViewModel::adoptCreatedJob);
    connect(&m_navigation, &navigation::NavigationCoordinator::shortcutEventChanged, this, [this] {
        // Only the split layout handles the main view's shortcuts.
        if (m_compact) {
            return;
        }
        if (const auto& event = m_navigation.shortcutEvent()) {
            handleShortcutIntent(event->intent);
        }
    });
}

MainViewModel::~MainViewModel() = default;

void MainViewModel::attachStore(store::DataStore& store) {
    m_store = &store;
    connect(&store, &store::DataStore::revisionChanged, this, &MainViewModel::onStoreChanged);
    connect(&store, &store::DataStore::isLoadingChanged, this, &MainViewModel::onStoreChanged);
    connect(&m_navigation.appDefaults(), &model::Settings::keyChanged, this, [this](const QString& key) {
        if (key == selectedOrgIdKey) {
            onSelectedOrgIdChanged();
        }
    });
    connect(&m_navigation, &navigation::NavigationCoordinator::pendingRoutesChanged, this,
            &MainViewModel::onPendingRoutes);
    // Starting values for the comparisons in onStoreChanged() and onSelectedOrgIdChanged(), which
    // act on differences. Without them the first signal could pass for a change.
    m_storedOrgId = m_navigation.appDefaults().text(selectedOrgIdKey);
    m_lastWorlds = liveWorlds();
    m_lastNoWorld = accountHasNoWorld();

    // The arrival banner opens what it announces through the router and marks it seen.
    m_arrivals.setActions(kit::ArrivalBannerModel::Actions{
        [this](const QString& sceneId, const QString& worldId) {
            m_navigation.navigateToScene(sceneId, worldId);
        },
        [this](const QString& worldId) { m_navigation.navigateToOrg(worldId); },
        [this](const QString& worldId) {
            model::launch(this, m_store->markArrivalSeen(worldId), u"arrivals seen"_s);
        }});
    // Handed over once by hand, since the connection below only reports later changes.
    m_arrivals.setArrivals(store.arrivals());
    connect(&store, &store::DataStore::arrivalsChanged, this,
            [this] { m_arrivals.setArrivals(m_store->arrivals()); });
}

// --- lifecycle ---------------------------------------------------------------------------------------

void MainViewModel::viewShown() {
    m_stream.show();
    if (!m_store) {
        m_stream.start();
        return;
    }
    // A new view starts from nothing but what is stored.
    m_paths.clear();
    m_columns.reset();
    m_showingCreateWorld = false;
    m_storedOrgId = m_navigation.appDefaults().text(selectedOrgIdKey);
    // This writes the selection members directly, not through the setters, so their handlers do
    // not run and no route is saved. That is why the comparison values are taken again and the
    // signals sent by hand below.
    restoreSelection();
    m_lastWorlds = liveWorlds();
    m_lastFirstSceneId = firstSceneIdOfSelectedWorld();
    m_lastNoWorld = accountHasNoWorld();
    publishSelection();
    Q_EMIT pathsChanged();
    Q_EMIT columnVisibilityChanged();
    Q_EMIT showingCreateWorldChanged();
    Q_EMIT worldsChanged();
    model::launch(this, launchWork(), u"main view launch"_s);
}

void MainViewModel::viewHidden() {
    m_stream.hide();
}

void MainViewModel::applicationBecameActive() {
    if (m_stream.isShown() && m_store) {
        // Not forced, unlike the refresh shortcut, which passes true.
        model::launch(this, m_store->refreshOnForeground(false), u"foreground refresh"_s);
    }
    m_stream.resume();
}

void MainViewModel::applicationEnteredBackground() {
    m_stream.enteredBackground();
}

void MainViewModel::activeAccountChanged() {
    m_stream.resume();
}

QCoro::Task<void> MainViewModel::launchWork() {
    // With nothing stored, the world picked by restoreSelection() becomes the stored one. If the
    // write comes back through onSelectedOrgIdChanged(), that finds the world already selected and
    // stops.
    if (!m_storedOrgId && m_worldId) {
        m_navigation.appDefaults().setText(selectedOrgIdKey, *m_worldId);
    }
    // Started ahead of the load below, so that the stream does not wait for it.
    m_stream.start();
    if (m_store && m_store->rootScenes().empty()) {
        co_await m_store->loadOrganizations(false);
    }
}

// Sets the selection from the routes saved by an earlier run, or from the stored world id when
// there are none. It needs an attached store, and viewShown() returns before calling it without
// one.
void MainViewModel::restoreSelection() {
    const auto routes = m_navigation.restoredLaunchRoutes();
    if (!routes) {
        m_worldId = initialWorld(m_navigation.appDefaults().text(selectedOrgIdKey));
        m_scene = selectionOf(firstScene(m_worldId));
        m_store->setCurrentOrganization(held(m_worldId));
        return;
    }
    const navigation::NavigationCoordinator::RouteSummary summary =
        navigation::NavigationCoordinator::routeSummary(*routes);
    const std::optional<QString> world = initialWorld(summary.organizationId);
    std::optional<model::TKScene> restored;
    std::optional<Route> jobRoute = summary.jobRoute;
    // When the saved world "a" can no longer be used, initialWorld() answers with another, say
    // "b". The saved scene and job belong to "a", so both are dropped and the first scene of "b"
    // is taken instead.
    if (summary.organizationId && world != summary.organizationId) {
        jobRoute.reset(); // the stored world is gone: so are its scene and job
    } else {
        restored = knownChildScene(summary.sceneId, *m_store);
    }
    m_worldId = world;
    m_scene = selectionOf(restored ? restored : firstScene(world));
    if (jobRoute && jobRoute->kind == RouteCase::jobDetail) {
        // The flag lives in the coordinator, not here, so a view shown a second time does not dock
        // the restored job again.
        if (!m_navigation.hasRestoredLaunchDock()) {
            m_navigation.setHasRestoredLaunchDock(true);
            model::logInfo(u"[Dock] restore launch route → dock job "_s + jobRoute->jobId, viewSource);
            m_navigation.setPendingDockedJob(
                navigation::NavigationCoordinator::DockedJobRequest{jobRoute->sceneId, jobRoute->jobId});
        }
    } else if (jobRoute) {
        // Over the restored scene's page: a change of layout carries it to that scene's stack.
        m_paths.pushSplitDetail(*jobRoute, idOf(restored));
    }
    m_store->setCurrentOrganization(held(world));
    m_store->setCurrentScene(restored);
}

// --- store reads -------------------------------------------------------------------------------------

std::vector<model::TKScene> MainViewModel::liveWorlds() const {
    return m_store ? m_store->worlds(false) : std::vector<model::TKScene>{};
}

// Worlds and scenes share this lookup, as a world is a scene without a parent. A missing id or
// store gives none.
std::optional<model::TKScene> MainViewModel::held(const std::optional<QString>& id) const {
    if (!id || !m_store) {
        return std::nullopt;
    }
    return m_store->scene(*id);
}

std::optional<model::TKScene> MainViewModel::firstScene(const std::optional<QString>& worldId) const {
    if (!worldId || !m_store) {
        return std::nullopt;
    }
    const auto& scenes = m_store->scenesInWorld(*worldId, false);
    if (scenes.empty()) {
        return std::nullopt;
    }
    return scenes.front();
}

// The stored id counts only while the store has it as a scene with no parent that is not archived.
// Otherwise the first listed world is taken, or none when the list is empty. It reads the store
// without testing for one, so the caller must have it attached.
std::optional<QString> MainViewModel::initialWorld(const std::optional<QString>& storedId) const {
    if (storedId) {
        const std::optional<model::TKScene> stored = m_store->scene(*storedId);
        if (stored && !stored->parentId && !stored->isArchived) {
            return stored->id;
        }
    }
    const auto& worlds = m_store->worlds(false);
    if (worlds.empty()) {
        return std::nullopt;
    }
    return worlds.front().id;
}

std::optional<QString> MainViewModel::firstSceneIdOfSelectedWorld() const {
    return idOf(firstScene(m_worldId));
}

// An empty list while the store is loading does not count, since the worlds may still be on their
// way.
bool MainViewModel::accountHasNoWorld() const {
    return m_store && m_store->worlds(false).empty() && !m_store->isLoading();
}

// The shortcut list and the dock are brought up to date before the signal, so that whoever reads
// them on selectionChanged finds the new state. Without a store the shortcut list stays as
// setWorld() left it.
void MainViewModel::publishSelection() {
    if (m_store) {
        m_shortcutScenes.refresh(*m_store, m_worldId);
    }
    m_dock.setSelectedScene(selectedSceneId(), selectedWorldId());
    Q_EMIT selectionChanged();
}

void MainViewModel::markArrivalsSeen(const QString& worldId) {
    if (!m_store) {
        return;
    }
    const auto& arrivals = m_store->arrivals();
    // The store is asked to mark arrivals only when one of them belongs to this world, so an
    // ordinary change of world starts no task.
    const bool any = std::any_of(arrivals.begin(), arrivals.end(),
                                 [&](const api::Arrival& a) { return a.worldId == worldId; });
    if (any) {
        model::launch(this, m_store->markArrivalSeen(worldId), u"arrivals seen"_s);
    }
}

void MainViewModel::saveRoute(const QString& worldId, const std::optional<QString>& sceneId) {
    m_navigation.saveRouteRecord(worldId, sceneId, std::nullopt);
}

// --- selection ---------------------------------------------------------------------------------------

void MainViewModel::setWorld(const QString& worldId, const QStringList& sceneIds) {
    if (selectedWorldId() == worldId && m_shortcutScenes.ids() == sceneIds) {
        return;
    }
    // publishSelection() is not used here, because with a store attached it would refresh the
    // shortcut list from that store right after the caller's ids were set.
    m_worldId = worldId;
    m_shortcutScenes.set(sceneIds);
    m_dock.setSelectedScene(selectedSceneId(), selectedWorldId());
    Q_EMIT selectionChanged();
}

void MainViewModel::setSelectedSceneId(const std::optional<QString>& sceneId) {
    if (!sceneId) {
        setSelectedScene(std::nullopt);
        return;
    }
    if (m_store) {
        // An id the store does not know leaves the selection as it is.
        if (const auto scene = m_store->scene(*sceneId)) {
            setSelectedScene(selectionOf(scene));
        }
        return;
    }
    // Without a store a scene is one of the shown world's.
    setSelectedScene(SceneSelection{*sceneId, m_worldId.value_or(*sceneId)});
}

void MainViewModel::selectWorld(const QString& worldId) {
    if (!m_store) {
        return;
    }
    const auto world = m_store->scene(worldId);
    // An id that names a scene inside a world is ignored, as only a scene without a parent can be
    // the selected world.
    if (world && !world->parentId) {
        setSelectedWorldId(worldId);
    }
}

void MainViewModel::setSelectedWorldId(const std::optional<QString>& worldId) {
    if (m_worldId == worldId) {
        return;
    }
    // The handler needs both ids: the new one is read from the member, and the old one is passed
    // along to tell whether the world really changed.
    const std::optional<QString> old = m_worldId;
    m_worldId = worldId;
    onSelectedOrgChanged(old);
}

QString MainViewModel::selectedWorldName() const {
    const auto world = held(m_worldId);
    return world ? world->name : QString();
}

QString MainViewModel::selectedSceneName() const {
    const auto scene = held(idOf(m_scene));
    return scene ? scene->name : QString();
}

void MainViewModel::setSelectedScene(const std::optional<SceneSelection>& scene) {
    // Only ids are compared. The same scene in another world is no new selection; onStoreChanged()
    // updates its world id in place.
    if (idOf(m_scene) == idOf(scene)) {
        return;
    }
    m_scene = scene;
    onSelectedSceneChanged();
}

void MainViewModel::setShowingCreateWorld(bool value) {
    if (m_showingCreateWorld != value) {
        m_showingCreateWorld = value;
        Q_EMIT showingCreateWorldChanged();
    }
}

// --- handlers ------------------------------------------------------------------------------------------

void MainViewModel::onStoreChanged() {
    // Changes that come while the view is hidden are not followed, as viewShown() reads the
    // selection and the comparison values afresh.
    if (!m_store || !m_stream.isShown()) {
        return;
    }
    if (const bool noWorld = accountHasNoWorld(); noWorld != m_lastNoWorld) {
        m_lastNoWorld = noWorld;
        Q_EMIT worldsChanged();
    }
    std::vector<model::TKScene> worlds = liveWorlds();
    // The store signals every revision, so the lists are compared to leave the world selection
    // alone when no world changed.
    if (worlds != m_lastWorlds) {
        m_lastWorlds = worlds;
        if (!m_worldId) {
            if (!worlds.empty()) {
                setSelectedWorldId(worlds.front().id);
            }
        } else {
            // A selected world that has left the list is replaced by the first one listed. With
            // "b" selected and a, b, c becoming a, c, the selection moves to "a"; with an empty
            // list it becomes none.
            const auto found = std::find_if(worlds.begin(), worlds.end(),
                                            [this](const model::TKScene& w) { return w.id == *m_worldId; });
            if (found == worlds.end()) {
                setSelectedWorldId(worlds.empty() ? std::nullopt : std::optional<QString>(worlds.front().id));
            }
        }
    }
    checkFirstScene(); // the selected world's scene list arrived or changed
    // The selected scene's world and the shortcut list follow the store without changing the
    // selection.
    if (m_scene) {
        // A scene the store does not return keeps the world id it had.
        if (const auto fresh = held(m_scene->id)) {
            m_scene->worldId = fresh->worldId();
        }
    }
    publishSelection();
}

void MainViewModel::onSelectedOrgChanged(const std::optional<QString>& old) {
    const std::optional<QString> world = m_worldId;
    const std::optional<QString> sceneWorld =
        m_scene ? std::optional<QString>(m_scene->worldId) : std::nullopt;
    // Worked out before m_scene is replaced below, since the saved route depends on the earlier
    // scene. Two absent values compare equal, so clearing the world with no scene selected leaves
    // the pages alone.
    const bool sceneInWorld = sceneWorld == world;
    const bool idChanged = old != world;
    bool sceneChanged = false;
    if (idChanged && !m_handlingDeepLink && !sceneInWorld) {
        // The compact layout starts a new world at its scene list, so no scene is selected there;
        // the split layout shows the world's first scene.
        const std::optional<SceneSelection> next = m_compact ? std::nullopt : selectionOf(firstScene(world));
        sceneChanged = idOf(next) != idOf(m_scene);
        // Assigned directly instead of through setSelectedScene(), so that the scene's handler
        // runs only near the end, once the new world is set in the store, saved and published.
        m_scene = next;
        m_paths.clear();
        Q_EMIT pathsChanged();
    }
    if (m_store) {
        m_store->setCurrentOrganization(held(world));
    }
    if (idChanged && world) {
        markArrivalsSeen(*world);
    }
    if (world && !m_handlingDeepLink) {
        // A scene chosen just above is not in this record. Moving from world A to B in the split
        // layout first saves B alone; then onSelectedSceneChanged() saves B with its first scene.
        saveRoute(*world, sceneInWorld ? idOf(m_scene) : std::nullopt);
    }
    if (m_storedOrgId != world) {
        // Set before the settings are written, so that the keyChanged this write causes finds an
        // equal value in onSelectedOrgIdChanged() and does not select again.
        m_storedOrgId = world;
        if (world) {
            m_navigation.appDefaults().setText(selectedOrgIdKey, *world);
        } else {
            m_navigation.appDefaults().remove(selectedOrgIdKey);
        }
    }
    publishSelection();
    if (sceneChanged) {
        onSelectedSceneChanged();
    }
    checkFirstScene();
}

void MainViewModel::checkFirstScene() {
    const std::optional<QString> first = firstSceneIdOfSelectedWorld();
    // Acts only when the first scene's id differs from the last one seen. A selection the user
    // cleared is therefore not filled again by every store change.
    if (first == m_lastFirstSceneId) {
        return;
    }
    m_lastFirstSceneId = first;
    // The new id is remembered even when nothing is selected here. The compact layout stays on its
    // scene list, and a deep link picks its own scene.
    if (!m_compact && !m_handlingDeepLink && !m_scene) {
        setSelectedScene(selectionOf(firstScene(m_worldId)));
    }
}

void MainViewModel::onSelectedOrgIdChanged() {
    const std::optional<QString> id = m_navigation.appDefaults().text(selectedOrgIdKey);
    // Either this object wrote the value itself or the view is hidden. The value is remembered,
    // but the selection does not follow it.
    if (id == m_storedOrgId || !m_stream.isShown()) {
        m_storedOrgId = id;
        return;
    }
    m_storedOrgId = id;
    // Removing the key does not clear the selected world.
    if (!id || m_worldId == id || !m_store) {
        return;
    }
    const auto& worlds = m_store->worlds(false);
    const auto found =
        std::find_if(worlds.begin(), worlds.end(), [&](const model::TKScene& w) { return w.id == *id; });
    if (found != worlds.end()) {
        setSelectedWorldId(found->id);
    }
}

void MainViewModel::onSelectedSceneChanged() {
    const std::optional<SceneSelection> scene = m_scene;
    // Pages over the scene stay only while their own scene is selected. The compact layout is left
    // out because its stack is managed by the calls that push and pop it.
    if (!m_handlingDeepLink && !m_compact && m_paths.splitDetailSceneId() != idOf(scene)) {
        m_paths.clearSplitDetail();
        Q_EMIT pathsChanged();
    }
    if (!scene && m_columns.showAgain()) {
        Q_EMIT columnVisibilityChanged();
    }
    if (m_store) {
        m_store->setCurrentScene(held(idOf(scene)));
        if (scene) {
            const auto& arrivals = m_store->arrivals();
            // One arrival naming this scene marks all of its world's arrivals seen, as the store's
            // call takes a world and not a scene.
            const bool announced = std::any_of(arrivals.begin(), arrivals.end(),
                                               [&](const api::Arrival& a) { return a.sceneId == scene->id; });
            if (announced) {
                markArrivalsSeen(scene->worldId);
            }
        }
        // A route opened from a link is shown without replacing the saved one. Otherwise the scene
        // is saved with its world, or the world alone when no scene is selected.
        if (!m_handlingDeepLink) {
            if (scene) {
                saveRoute(scene->worldId, scene->id);
            } else if (m_worldId) {
                saveRoute(*m_worldId, std::nullopt);
            }
        }
    }
    publishSelection();
}

void MainViewModel::onPendingRoutes() {
    const auto& routes = m_navigation.pendingRoutes();
    if (!routes || !m_store || !m_stream.isShown()) {
        return;
    }
    // The coroutine takes its own copy of the routes, because the reference read above belongs to
    // the coordinator, which may change them while the resolution is suspended.
    model::launch(this, resolveAndApply(*routes), u"route resolution"_s);
}

QCoro::Task<void> MainViewModel::resolveAndApply(std::vector<model::AppRoute> routes) {
    // This object may be destroyed while the routes are being resolved, so the pointer is tested
    // before any member is used again. A resolution without a result changes nothing.
    const QPointer<MainViewModel> self(this);
    auto resolving = resolveRoutes(m_navigation, std::move(routes), *m_store);
    const auto resolved = co_await resolving;
    if (!self || !resolved) {
        co_return;
    }
    // Raised only now, not across the wait above, so that a selection the user makes while the
    // routes are resolving is handled and saved as usual.
    whileRaised(m_handlingDeepLink, [&] { applyResolvedRoute(*resolved); });
}

void MainViewModel::applyResolvedRoute(const ResolvedRoute& route) {
    setSelectedWorldId(route.worldId);
    // Cleared here because the handlers leave the pages alone while the flag is raised.
    m_paths.clear();
    if (m_compact) {
        // Without a scene in the route the lookup gives none, and a route that has no job either
        // leaves an empty stack, which is the scene list.
        const std::optional<SceneSelection> scene = selectionOf(held(route.sceneId));
        setSelectedScene(scene);
        std::vector<model::AppRoute> path;
        if (scene) {
            path = sceneChain(*scene);
        }
        if (route.jobRoute) {
            path.push_back(*route.jobRoute);
        }
        m_paths.setCompact(std::move(path));
        Q_EMIT pathsChanged();
        return;
    }
    // A route that names only a world opens that world's first scene. A scene id that the store
    // does not hold gives no scene instead of the first one.
    const std::optional<SceneSelection> scene =
        selectionOf(route.sceneId ? held(route.sceneId) : firstScene(route.worldId));
    setSelectedScene(scene);
    if (!route.jobRoute) {
        // The link names no job, so a docking request still waiting from before is withdrawn.
        m_navigation.setPendingDockedJob(std::nullopt);
    } else if (route.jobRoute->kind == RouteCase::jobDetail) {
        model::logInfo(u"[Dock] deep link → dock job "_s + route.jobRoute->jobId, viewSource);
        m_navigation.setPendingDockedJob(navigation::NavigationCoordinator::DockedJobRequest{
            route.jobRoute->sceneId, route.jobRoute->jobId});
    } else {
        m_paths.pushSplitDetail(*route.jobRoute, idOf(scene));
    }
    Q_EMIT pathsChanged();
}

// --- paths and columns -------------------------------------------------------------------------------

void MainViewModel::setSplitDetailPath(std::vector<model::AppRoute> path) {
    // The pages belong to the scene shown under them: a change of layout carries them with it.
    m_paths.setSplitDetail(std::move(path), idOf(m_scene));
    Q_EMIT pathsChanged();
}

void MainViewModel::adoptCreatedJob(const QString& sceneId, const QString& jobId) {
    if (m_paths.adoptCreatedJob(sceneId, jobId))
        Q_EMIT pathsChanged();
}

void MainViewModel::setCompactPath(std::vector<model::AppRoute> path) {
    // The depth is compared so that only a stack that really became empty clears the selection.
    // Popping the last page goes from 1 to 0 and does; setting an empty path over an empty one
    // does not.
    const int before = m_paths.compactDepth();
    m_paths.setCompact(std::move(path));
    Q_EMIT pathsChanged();
    if (m_paths.compactDepth() != before && m_compact && !m_handlingDeepLink && m_paths.compact().empty() &&
        m_scene) {
        setSelectedScene(std::nullopt); // back at the scene list
    }
}

// Builds the stack for a scene: its ancestors in the order SceneTree gives them, then the scene
// itself on top. Without a store the chain is the scene alone.
std::vector<model::AppRoute> MainViewModel::sceneChain(const SceneSelection& scene) const {
    std::vector<model::AppRoute> chain;
    if (m_store) {
        const std::vector<model::TKScene> listed = m_store->listedScenes(scene.worldId);
        for (const model::TKScene& ancestor : loomwork::SceneTree::ancestors(scene.id, listed)) {
            chain.push_back(Route::sceneDetail(ancestor.id));
        }
    }
    chain.push_back(Route::sceneDetail(scene.id));
    return chain;
}

void MainViewModel::setCompact(bool compact) {
    if (m_compact == compact) {
        return;
    }
    // Changed before any pages move, because the selection handlers called further down read it to
    // decide which layout's rules apply.
    m_compact = compact;
    if (compact) {
        std::vector<model::AppRoute> path;
        if (m_scene) {
            path = sceneChain(*m_scene);
            // Pages kept for another scene, or for none, are not carried over.
            if (m_paths.splitDetailSceneId() == m_scene->id) {
                path.insert(path.end(), m_paths.splitDetail().begin(), m_paths.splitDetail().end());
            }
            // The stack has no dock: the docked job becomes the page on top (a new job's page that
            // made its job, as that job).
            if (auto docked = m_navigation.dockedJobId()) {
                if (*docked == u"new"_s && m_navigation.dockedJobCreatedId())
                    docked = m_navigation.dockedJobCreatedId();
                path.push_back(Route::jobDetail(m_scene->id, *docked));
                // The job now has a page on the stack, so it leaves the dock and is not open in
                // both places.
                m_navigation.setDockedJobId(std::nullopt);
            }
        }
        m_paths.clearSplitDetail();
        m_paths.setCompact(std::move(path));
    } else {
        // The pages above the top scene page move to the split layout's own places.
        const std::vector<model::AppRoute>& stack = m_paths.compact();
        // Searching from the top finds the uppermost scene page, and base() points just above it.
        // A stack of scene a, scene b, job 7 leaves job 7; a stack without a scene page is taken
        // whole.
        const auto top = std::find_if(stack.rbegin(), stack.rend(),
                                      [](const Route& r) { return r.kind == RouteCase::sceneDetail; });
        // Copied out, since `stack` refers to the vector that the next line empties.
        const std::vector<model::AppRoute> above(top.base(), stack.end());
        m_paths.clear();
        if (!m_scene) {
            // Selected before the pages are placed, as the loop keeps only those that belong to
            // the selected scene.
            setSelectedScene(selectionOf(firstScene(m_worldId)));
        }
        for (const Route& route : above) {
            if (!m_scene || route.sceneId != m_scene->id) {
                continue;
            }
            if (route.kind == RouteCase::jobDetail) {
                m_navigation.setDockedJobId(route.jobId);
                // The generation is part of the dock's page identity, so a new page is built even
                // for a job id that was docked before. The job then starts as a rail wherever one
                // fits.
                m_navigation.raiseDockGeneration();
                m_navigation.setJobDockExpandedByUser(false);
            } else if (route.kind == RouteCase::scheduledJobDetail) {
                m_paths.pushSplitDetail(route, m_scene->id);
            }
        }
    }
    Q_EMIT pathsChanged();
    Q_EMIT compactChanged();
}

QVariantMap MainViewModel::compactPage(int index) const {
    return m_paths.compactPage(index, m_store);
}

QVariantMap MainViewModel::splitDetailPage() const {
    return m_compact ? QVariantMap() : m_paths.splitDetailPage(m_store);
}

void MainViewModel::popSplitDetail() {
    if (m_paths.splitDetail().empty()) {
        return;
    }
    // A shortened copy goes back through setSplitDetailPath(), which ties the remaining pages to
    // the selected scene and signals the change.
    std::vector<model::AppRoute> path = m_paths.splitDetail();
    path.pop_back();
    setSplitDetailPath(std::move(path));
}

void MainViewModel::dockJob(const QString& jobId) {
    if (!jobId.isEmpty()) {
        m_navigation.setDockedJobId(jobId);
    }
}

void MainViewModel::popCompact() {
    if (m_paths.compact().empty()) {
        return;
    }
    std::vector<model::AppRoute> path = m_paths.compact();
    path.pop_back();
    // Goes through setCompactPath(), so that removing the last page also clears the selected
    // scene.
    setCompactPath(std::move(path));
}

void MainViewModel::selectScene(const QString& sceneId) {
    if (sceneId.isEmpty()) {
        setSelectedSceneId(std::nullopt);
        return;
    }
    if (m_compact) {
        // The whole stack is replaced by this one page. The path comes first and is not empty, so
        // it does not clear the selection, which adoptPushedScene() then moves to the new scene.
        setCompactPath({Route::sceneDetail(sceneId)});
        adoptPushedScene(sceneId);
        return;
    }
    setSelectedSceneId(sceneId);
}

void MainViewModel::adoptPushedScene(const QString& sceneId) {
    if (!m_store) {
        return;
    }
    const auto scene = m_store->scene(sceneId);
    // A scene the store does not have keeps its page on the stack but does not become the
    // selection.
    if (!scene || (m_scene && m_scene->id == sceneId)) {
        return;
    }
    setSelectedScene(selectionOf(scene));
}

void MainViewModel::setColumnVisibility(Columns value) {
    if (m_columns.set(value)) {
        Q_EMIT columnVisibilityChanged();
    }
}

void MainViewModel::toggleFocusMode() {
    if (m_columns.toggleFocusMode()) {
        Q_EMIT columnVisibilityChanged();
    }
}

// --- keyboard intents ----------------------------------------------------------------------------------

void MainViewModel::handleShortcutIntent(const kit::ShortcutIntent& intent) {
    using K = kit::ShortcutIntent::Kind;
    switch (intent.kind) {
    case K::goToScene:
        if (const auto scene = m_shortcutScenes.numbered(intent.scene)) {
            setSelectedSceneId(*scene);
        }
        return;
    case K::nextScene:
        cycle(+1);
        return;
    case K::previousScene:
        cycle(-1);
        return;
    case K::newJob:
        newJob();
        return;
    case K::closeJobOrWindow:
        // One shortcut serves both: the first press closes a docked job, and the window is asked
        // to close only when the dock holds none.
        if (m_navigation.dockedJobId()) {
            m_dock.closeDockedJob();
        } else {
            Q_EMIT closeWindowRequested();
        }
        return;
    case K::toggleJobExpanded:
        if (m_navigation.dockedJobId()) {
            m_dock.toggleExpanded();
        }
        return;
    case K::refresh:
        // A forced reload of the world list and the selected world, not awaited.
        if (m_store) {
            model::launch(this, m_store->refreshOnForeground(true), u"refresh"_s);
        }
        return;
    case K::toggleShortcutsOverlay:
        m_navigation.setShowingShortcutsOverlay(!m_navigation.showingShortcutsOverlay());
        return;
    default:
        return; // other screens own the rest
    }
}

void MainViewModel::cycle(int step) {
    // Where the list offers no scene to step to, the selection stays.
    if (const auto next = m_shortcutScenes.stepped(selectedSceneId(), step, m_store, m_worldId)) {
        setSelectedSceneId(*next);
    }
}

void MainViewModel::newJob() {
    if (m_scene) {
        // A fresh id makes each request differ from the one before, so that pressing the shortcut
        // twice counts as two requests.
        m_navigation.setNewJobRequest(QUuid::createUuid());
        return;
    }
    const std::optional<QString> first = m_shortcutScenes.first();
    if (!first) {
        return;
    }
    // The request is placed before the scene is selected, so it is already waiting when the
    // selection's signals reach their listeners.
    m_navigation.setPendingDockedJob(navigation::NavigationCoordinator::DockedJobRequest{*first, u"new"_s});
    setSelectedSceneId(*first);
}

} // namespace tarvik::shell
