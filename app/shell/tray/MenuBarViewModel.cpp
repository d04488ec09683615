/*
 * Turns store changes and panel input into one selection: a world, a scene in it and the pages
 * open over that scene. Selections are changed in setSelectedOrg() and showScene(), which keep the
 * settings in step, pass the ids to the sidebar and emit selectionChanged(); page changes meet in
 * setPages(). The store's revision signal leads to syncOrgSelection() and restoreLastScene(), with
 * the last seen id lists telling whether either is needed. What lies beyond the panel is reached
 * through the Outside callbacks.
 */
#include "shell/tray/MenuBarViewModel.h"

#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "shell/entry/ShellContext.h"
#include "shell/sidebar/SidebarModel.h"
#include "shell/tray/MenuBarPanelState.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

QStringList idsOf(const std::vector<model::TKScene>& scenes) {
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(scenes.size()));
    for (const auto& scene : scenes) {
        ids.append(scene.id);
    }
    return ids;
}

} // namespace

MenuBarViewModel::MenuBarViewModel(SidebarServices& services, model::Settings& appDefaults,
                                   MenuBarPanelState& panel, Outside outside, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_appDefaults(appDefaults)
    , m_panel(panel)
    , m_outside(std::move(outside))
    , m_sidebar(std::make_unique<SidebarModel>(services, *this)) {
    // The pin button's symbol, help and accent depend on both panel flags, so this signal and the
    // torn-off one below feed the same pinChanged().
    connect(&panel, &MenuBarPanelState::isPinnedChanged, this, &MenuBarViewModel::pinChanged);
    if (ShellContext* shell = ShellContext::installed())
        connect(shell, &ShellContext::scheduledJobPageChanged, this,
                &MenuBarViewModel::scheduledJobPageChanged);
    connect(&panel, &MenuBarPanelState::isTornOffChanged, this, &MenuBarViewModel::pinChanged);
    // Runs on every store revision. Comparing id lists limits the sync and the restore to worlds
    // or scenes that came, went or changed order; a mere rename leaves both lists equal and only
    // emits selectionChanged().
    connect(&services.store, &store::DataStore::revisionChanged, this, [this] {
        const QStringList worlds = idsOf(m_services.store.worlds(false));
        if (worlds != m_worldIds) {
            m_worldIds = worlds;
            syncOrgSelection();
        }
        // Read after the world sync: if that switched worlds, setSelectedOrg() has already
        // recorded the new world's scenes and the lists compare equal.
        const QStringList scenes = idsOf(this->scenes());
        if (scenes != m_sceneIds) {
            m_sceneIds = scenes;
            restoreLastScene();
        }
        Q_EMIT selectionChanged(); // the open scene's title follows the store
    });
    // The view is made when the panel first shows: that is its appearance.
    m_worldIds = idsOf(services.store.worlds(false));
    // Empty at this point, as no world is selected yet; setSelectedOrg() fills it once
    // syncOrgSelection() picks one.
    m_sceneIds = idsOf(scenes());
    syncOrgSelection();
}

MenuBarViewModel::~MenuBarViewModel() = default;

std::vector<model::TKScene> MenuBarViewModel::scenes() const {
    if (!m_selectedOrg) {
        return {};
    }
    return m_services.store.scenesInWorld(m_selectedOrg->id, false);
}

QString MenuBarViewModel::sceneTitle() const {
    if (!m_selectedScene) {
        return {};
    }
    const auto held = m_services.store.scene(m_selectedScene->id);
    return SidebarTexts::sceneName(held ? *held : *m_selectedScene);
}

// scheduleSceneId() and scheduleJobId() dereference m_openRoute on the strength of this answer, so
// it must stay false without a route. A route of another kind may be held while this is false.
bool MenuBarViewModel::showsSchedule() const {
    return m_selectedScene && m_openRoute && m_openRoute->kind == model::AppRoute::Case::scheduledJobDetail;
}

QString MenuBarViewModel::pinSymbol() const {
    // Torn off is tested before pinned here and in pinHelp(), matching pressPin(), where a
    // torn-off panel closes whatever its pin says.
    if (m_panel.isTornOff()) {
        return u"xmark"_s;
    }
    return m_panel.isPinned() ? u"pin.fill"_s : u"pin"_s;
}

QString MenuBarViewModel::pinHelp() const {
    if (m_panel.isTornOff()) {
        return tr("Close");
    }
    return m_panel.isPinned() ? tr("Unpin — close on a click outside") : tr("Pin — stay open");
}

bool MenuBarViewModel::pinAccented() const {
    return m_panel.isTornOff() || m_panel.isPinned();
}

void MenuBarViewModel::pressPin() {
    if (m_panel.isTornOff()) {
        closePanel();
        return;
    }
    m_panel.setPinned(!m_panel.isPinned());
}

// A callback in Outside may be left empty; the action then does nothing, here and in the other
// methods that forward to one.
void MenuBarViewModel::closePanel() {
    if (m_outside.hidePanel) {
        m_outside.hidePanel();
    }
}

void MenuBarViewModel::setSelectedOrg(const std::optional<model::TKScene>& world) {
    if (m_selectedOrg == world) {
        return;
    }
    m_selectedOrg = world;
    // The stored id decides whether this counts as a switch. When the setting already names the
    // world, as when syncOrgSelection() picks the stored one, the remembered scene survives for
    // restoreLastScene(). Otherwise the scene and its pages belong to the world being left and are
    // dropped.
    if (world && m_appDefaults.text(selectedWorldKey) != world->id) {
        m_appDefaults.setText(selectedWorldKey, world->id);
        m_appDefaults.remove(sceneKey);
        m_selectedScene.reset();
        setPages(std::nullopt, std::nullopt);
    }
    // Recorded now so that the next store revision is compared with the new world's scenes, not
    // with those of the former one.
    m_sceneIds = idsOf(scenes());
    selectionToSidebar();
    Q_EMIT selectionChanged();
}

void MenuBarViewModel::selectWorld(const QString& worldId) {
    if (const auto world = m_services.store.scene(worldId)) {
        setSelectedOrg(world);
    }
}

// Null closes the open scene, while an id the store does not hold leaves the selection as it is.
void MenuBarViewModel::selectScene(const std::optional<QString>& sceneId) {
    if (!sceneId) {
        showScene(std::nullopt);
    } else if (const auto scene = m_services.store.scene(*sceneId)) {
        showScene(scene);
    }
}

// Opening a scene remembers it for the next run and closing it forgets it. Either way the schedule
// and the job card close, since they lie over the scene being left.
void MenuBarViewModel::showScene(const std::optional<model::TKScene>& scene) {
    if (m_selectedScene == scene) {
        return;
    }
    m_selectedScene = scene;
    if (scene) {
        m_appDefaults.setText(sceneKey, scene->id);
    } else {
        m_appDefaults.remove(sceneKey);
    }
    setPages(std::nullopt, std::nullopt);
    selectionToSidebar();
    Q_EMIT selectionChanged();
}

void MenuBarViewModel::showOnlySceneDetail(const QString& sceneId) {
    // The panel opens a scene by selecting it; its path holds nothing the panel draws.
    (void)sceneId;
}

void MenuBarViewModel::selectionToSidebar() {
    m_sidebar->setSelection(m_selectedOrg ? std::optional<QString>(m_selectedOrg->id) : std::nullopt,
                            m_selectedScene ? std::optional<QString>(m_selectedScene->id) : std::nullopt);
}

// Sets both pages in one step with at most one signal. Callers pass the current value of the page
// that should stay, as closeJob() does with m_openRoute.
void MenuBarViewModel::setPages(std::optional<model::AppRoute> route, std::optional<JobCard> job) {
    if (m_openRoute == route && m_openJob == job) {
        return;
    }
    m_openRoute = std::move(route);
    m_openJob = std::move(job);
    Q_EMIT pagesChanged();
}

// With a schedule open, a job route for scene s1 and job j1 sets the card "s1/j1" and leaves the
// schedule beneath it, so closeJob() returns to the schedule.
void MenuBarViewModel::pushRoute(const model::AppRoute& route) {
    if (route.kind == model::AppRoute::Case::jobDetail) {
        setPages(m_openRoute, JobCard{route.sceneId, route.jobId});
    } else {
        setPages(route, m_openJob);
    }
}

void MenuBarViewModel::closeSchedule() {
    setPages(std::nullopt, m_openJob);
}

QQmlComponent* MenuBarViewModel::scheduledJobPage() const {
    ShellContext* shell = ShellContext::installed();
    return shell ? shell->scheduledJobPage() : nullptr;
}

void MenuBarViewModel::openJobCard(const QString& sceneId, const QString& jobId) {
    pushRoute(model::AppRoute::jobDetail(sceneId, jobId));
}

void MenuBarViewModel::closeJob() {
    setPages(m_openRoute, std::nullopt);
}

// The stored world comes first, then the one already selected, then the first in the list. With
// active worlds A and B, a stored B selects B; a stored C with nothing selected selects A, and
// setSelectedOrg() then stores A in place of C.
void MenuBarViewModel::syncOrgSelection() {
    const std::vector<model::TKScene>& worlds = m_services.store.worlds(false);
    if (const std::optional<QString> stored = m_appDefaults.text(selectedWorldKey)) {
        for (const auto& world : worlds) {
            if (world.id == *stored) {
                if (!m_selectedOrg || m_selectedOrg->id != world.id) {
                    setSelectedOrg(world);
                }
                restoreLastScene();
                return;
            }
        }
    }
    // A stored id that matches no world is ignored; a world already selected stays selected.
    if (!m_selectedOrg && !worlds.empty()) {
        setSelectedOrg(worlds.front());
    }
    restoreLastScene();
}

void MenuBarViewModel::restoreLastScene() {
    if (m_openedLastScene) {
        return;
    }
    const std::vector<model::TKScene> listed = scenes();
    if (listed.empty()) {
        return; // the next change of the list tries again
    }
    // Set before the lookup: the single attempt is spent on the first list that is not empty, even
    // if no scene is stored or the stored one is not listed. Later list changes therefore cannot
    // move the user into another scene.
    m_openedLastScene = true;
    const std::optional<QString> stored = m_appDefaults.text(sceneKey);
    if (!stored) {
        return;
    }
    for (const auto& scene : listed) {
        if (scene.id == *stored) {
            showScene(scene);
            return;
        }
    }
}

void MenuBarViewModel::openMainWindow() {
    if (m_outside.openMainWindow) {
        m_outside.openMainWindow();
    }
}

void MenuBarViewModel::openSettings() {
    openMainWindow();
    model::launch(this, settingsLater(), u"open settings"_s);
}

QCoro::Task<void> MenuBarViewModel::settingsLater() {
    // The view model can be destroyed during the pause; self is then null and no member is touched
    // after the wait.
    QPointer<MenuBarViewModel> self(this);
    auto pause = m_services.clock.sleep(std::chrono::milliseconds(300));
    co_await std::move(pause);
    if (self) {
        Q_EMIT m_services.notices.openSettings();
    }
}

void MenuBarViewModel::signOut() {
    if (m_outside.signOut) {
        m_outside.signOut();
    }
}

void MenuBarViewModel::quit() {
    if (m_outside.quit) {
        m_outside.quit();
    }
}

} // namespace tarvik::shell
