/*
 * Turns blocking calls on one CacheFolder into awaitable tasks on two single-thread pools. The
 * saves, clearAll and all loads but one pack their arguments into a lambda, and run() puts it on
 * the queue pool, so a load sees what the saves started before it have written. loadEnrichedAssets
 * goes to the second pool instead and may run while a write is under way. Both pools share the
 * folder through a shared pointer, and the destructor drains them before the members go.
 */
#include "CacheService.h"

#include "model/async/Worker.h"

#include <type_traits>

namespace tarvik::store {

CacheService::CacheService(std::shared_ptr<const CacheFolder> folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder)) {
    // One thread is what makes this pool a first-in, first-out queue: with two, a load could
    // overtake the save started just before it.
    m_worker.setMaxThreadCount(1);
    // A negative expiry keeps the idle thread alive, so the queue stays on one thread. The
    // readers' pool keeps Qt's default expiry, so its thread may end when idle and be started
    // again.
    m_worker.setExpiryTimeout(-1);
    m_readers.setMaxThreadCount(1);
    // The folder is made on the worker, ahead of every operation queued after it: the caller (the
    // composition root, on the GUI thread) touches no file.
    m_worker.start([folder = m_folder] { folder->create(); });
}

// The worker finishes every queued operation, and every read outside the queue ends, before the
// folder goes away.
CacheService::~CacheService() {
    // Without a timeout this blocks the destroying thread for as long as the queued writes take.
    m_worker.waitForDone();
    m_readers.waitForDone();
}

namespace {
// Owns nothing: setShared() neither deletes the earlier service nor is called by the destructor,
// so whoever installs a service has to pass nullptr before destroying it.
CacheService* g_shared = nullptr;
} // namespace

CacheService* CacheService::shared() {
    return g_shared;
}
void CacheService::setShared(CacheService* service) {
    g_shared = service;
}

namespace {

// The worker gets the folder and the work by value and never touches the service after it has
// been started, so nothing dangles while it waits.
template <class Work, class Result = std::invoke_result_t<Work&, const CacheFolder&>>
QCoro::Task<Result> runOn(QThreadPool* worker, std::shared_ptr<const CacheFolder> folder, Work work) {
    // The lambda is mutable because the work may move its own captures out, as saveSceneFull does.
    // The work is called as an lvalue, which is why Result is computed from Work&.
    return model::onWorker(
        worker, [folder = std::move(folder), work = std::move(work)]() mutable { return work(*folder); });
}

} // namespace

// Whatever goes through here is ordered against every other operation on m_worker; calling runOn()
// with another pool gives that order up. The template is defined in this source file, so it can be
// used only here.
template <class Work>
auto CacheService::run(Work work) -> QCoro::Task<std::invoke_result_t<Work&, const CacheFolder&>> {
    return runOn(&m_worker, m_folder, std::move(work));
}

// As in the other saves, the parameters are taken by value and moved on: the caller may change or
// drop its own records while the operation still waits.
QCoro::Task<void> CacheService::saveOrganizations(std::vector<model::TKScene> organizations) {
    return run([organizations = std::move(organizations)](const CacheFolder& f) {
        f.saveOrganizations(organizations);
    });
}

QCoro::Task<void> CacheService::saveOrganizationFull(model::TKScene organization,
                                                     std::vector<model::TKScene> scenes,
                                                     std::vector<model::SceneMember> members) {
    return run([organization = std::move(organization), scenes = std::move(scenes),
                members = std::move(members)](const CacheFolder& f) {
        f.saveOrganizationFull(organization, scenes, members);
    });
}

QCoro::Task<void> CacheService::saveSceneFull(model::TKScene scene,
                                              std::optional<std::vector<model::SceneMember>> members,
                                              std::vector<SharedValue<model::Asset>> assets,
                                              std::optional<std::vector<model::Job>> jobs,
                                              std::optional<QString> stateHash,
                                              std::optional<QString> source) {
    // The optionals travel unchanged, so the folder can tell "not given" from an empty list.
    // Without mutable the captures would be const, and std::move(assets) would quietly copy the
    // vector.
    return run([scene = std::move(scene), members = std::move(members), assets = std::move(assets),
                jobs = std::move(jobs), stateHash = std::move(stateHash),
                source = std::move(source)](const CacheFolder& f) mutable {
        f.saveSceneFullShared(scene, members, std::move(assets), jobs, stateHash, source);
    });
}

QCoro::Task<void> CacheService::saveConversation(model::Conversation conversation) {
    return run(
        [conversation = std::move(conversation)](const CacheFolder& f) { f.saveConversation(conversation); });
}

QCoro::Task<void> CacheService::saveAgents(std::vector<model::Agent> agents,
                                           std::optional<QString> defaultAgentId,
                                           std::optional<std::vector<model::RecommendedAgent>> recommended,
                                           QString sceneId) {
    return run([agents = std::move(agents), defaultAgentId = std::move(defaultAgentId),
                recommended = std::move(recommended), sceneId = std::move(sceneId)](const CacheFolder& f) {
        f.saveAgents(agents, defaultAgentId, recommended, sceneId);
    });
}

QCoro::Task<void> CacheService::saveEnrichedAssets(SharedValue<std::vector<model::Asset>> assets,
                                                   QString sceneId) {
    // The shared handle is moved on rather than copied, hence mutable again.
    return run([assets = std::move(assets), sceneId = std::move(sceneId)](const CacheFolder& f) mutable {
        f.saveEnrichedAssetsShared(std::move(assets), sceneId);
    });
}

QCoro::Task<void>
CacheService::saveIcons(std::optional<std::vector<services::IconsResponse::IconCategory>> organizationIcons,
                        std::optional<std::vector<services::IconsResponse::IconCategory>> sceneIcons,
                        std::vector<services::IconsResponse::TintColor> tintColors) {
    return run([organizationIcons = std::move(organizationIcons), sceneIcons = std::move(sceneIcons),
                tintColors = std::move(tintColors)](const CacheFolder& f) {
        f.saveIcons(organizationIcons, sceneIcons, tintColors);
    });
}

QCoro::Task<std::optional<CachedWorld>> CacheService::loadOrganizationFull(QString orgId) {
    // The record is read and built on the worker; the awaiting thread receives only the finished
    // result.
    return run([orgId = std::move(orgId)](const CacheFolder& f) { return f.loadOrganizationFull(orgId); });
}

QCoro::Task<std::optional<CachedScene>> CacheService::loadSceneFull(QString sceneId) {
    return run([sceneId = std::move(sceneId)](const CacheFolder& f) { return f.loadSceneFull(sceneId); });
}

QCoro::Task<std::optional<model::Conversation>> CacheService::loadConversation(QString id) {
    return run([id = std::move(id)](const CacheFolder& f) { return f.loadConversation(id); });
}

QCoro::Task<std::optional<CachedAgentList>> CacheService::loadAgents(QString sceneId) {
    return run([sceneId = std::move(sceneId)](const CacheFolder& f) { return f.loadAgents(sceneId); });
}

QCoro::Task<std::optional<CachedIconLists>> CacheService::loadIcons() {
    return run([](const CacheFolder& f) { return f.loadIcons(); });
}

QCoro::Task<std::optional<std::vector<model::Asset>>> CacheService::loadEnrichedAssets(QString sceneId) {
    // Bypasses run() on purpose of order: while a save of the same scene still waits in the queue,
    // this read can finish first and give the earlier cells, or nothing if none were stored.
    return runOn(&m_readers, m_folder, [sceneId = std::move(sceneId)](const CacheFolder& f) {
        return f.loadEnrichedAssets(sceneId);
    });
}

// Being queued, it also wipes what earlier saves wrote, while a save started after it lands in the
// emptied folder. Reads on m_readers are not ordered against it.
QCoro::Task<void> CacheService::clearAll() {
    return run([](const CacheFolder& f) { f.clearAll(); });
}

} // namespace tarvik::store
