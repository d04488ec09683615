/*
 * Decides where a job page opens for this scene: in the dock when the host docks jobs, else as a
 * pushed route. Requests come from navigation signals or direct calls and meet in openJob, which
 * saves the route and then docks or pushes. The docked job, its generation and the pending
 * requests live in the shared navigation coordinator, so the getters read them afresh on each
 * call. The job id "new" is left out of saved routes.
 */
#include "scene/page/ScenePageDock.h"

#include "model/core/Log.h"
#include "navigation/NavigationCoordinator.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const QString kSource = u"SceneDetailView"_s;
constexpr double kDockRailWidth = 460;

} // namespace

ScenePageDock::ScenePageDock(const ScenePageServices& services, const ScenePageHost& host,
                             const QString& sceneId, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_host(host)
    , m_sceneId(sceneId) {
    auto& navigation = m_services.navigation;
    connect(&navigation, &navigation::NavigationCoordinator::pendingDockedJobChanged, this,
            &ScenePageDock::consumePendingDockRequest);
    connect(&navigation, &navigation::NavigationCoordinator::newJobRequestChanged, this,
            &ScenePageDock::onNewJobRequest);
    for (auto signal : {&navigation::NavigationCoordinator::dockedJobIdChanged,
                        &navigation::NavigationCoordinator::jobDockExpandedByUserChanged,
                        &navigation::NavigationCoordinator::dockShowsRailChanged})
        connect(&navigation, signal, this, &ScenePageDock::changed);
}

double ScenePageDock::trailingInset() const {
    // A host that does not dock jobs gets 0 even while navigation shows the rail.
    return m_host.docksJobs && m_services.navigation.dockShowsRail() ? kDockRailWidth : 0;
}

bool ScenePageDock::showsComposer() const {
    return !(m_host.docksJobs && m_services.navigation.dockedJobId().has_value());
}

void ScenePageDock::openJob(const QString& jobId, const QString& reason,
                            std::optional<model::WebViewMessage> firstMessage) {
    QPointer<ScenePageDock> self(this);
    // Written once the current turn has ended, with the window width of that moment.
    QTimer::singleShot(0, this, [self, jobId, reason] {
        if (!self)
            return;
        const double width = self->m_services.navigation.windowWidth();
        const bool fits = navigation::NavigationCoordinator::railFits(width);
        model::logInfo(u"[Dock] open job "_s + jobId + u" \u2014 "_s + reason + u" (canDock "_s +
                           (self->m_host.docksJobs ? u"true"_s : u"false"_s) + u", rail fits "_s +
                           (fits ? u"true"_s : u"false"_s) + u", width "_s + QString::number(qint64(width)) +
                           u')',
                       kSource);
    });
    // Saved ahead of the early return below, so reopening the job already docked still records it.
    persistJobRoute(jobId);
    auto& navigation = m_services.navigation;
    // The first message goes with the request that opens the page, for that page alone.
    const auto start = [&](std::optional<int> docking) {
        if (firstMessage)
            navigation.setNewJobStart(
                navigation::NavigationCoordinator::NewJobStart{m_sceneId, std::move(*firstMessage), docking});
    };
    if (m_host.docksJobs) {
        // The created id wins over the docked one: with "new" docked and 42 as its created id,
        // opening 42 counts as already docked, while opening "new" docks a fresh page.
        const auto current =
            navigation.dockedJobCreatedId() ? navigation.dockedJobCreatedId() : navigation.dockedJobId();
        if (current && *current == jobId) {
            // The new job's page is docked already: its composer takes the focus instead.
            if (jobId == u"new"_s)
                navigation.setComposerFocusRequest(QUuid::createUuid());
            return;
        }
        // Docking raises the generation first, so the start message carries the number of the page
        // just docked, not the previous one.
        dockJob(jobId);
        start(navigation.dockGeneration());
        return;
    }
    start(std::nullopt);
    pushRoute(model::AppRoute::jobDetail(m_sceneId, jobId));
}

void ScenePageDock::pushRoute(const model::AppRoute& route) {
    if (m_host.onPushRoute) {
        m_host.onPushRoute(route);
        return;
    }
    // Without a push callback the route goes only onto an empty path; otherwise the call does
    // nothing.
    if (m_host.pathLength && m_host.appendToPath && m_host.pathLength() == 0)
        m_host.appendToPath(route);
}

void ScenePageDock::dockJob(const QString& jobId) {
    auto& navigation = m_services.navigation;
    navigation.setDockedJobId(jobId);
    // Docking "new" twice leaves the id the same, and the raised generation still tells the two
    // apart.
    navigation.raiseDockGeneration();
    navigation.setJobDockExpandedByUser(false);
}

void ScenePageDock::consumePendingDockRequest() {
    if (!m_host.docksJobs)
        return;
    auto& navigation = m_services.navigation;
    const auto request = navigation.pendingDockedJob();
    // A request for another scene is left pending.
    if (!request || request->sceneId != m_sceneId)
        return;
    const QString jobId = request->jobId;
    // Cleared before opening, so a change signal that leads back here finds no request and the job
    // opens once.
    navigation.setPendingDockedJob(std::nullopt);
    openJob(jobId, u"pending dock request (restore / deep link / \u2318N from list)"_s);
}

void ScenePageDock::onNewJobRequest() {
    auto& navigation = m_services.navigation;
    if (!navigation.newJobRequest())
        return;
    // The focused cell becomes the anchor before the page opens; without a focus the pending
    // anchors stay as they are.
    if (const auto focused = navigation.focusedAssetId())
        navigation.setPendingAnchors(
            std::vector<model::AnchorRef>{{*focused, std::nullopt, std::nullopt, std::nullopt}});
    openJob(u"new"_s, u"new job request (\u2318N / rail \u270E / card \u270E)"_s);
}

void ScenePageDock::sceneChanged() {
    auto& navigation = m_services.navigation;
    if (navigation.dockedJobId())
        navigation.setDockedJobId(std::nullopt);
    else
        navigation.setDockedJobCreatedId(std::nullopt);
    navigation.setJobDockExpandedByUser(false);
    // Comes after the clearing, which would otherwise undock the job just opened. The request is
    // matched against m_sceneId, so that must already name the new scene.
    consumePendingDockRequest();
}

void ScenePageDock::undock() {
    auto& navigation = m_services.navigation;
    if (!m_host.docksJobs || !navigation.dockedJobId())
        return;
    navigation.setDockedJobId(std::nullopt);
    navigation.setJobDockExpandedByUser(false);
    // Saved once the dock is empty, so the route record holds no job.
    persistRoute();
}

void ScenePageDock::persistRoute() {
    auto& store = m_services.store;
    const auto held = store.scene(m_sceneId);
    if (!held)
        return;
    store.setCurrentScene(held);
    const QString worldId = held->worldId();
    // A world that has a parent, or that the store does not hold, leaves the current organization
    // as it was.
    if (const auto world = store.scene(worldId); world && !world->parentId)
        store.setCurrentOrganization(world);
    m_services.navigation.saveRouteRecord(worldId, held->id, dockedJobIdForRoute());
}

std::optional<QString> ScenePageDock::dockedJobIdForRoute() const {
    const auto& docked = m_services.navigation.dockedJobId();
    if (!docked || *docked == u"new"_s)
        return std::nullopt;
    return docked;
}

void ScenePageDock::persistJobRoute(const QString& jobId) {
    if (jobId == u"new"_s)
        return;
    const auto held = m_services.store.scene(m_sceneId);
    if (!held)
        return;
    m_services.navigation.saveRouteRecord(held->worldId(), m_sceneId, jobId);
}

} // namespace tarvik::scene
