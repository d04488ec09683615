/*
 * Holds the sidebar's state and turns what the user does there into calls on the store, the
 * service actions and the host. A pick is sent to the host, and the selection comes back through
 * setSelection, which points the lists at the world, repeats a showing search and starts a
 * refresh. Row menus are listed and run from the same item builder, so both follow the same rules.
 * Server work runs in coroutines that may outlive this object, so those that touch it after a wait
 * check a QPointer first.
 */
#include "shell/sidebar/SidebarModel.h"

#include "kit/keys/ShortcutRow.h"
#include "model/async/Launch.h"
#include "navigation/NavigationCoordinator.h"
#include "services/auth/AuthService.h"
#include "shell/main/WorldSceneTexts.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

// Runs a server call whose failure the sidebar does not report: the store changes nothing it
// holds until the server has agreed.
QCoro::Task<void> quietly(QCoro::Task<void> call) {
    try {
        co_await std::move(call);
    } catch (...) {
    }
}

QVariantMap menuEntry(const QString& id, const QString& title, const QString& symbol,
                      bool destructive = false) {
    return {{u"id"_s, id}, {u"title"_s, title}, {u"symbol"_s, symbol}, {u"destructive"_s, destructive}};
}

} // namespace

SidebarModel::SidebarModel(SidebarServices& services, SidebarHost& host, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_host(host)
    , m_scenes(services.store, false)
    , m_archivedScenes(services.store, true)
    , m_worlds(services.store, false)
    , m_archivedWorlds(services.store, true)
    , m_search(services.reader, services.clock, services.serverSearch)
    , m_results(m_search, services.store, services.navigation, services.clock) {
    // Name, symbol, tint and guest state are looked up in the store on each read, not cached, so a
    // new store revision is passed on as a change of the organization.
    connect(&services.store, &store::DataStore::revisionChanged, this, &SidebarModel::organizationChanged);
    connect(&services.navigation, &navigation::NavigationCoordinator::shortcutEventChanged, this,
            &SidebarModel::onShortcut);
    connect(&services.notices, &SidebarNotices::openSettings, this, [this] {
        if (!isGuest()) {
            setShowingOrgSettings(true);
        }
    });
    // The auth service may be absent; avatarUrl makes the same check.
    if (services.auth) {
        connect(services.auth, &services::AuthService::currentUserChanged, this,
                &SidebarModel::avatarUrlChanged);
        // The accounts sheet that signed the last account out is not open when the next one signs in.
        connect(services.auth, &services::AuthService::isAuthenticatedChanged, this, [this] {
            if (!m_services.auth->isAuthenticated())
                setShowingProfile(false);
        });
    }
}

SidebarModel::~SidebarModel() {
    m_search.cancel();
}

void SidebarModel::setSelection(const std::optional<QString>& worldId,
                                const std::optional<QString>& sceneId) {
    // The scene is applied before the world is compared, because a new scene within the same world
    // takes the early return below.
    m_selectedSceneId = sceneId;
    m_scenes.setSelectedSceneId(sceneId);
    m_worlds.setSelectedWorldId(worldId);
    const QString world = worldId.value_or(QString());
    if (world == m_organizationId) {
        return;
    }
    // Set before the signal and the refresh, since organization() and refreshOrganization both
    // read the world from this field.
    m_organizationId = world;
    m_scenes.setWorldId(world);
    m_archivedScenes.setWorldId(world);
    Q_EMIT organizationChanged();
    // A search still showing (a hit opened in another world brought the sidebar here) is grouped
    // again by nearness to this world.
    if (!m_searchQuery.isEmpty()) {
        // Goes straight to the search: the text has not changed, so setSearchQuery would return
        // without doing anything.
        m_search.setQuery(m_searchQuery, world.isEmpty() ? std::nullopt : std::optional<QString>(world),
                          std::nullopt);
    }
    if (world.isEmpty()) {
        return;
    }
    // refreshOrganization would drop this call without touching the flag, and the run in progress
    // may have been started without showing it. That run clears the flag at its end if this world
    // is still the current one.
    if (m_refreshing.contains(world)) {
        setLoading(true); // the new world is loading already
        return;
    }
    // Not forced, so a world the store does not consider stale is shown without a fetch.
    model::launch(this, refreshOrganization(false, true), u"sidebar world refresh"_s);
}

// Returns a copy, or nothing when no world is selected or the selected id is not among the store's
// root scenes; the readers below supply their own fallbacks.
std::optional<model::TKScene> SidebarModel::organization() const {
    if (m_organizationId.isEmpty()) {
        return std::nullopt;
    }
    for (const auto& world : m_services.store.rootScenes()) {
        if (world.id == m_organizationId) {
            return world;
        }
    }
    return std::nullopt;
}

QString SidebarModel::worldName() const {
    const auto world = organization();
    return world ? SidebarTexts::sceneName(*world) : tr("World");
}

QString SidebarModel::worldSymbol() const {
    const auto world = organization();
    return world ? SidebarTexts::sceneSymbol(*world) : u"building.2"_s;
}

QString SidebarModel::worldTint() const {
    const auto world = organization();
    return world ? world->tint.value_or(QString()) : QString();
}

// Also false when no world is found, so a caller that needs a world has to check for one
// separately, as openWorldSettings does.
bool SidebarModel::isGuest() const {
    const auto world = organization();
    return world && world->viewerIsGuest;
}

QUrl SidebarModel::avatarUrl() const {
    if (!m_services.auth || !m_services.auth->currentUser() || !m_services.auth->currentUser()->avatarUrl) {
        return {};
    }
    const QUrl url(*m_services.auth->currentUser()->avatarUrl);
    const bool web = url.scheme() == u"https"_s || url.scheme() == u"http"_s;
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

void SidebarModel::setSearchQuery(const QString& query) {
    if (m_searchQuery == query) {
        return;
    }
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
    // The sidebar searches from its world, never from a scene.
    m_search.setQuery(query,
                      m_organizationId.isEmpty() ? std::nullopt : std::optional<QString>(m_organizationId),
                      std::nullopt);
}

void SidebarModel::setShowingOrgSwitcher(bool value) {
    // Tested before setFlag overwrites the old value; setting true while the switcher is already
    // open loads nothing.
    if (value && !m_showingOrgSwitcher) {
        loadWorlds(); // every opening loads the list
    }
    setFlag(m_showingOrgSwitcher, value);
}

// A scene being copied takes precedence over one being moved; empty when there is neither.
QString SidebarModel::transferWorldId() const {
    if (m_copyingScene) {
        return m_copyingScene->worldId();
    }
    return m_movingScene ? m_movingScene->worldId() : QString();
}

QString SidebarModel::copyTitle() const {
    return m_copyingScene ? u"Copy "_s + m_copyingScene->name + u" to"_s : QString();
}

// Sums the three parts and keeps the result within 240 to 760: 60 + 300 + 50 gives 410, 60 + 40 +
// 50 gives 240 and 60 + 900 + 50 gives 760. A sum of zero or less gives 420 instead of the
// minimum.
qreal SidebarModel::switcherHeightFor(qreal header, qreal scroll, qreal footer) {
    const qreal sum = header + scroll + footer;
    if (sum <= 0) {
        return 420;
    }
    return std::min<qreal>(std::max<qreal>(240, sum), 760);
}

// The sheet flags share one signal. Code that changes only a held scene or world id has to emit
// flagsChanged itself, because no flag passes through here.
void SidebarModel::setFlag(bool& flag, bool value) {
    if (flag == value) {
        return;
    }
    flag = value;
    Q_EMIT flagsChanged();
}

void SidebarModel::setLoading(bool value) {
    if (m_isLoading == value) {
        return;
    }
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void SidebarModel::showToast(const QString& message, bool error) {
    m_toastMessage = message;
    m_toastIsError = error;
    // Makes two toasts in a row with the same text and kind distinguishable.
    ++m_toastSerial;
    Q_EMIT toastChanged();
}

std::optional<model::TKScene> SidebarModel::heldScene(const QString& id) const {
    return m_services.store.scene(id);
}

void SidebarModel::selectScene(const QString& sceneId) {
    if (heldScene(sceneId)) {
        m_host.selectScene(sceneId);
    }
}

// An id that is not in the list selects nothing, but the switcher closes either way.
void SidebarModel::chooseWorld(const QString& worldId) {
    for (const auto& world : m_services.store.worlds(false)) {
        if (world.id == worldId) {
            m_host.selectWorld(world.id);
            break;
        }
    }
    setShowingOrgSwitcher(false);
}

// Moves to the first other world only if the archived one is showing; when there is no other, the
// selection stays as it is.
void SidebarModel::worldArchived(const QString& worldId) {
    setShowingOrgSettings(false);
    if (m_organizationId != worldId) {
        return;
    }
    for (const auto& world : m_services.store.worlds(false)) {
        if (world.id != worldId) {
            m_host.selectWorld(world.id);
            return;
        }
    }
}

void SidebarModel::newWorld() {
    setShowingCreateOrgSheet(true);
    setShowingOrgSwitcher(false);
}

void SidebarModel::openWorldSettings() {
    if (!hasWorld() || isGuest()) {
        return;
    }
    setShowingOrgSettings(true);
    setShowingOrgSwitcher(false);
}

void SidebarModel::createScene() {
    if (!isGuest()) {
        setShowingCreateSheet(true);
    }
}

void SidebarModel::loadWorlds() {
    model::launch(this, m_services.store.loadOrganizations(true), u"world list"_s);
}

void SidebarModel::refresh() {
    model::launch(this, refreshOrganization(true, false), u"sidebar world refresh"_s);
}

// Refuses guests and archived scenes. The sheet works on a copy taken now, so later changes in the
// store do not alter m_editingScene.
void SidebarModel::editScene(const QString& sceneId) {
    if (isGuest()) {
        return;
    }
    if (auto scene = heldScene(sceneId); scene && !scene->isArchived) {
        m_editingScene = std::move(scene);
        Q_EMIT flagsChanged();
    }
}

void SidebarModel::closeSceneSheets() {
    // Read before the resets, so that closing sheets signals once, and not at all when none was
    // open.
    const bool any = m_settingsScene || m_editingScene || m_movingScene || m_copyingScene;
    m_settingsScene.reset();
    m_editingScene.reset();
    m_movingScene.reset();
    m_copyingScene.reset();
    if (any) {
        Q_EMIT flagsChanged();
    }
}

// Loads the current world, at most one run per world at a time, though different worlds may load
// side by side. force skips the staleness check; showLoading decides whether this run raises the
// loading flag.
QCoro::Task<void> SidebarModel::refreshOrganization(bool force, bool showLoading) {
    // Copied because m_organizationId may name another world by the time the load returns.
    const QString world = m_organizationId;
    if (world.isEmpty() || m_refreshing.contains(world)) {
        co_return; // dropped, not queued: this world's run is still going
    }
    if (!force && !m_services.store.isOrganizationStale(world)) {
        // Clears a flag left by the previous world: after switching from A, still loading, to a
        // fresh B, the end of A's run no longer matches the current world and leaves the flag
        // alone.
        setLoading(false);
        co_return;
    }
    m_refreshing.insert(world);
    if (showLoading) {
        setLoading(true);
    }
    QPointer<SidebarModel> self(this);
    auto load = m_services.store.loadOrganization(world);
    co_await std::move(load);
    if (!self) {
        co_return;
    }
    m_refreshing.remove(world);
    // If the user went from A to B meanwhile, the end of A's load must not hide that B is still
    // loading.
    if (m_organizationId == world) {
        setLoading(false);
    }
}

namespace {

// The id QML names an item of a row's menu by.
QString entryId(bool world, RowMenuItem::Slot slot) {
    using Slot = RowMenuItem::Slot;
    // The two ids that exist only for worlds are also how runMenuAction recognises a world row, so
    // they must be changed in both places together.
    switch (slot) {
    case Slot::Primary:
        return world ? u"worldSettings"_s : u"settings"_s;
    case Slot::Share:
        return u"share"_s;
    case Slot::Move:
        return u"move"_s;
    case Slot::Copy:
        return u"copy"_s;
    case Slot::Unarchive:
        return world ? u"unarchiveWorld"_s : u"unarchive"_s;
    case Slot::Archive:
        return u"archive"_s;
    }
    return {};
}

} // namespace

// Fills in the actions that suit the kind of row and leaves the rest empty, which drops their
// items. Each closure holds its own copy of the row, so it acts on the row as it was when the menu
// was built.
std::vector<RowMenuItem> SidebarModel::rowMenuItems(RowKind kind, const model::TKScene& row) {
    const SidebarActions& actions = m_services.actions;
    RowMenuActions menu;
    switch (kind) {
    case RowKind::Scene:
        menu.primaryTitle = tr("Settings");
        menu.primaryIcon = u"gearshape"_s;
        menu.primary = [this, row] {
            m_settingsScene = row;
            Q_EMIT flagsChanged();
        };
        menu.share = [this, row] { model::launch(this, copyLink(row), u"share link"_s); };
        menu.move = [this, row] {
            m_movingScene = row;
            Q_EMIT flagsChanged();
        };
        menu.copy = [this, row] {
            m_copyingScene = row;
            Q_EMIT flagsChanged();
        };
        // Offered only when the service supplies the action; a failure of the call is swallowed by
        // quietly.
        if (actions.archiveScene)
            menu.archive = [this, row] {
                model::launch(this, quietly(m_services.actions.archiveScene(row)), u"archive scene"_s);
            };
        break;
    case RowKind::ArchivedScene:
        if (actions.unarchiveScene)
            menu.unarchive = [this, row] {
                model::launch(this, quietly(m_services.actions.unarchiveScene(row)), u"unarchive scene"_s);
            };
        break;
    case RowKind::World:
        menu.primaryTitle = WorldSceneTexts::shared().worldSettingsMenu;
        menu.primaryIcon = u"gearshape"_s;
        if (!row.viewerIsGuest)
            menu.primary = [this, row] {
                setShowingOrgSwitcher(false);
                m_settingsWorldId = row.id;
                // With the settings already open, setFlag would see no change and stay silent, so
                // the new m_settingsWorldId is announced directly.
                if (m_showingOrgSettings)
                    Q_EMIT flagsChanged();
                else
                    setFlag(m_showingOrgSettings, true);
            };
        break;
    case RowKind::ArchivedWorld:
        if (actions.unarchiveWorld)
            menu.unarchive = [this, row] {
                model::launch(this, quietly(m_services.actions.unarchiveWorld(row)), u"unarchive world"_s);
            };
        break;
    }
    return sceneRowMenuItems(menu);
}

QVariantList SidebarModel::menuEntries(RowKind kind) {
    const bool world = kind == RowKind::World || kind == RowKind::ArchivedWorld;
    QVariantList entries;
    // The entries do not depend on the row: they are built for an empty one.
    for (const RowMenuItem& item : rowMenuItems(kind, model::TKScene{}))
        entries.append(menuEntry(entryId(world, item.slot), item.title, item.symbol, item.destructive));
    return entries;
}

QVariantList SidebarModel::sceneMenu(bool archived) {
    return menuEntries(archived ? RowKind::ArchivedScene : RowKind::Scene);
}

QVariantList SidebarModel::worldMenu(bool archived, bool viewerIsGuest) {
    // Guest state has to be passed in, because menuEntries builds from an empty row that knows
    // nothing of the viewer.
    if (!archived && viewerIsGuest)
        return {};
    return menuEntries(archived ? RowKind::ArchivedWorld : RowKind::World);
}

// Looks the row up again and rebuilds its items, so the store's present state decides, not the
// menu as it was drawn. If "unarchive" arrives for a scene that is no longer archived, the kind is
// Scene, no item has that id and nothing runs.
void SidebarModel::runMenuAction(const QString& action, const QString& id) {
    const std::optional<model::TKScene> row = heldScene(id);
    if (!row) {
        return;
    }
    // The id is the only sign here of whether the row is a world; ids shared by both kinds, such
    // as "archive", are taken as a scene's.
    const bool world = action == u"worldSettings"_s || action == u"unarchiveWorld"_s;
    const RowKind kind = world ? (row->isArchived ? RowKind::ArchivedWorld : RowKind::World)
                               : (row->isArchived ? RowKind::ArchivedScene : RowKind::Scene);
    for (const RowMenuItem& item : rowMenuItems(kind, *row)) {
        if (entryId(world, item.slot) == action) {
            item.run();
            return;
        }
    }
}

// Takes the scene by value, since the menu item that started the call is gone before the link
// arrives. A missing action, an exception and an empty answer all end in the same error toast.
QCoro::Task<void> SidebarModel::copyLink(model::TKScene scene) {
    QPointer<SidebarModel> self(this);
    std::optional<QString> url;
    try {
        if (m_services.actions.shareLink) {
            auto fetch = m_services.actions.shareLink(scene);
            url = co_await std::move(fetch);
        }
    } catch (...) {
        url.reset();
    }
    if (!self) {
        co_return;
    }
    if (!url) {
        showToast(tr("Couldn't create share link"), true);
        co_return;
    }
    if (m_services.actions.copyText) {
        m_services.actions.copyText(*url);
    }
    showToast(tr("Share link copied"), false);
}

void SidebarModel::sceneCreated(const model::TKScene& scene) {
    m_host.selectScene(scene.id);
    if (m_host.usesNavigationLinks()) {
        m_host.showOnlySceneDetail(scene.id);
    }
    setShowingCreateSheet(false);
}

// For an id the store does not hold, nothing is selected and the create sheet is left as it is,
// since sceneCreated is what closes it.
void SidebarModel::sceneCreatedById(const QString& sceneId) {
    if (auto scene = heldScene(sceneId)) {
        sceneCreated(*scene);
    }
}

void SidebarModel::worldCreated(const model::TKScene& world) {
    m_host.selectWorld(world.id);
    setShowingCreateOrgSheet(false);
}

void SidebarModel::worldCreatedById(const QString& worldId) {
    if (auto world = heldScene(worldId)) {
        worldCreated(*world);
    }
}

// The old world comes from the copy in m_movingScene, so this has to run before closeSceneSheets;
// afterwards the id would be empty and the sidebar would not follow.
void SidebarModel::sceneMoved(const model::TKScene& moved) {
    followMove(moved, m_movingScene ? m_movingScene->worldId() : QString());
}

void SidebarModel::sceneMovedById(const QString& sceneId, const QString& previousWorldId) {
    if (const auto moved = heldScene(sceneId)) {
        followMove(*moved, previousWorldId);
    }
}

void SidebarModel::followMove(const model::TKScene& moved, const QString& previousWorldId) {
    if (m_selectedSceneId == moved.id) {
        m_host.selectScene(moved.id);
    }
    // The sidebar follows the scene into its new world when it showed the old one.
    if (!previousWorldId.isEmpty() && m_organizationId == previousWorldId) {
        if (const auto world = heldScene(moved.worldId())) {
            m_host.selectWorld(world->id);
        }
    }
    // Refreshes whichever world is current by now, and is dropped if that world is already
    // loading.
    model::launch(this, refreshOrganization(true, false), u"sidebar world refresh"_s);
}

void SidebarModel::copyPicked(const QString& worldId) {
    if (m_copyingScene) {
        // The scene is passed by value, so closing the sheet during the copy does not affect the
        // call.
        model::launch(this, copyTo(*m_copyingScene, worldId), u"copy scene"_s);
    }
}

QCoro::Task<void> SidebarModel::copyTo(model::TKScene scene, QString worldId) {
    if (!m_services.actions.copyScene) {
        co_return;
    }
    QPointer<SidebarModel> self(this);
    std::optional<model::TKScene> copy;
    try {
        auto call = m_services.actions.copyScene(std::move(scene), worldId);
        copy = co_await std::move(call);
    } catch (...) {
        co_return; // nothing changes and nothing is shown
    }
    if (!self) {
        co_return;
    }
    // A call that succeeds without returning a scene clears the scene selection; the target world
    // is selected afterwards in either case, if the store holds it.
    m_host.selectScene(copy ? std::optional<QString>(copy->id) : std::nullopt);
    if (const auto world = heldScene(worldId)) {
        m_host.selectWorld(world->id);
    }
}

void SidebarModel::onShortcut() {
    const auto& event = m_services.navigation.shortcutEvent();
    // The signal may also come with no event set, which leaves nothing to do.
    if (!event) {
        return;
    }
    switch (event->intent.kind) {
    case kit::ShortcutIntent::Kind::newScene:
        // createScene does its own guest check, so the shortcut is subject to the same rule.
        createScene();
        return;
    case kit::ShortcutIntent::Kind::palette:
        Q_EMIT focusSearchRequested();
        return;
    default:
        return;
    }
}

} // namespace tarvik::shell
