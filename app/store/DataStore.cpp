/*
 * Keeps the loaded scenes with their cells, jobs and members in one in-memory state, and answers
 * reads with copies taken from it. Loads and edits are passed to helper objects, which the store
 * owns and which hold a reference back to it. Changes to the state are announced together through
 * bumpRevision, which gives the data a new revision string, while single observed values such as
 * the loading flag have setters that signal when the value differs. At start-up the state is
 * filled from the disk cache, and clearData empties it again. Showing a world can also switch the
 * active account, and with it the current user.
 */
#include "DataStore.h"

#include "edits/CellEdits.h"
#include "edits/JobEdits.h"
#include "edits/MemberEdits.h"
#include "edits/WorldEdits.h"
#include "loads/ArrivalsLoad.h"
#include "loads/SceneLoad.h"
#include "loads/WorldListLoad.h"
#include "loads/WorldLoad.h"
#include "store/cache/CacheService.h"
#include "store/derived/DerivedSceneData.h"
#include "store/derived/ShareTargets.h"

#include "loomwork/SceneSync.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"

#include <QTimer>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

// A revision is a random UUID in upper case, so two revisions can be compared for equality but not
// for age.
QString newRevision() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Two empty values count as the same and an empty one differs from a filled one. The dereference
// is reached only when both hold a scene, because the first test has already ruled out the mixed
// case.
bool sameIdentity(const std::optional<model::TKScene>& a, const std::optional<model::TKScene>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

// Each helper is handed a reference to a store that is still being constructed, so a helper's
// constructor must not call back into it: members declared later do not exist yet. Members are
// built in the order the header declares them, whatever the order written here.
DataStore::DataStore(DataStoreServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_revision(newRevision())
    , m_sceneSync(std::make_unique<loomwork::SceneSync>())
    , m_sceneLoad(std::make_unique<SceneLoad>(*this))
    , m_worldEdits(std::make_unique<WorldEdits>(*this))
    , m_cellEdits(std::make_unique<CellEdits>(*this))
    , m_jobEdits(std::make_unique<JobEdits>(*this))
    , m_memberEdits(std::make_unique<MemberEdits>(*this))
    , m_worldLoad(std::make_unique<WorldLoad>(*this))
    , m_worldListLoad(std::make_unique<WorldListLoad>(*this))
    , m_arrivalsLoad(std::make_unique<ArrivalsLoad>(*this)) {
    // A load that ended without an answer while another was asked for hands the reload over here.
    connect(m_sceneSync.get(), &loomwork::SceneSync::reloadDue, this, [this](const QString& sceneId) {
        // The reload takes the same path as a load a screen asks for. Since `this` is the
        // connection's context, the connection ends with the store.
        model::launch(this, loadScene(sceneId), QStringLiteral("[DataStore] loadScene"));
    });
}

// Defined here rather than in the header because unique_ptr needs the complete helper types to
// delete them, and the includes above supply those.
DataStore::~DataStore() = default;

// --- observed values ---------------------------------------------------------------------------------

void DataStore::setCurrentOrganization(const std::optional<model::TKScene>& world) {
    // The comparison has to come before the assignment, which would otherwise make both sides
    // equal. The new value is stored even when it compares equal, so a difference that == does not
    // look at still reaches the store, only without a signal.
    const bool changed = !sameIdentity(m_currentOrganization, world);
    m_currentOrganization = world;
    if (changed)
        Q_EMIT currentOrganizationChanged();
    // This runs after the signal, so a directly connected slot of currentOrganizationChanged still
    // sees the previously active account. With no world, or a world without an account id, the
    // active account stays as it is.
    if (world && !world->accountId.isEmpty())
        activateAccount(world->accountId);
    // Applied on every call, not just on a change, so setting an equal world again also reapplies
    // its theme. Without a world the callback gets an empty theme. The callback itself is
    // optional.
    if (m_services.applyTheme)
        m_services.applyTheme(world ? world->theme : std::nullopt);
}

void DataStore::setCurrentScene(const std::optional<model::TKScene>& scene) {
    // Works like setCurrentOrganization, with the comparison first and the value stored
    // regardless, but touches neither the account nor the theme.
    const bool changed = !sameIdentity(m_currentScene, scene);
    m_currentScene = scene;
    if (changed)
        Q_EMIT currentSceneChanged();
}

// This setter and the similar ones below return early on an equal value, so setting the same thing
// twice signals once. The member is assigned before the signal, so a slot that reads it back gets
// the new value.
void DataStore::setLocalMacAssetId(const std::optional<QString>& id) {
    if (m_localMacAssetId == id)
        return;
    m_localMacAssetId = id;
    Q_EMIT localMacAssetIdChanged();
}

void DataStore::setIsLoading(bool value) {
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

// An empty optional and an empty string are different values here: going from no error to an error
// with empty text does signal.
void DataStore::setLoadError(const std::optional<QString>& message) {
    if (m_loadError == message)
        return;
    m_loadError = message;
    Q_EMIT loadErrorChanged();
}

void DataStore::setSceneLoadError(const std::optional<QString>& message) {
    if (m_sceneLoadError == message)
        return;
    m_sceneLoadError = message;
    Q_EMIT sceneLoadErrorChanged();
}

void DataStore::setLastOrganizationsRefresh(const std::optional<model::TKDate>& time) {
    if (m_lastOrganizationsRefresh == time)
        return;
    m_lastOrganizationsRefresh = time;
    Q_EMIT lastOrganizationsRefreshChanged();
}

// Times are kept per world, and the first time stored for a world counts as a change. The signal
// does not say which world it concerns, so listeners have to look up the one they show.
void DataStore::setLastOrganizationRefresh(const QString& worldId, model::TKDate time) {
    const auto it = m_lastOrganizationRefresh.constFind(worldId);
    if (it != m_lastOrganizationRefresh.cend() && it.value() == time)
        return;
    m_lastOrganizationRefresh.insert(worldId, time);
    Q_EMIT lastOrganizationRefreshChanged();
}

// The lists are compared element by element in order, so the same arrivals in another order count
// as a change.
void DataStore::setArrivals(std::vector<api::Arrival> arrivals) {
    if (m_arrivals == arrivals)
        return;
    m_arrivals = std::move(arrivals);
    Q_EMIT arrivalsChanged();
}

// --- reads -------------------------------------------------------------------------------------------

std::optional<model::TKScene> DataStore::scene(const QString& sceneId) const {
    // The state returns a null pointer for a scene it does not hold. The scene is copied out, so
    // later edits of the state do not reach a value the caller has kept.
    const SceneState* held = m_state.state(sceneId);
    return held ? std::optional<model::TKScene>(held->scene) : std::nullopt;
}

// The result is empty both for a scene that is not held and for a held scene without cells; a
// caller that must tell them apart can ask scene() as well.
std::vector<model::Asset> DataStore::assets(const QString& sceneId) const {
    std::vector<model::Asset> cells;
    if (const SceneState* held = m_state.state(sceneId)) {
        cells.reserve(static_cast<std::size_t>(held->assets.size()));
        for (const Cell& cell : held->assets)
            cells.push_back(*cell);
    }
    return cells;
}

std::vector<model::TKScene> DataStore::loadedWorlds() const {
    return m_lists.rootScenes();
}

std::vector<model::TKScene> DataStore::allScenes() const {
    std::vector<model::TKScene> scenes;
    scenes.reserve(static_cast<std::size_t>(m_state.sceneStates().size()));
    for (const SceneState& held : m_state.sceneStates())
        scenes.push_back(held.scene);
    return scenes;
}

std::vector<model::SceneLayerInfo> DataStore::layers(const QString& sceneId) const {
    const SceneState* held = m_state.state(sceneId);
    return held ? held->layers : std::vector<model::SceneLayerInfo>{};
}

std::vector<model::SceneLayerDestination> DataStore::layerDestinations(const QString& sceneId) const {
    const SceneState* held = m_state.state(sceneId);
    return held ? held->layerDestinations : std::vector<model::SceneLayerDestination>{};
}

// Gathers the jobs straight from each held scene state, without going through JobEdits as jobs()
// does. Nothing is filtered by id, so a job held under two scenes appears twice.
std::vector<model::Job> DataStore::allJobs() const {
    std::vector<model::Job> jobs;
    for (const SceneState& held : m_state.sceneStates()) {
        for (const model::Job& job : held.jobs)
            jobs.push_back(job);
    }
    return jobs;
}

std::vector<model::SceneMember> DataStore::members(const QString& sceneId) const {
    return derived::members(m_state, sceneId);
}

// The id is read only when there is a current user; otherwise the lookup gets an empty optional
// instead of an empty id.
std::optional<QString> DataStore::userIdForScene(const model::TKScene& scene) const {
    const auto& user = m_services.auth.currentUser();
    return derived::userIdForScene(m_state, scene, user ? std::optional<QString>(user->id) : std::nullopt);
}

QString DataStore::accountIdForScene(const QString& sceneId) const {
    return m_state.accountIdForScene(sceneId, m_services.config.activeAccountId());
}

// A world with no recorded load time counts as stale, so after clearData has dropped the times
// every world does. The limit is 300 seconds and is itself still fresh: loaded at 1000, a world is
// fresh at 1300 and stale at 1301.
bool DataStore::isOrganizationStale(const QString& worldId) const {
    const auto it = m_lastOrganizationRefresh.constFind(worldId);
    if (it == m_lastOrganizationRefresh.cend())
        return true;
    return m_services.clock.now().secondsSinceReferenceDate - it.value().secondsSinceReferenceDate > 300.0;
}

// --- commits -----------------------------------------------------------------------------------------

void DataStore::bumpRevision(const QString& label) {
    // The new revision is in place before the signal, so a slot that compares revisions already
    // sees the change.
    m_revision = newRevision();
    Q_EMIT revisionChanged();
    // The log line is written from the event loop, after the current work. It reads m_revision at
    // that moment, so two bumps in one pass log their own labels but the same, latest revision.
    // The label is captured by value because the caller's string may be gone by then, and a store
    // destroyed in between cancels the call.
    QTimer::singleShot(0, this, [this, label] {
        model::logDebug(QStringLiteral("[DataStore] commitUpdate(") + label + QStringLiteral(") rev=") +
                            m_revision.left(8),
                        kSource);
    });
}

// --- writes ------------------------------------------------------------------------------------------

void DataStore::clearData() {
    // Raised before anything is dropped, so a generation number noted earlier no longer matches
    // from here on.
    ++m_dataGeneration;
    // Running scene loads are cancelled before the state they fill is emptied.
    m_sceneLoad->cancelAll();
    m_state.clear();
    // The load times went with what was loaded: a world shown after the next sign-in loads again.
    if (!m_lastOrganizationRefresh.isEmpty()) {
        m_lastOrganizationRefresh.clear();
        Q_EMIT lastOrganizationRefreshChanged();
    }
    m_pendingJobMutations.clear();
    // The reset waits for the event loop, so it comes after the rest of this method and the slots
    // it triggers directly. Code that continues right after clearData still meets the old sync
    // state.
    QTimer::singleShot(0, this, [this] { m_sceneSync->reset(); });
    // These values go through their setters, so each one signals only if it was not already at its
    // cleared value.
    setIsLoading(false);
    setLoadError(std::nullopt);
    setSceneLoadError(std::nullopt);
    setArrivals({});
    m_arrivalsLoad->reset();
    // Announced last, so that whoever reacts to the new revision finds the state, errors and
    // arrivals already cleared.
    bumpRevision(QStringLiteral("clearData"));
}

// Changes the state without giving it a new revision. A caller can therefore combine several
// changes and must call bumpRevision itself once they are complete; the same holds for
// addToWorldList.
void DataStore::mergeScenes(std::vector<model::TKScene> scenes, const QString& accountId,
                            const std::optional<QString>& worldId, bool replace) {
    m_state.mergeScenes(std::move(scenes), accountId, worldId, replace);
}

void DataStore::addToWorldList(const QString& sceneId, const QString& worldId) {
    m_state.addToWorldList(sceneId, worldId);
}

void DataStore::applyMovedScene(model::TKScene scene, const QString& targetParentId,
                                const QString& previousWorldId) {
    // The account comes from the new parent, since the scene now belongs where that parent does.
    // The scene's own id and world id are copied next, because the merge moves the scene away and
    // they are needed afterwards.
    const QString accountId = accountIdForScene(targetParentId);
    const QString sceneId = scene.id;
    const QString worldId = scene.worldId();
    // With replace off and no world given, this adds the one scene to what is held. It is then
    // entered in its new world's list, and a single revision covers both steps, so the move shows
    // before any reload has answered.
    m_state.mergeScenes({std::move(scene)}, accountId, std::nullopt, false);
    m_state.addToWorldList(sceneId, worldId);
    bumpRevision();
    // The lambda captures nothing and takes everything as by-value parameters: those live in the
    // coroutine's frame, whereas captures would die with the lambda object while the coroutine is
    // suspended. The store may be destroyed during the first load, so the QPointer is tested again
    // before the second. The new world is loaded first, then the one the scene left.
    auto reload = [](QPointer<DataStore> store, QString first, QString second) -> QCoro::Task<void> {
        if (store)
            co_await store->loadOrganization(first);
        if (store)
            co_await store->loadOrganization(second);
    };
    model::launch(this, reload(this, worldId, previousWorldId),
                  QStringLiteral("[DataStore] applyMovedScene"));
}

// Does nothing for the account that is already active, so the current user is not replaced
// needlessly. On a real switch the configuration changes first, then the user becomes the one
// cached for that account.
void DataStore::activateAccount(const QString& accountId) {
    if (m_services.config.activeAccountId() == accountId)
        return;
    m_services.config.setActiveAccount(accountId);
    m_services.auth.setCurrentUser(m_services.tokens.loadCachedUser(accountId));
}

// Acts only on a held scene that is itself a world and has an account id; in any other case the
// active account stays. For a scene inside a world, use activateAccountForScene.
void DataStore::activateAccountForWorld(const QString& worldId) {
    const SceneState* held = m_state.state(worldId);
    if (!held || !held->scene.isWorld() || held->scene.accountId.isEmpty())
        return;
    activateAccount(held->scene.accountId);
}

void DataStore::activateAccountForScene(const QString& sceneId) {
    const SceneState* held = m_state.state(sceneId);
    if (!held)
        return;
    // The account id is taken from the world above the scene, not from the scene itself. If that
    // world is not found or names no account, nothing is switched.
    const model::TKScene* world = m_state.worldOf(held->scene);
    if (!world || world->accountId.isEmpty())
        return;
    activateAccount(world->accountId);
}

// Replaces the whole held state of the scene. Only the presence of a reason matters: it decides
// whether a revision is announced, while its text is not used. The label is built from the id
// instead, so an id starting with 3f2a9c10 gives "loadScene(3f2a9c10)". Without a reason the
// caller has to announce the change.
void DataStore::applySceneState(const QString& sceneId, SceneState state,
                                const std::optional<QString>& reason) {
    m_state.putState(sceneId, std::move(state));
    if (reason)
        bumpRevision(QStringLiteral("loadScene(") + sceneId.left(8) + QLatin1Char(')'));
}

void DataStore::insertAsset(const QString& sceneId, const model::Asset& cell) {
    // A scene that is not held takes nothing, but the change is still announced: the caller's
    // screen redraws whatever it shows for that scene.
    if (SceneState* held = m_state.editState(sceneId))
        held->assets.insert(cell.id, cell);
    else
        m_state.touch();
    bumpRevision();
}

// Derives the share targets from the lists as they are now, so it belongs after the changes it
// should reflect.
void DataStore::refreshShareCache() {
    const ShareTargets targets = shareTargets(m_lists, services::ServerConfig::defaultServerURL());
    m_services.auth.updateShareCache(targets.worlds, targets.scenes);
}

// --- start-up ----------------------------------------------------------------------------------------

void DataStore::loadFromCacheSync(ShareCacheRefresh refresh) {
    // First pass: the cached world list. A world that is already held keeps its state, since the
    // bare listing would replace its loaded contents; the state is only touched.
    if (const auto worlds = m_services.cache.loadOrganizationsSync()) {
        for (const model::TKScene& world : *worlds) {
            if (!m_state.state(world.id))
                m_state.putState(world.id, SceneState::listed(world));
            else
                m_state.touch();
        }
    }
    // Second pass: the cached contents of each world, merged over the entries the first pass made.
    for (const CachedWorld& cached : m_services.cache.loadAllOrganizationsSync()) {
        const QString worldId = cached.organization.id;
        const SceneState* heldWorld = m_state.state(worldId);
        // A held world's account id wins over the one saved with the cached contents, which serves
        // only when the world is not held. It is copied before the merge, which may change the
        // storage heldWorld points into.
        const QString accountId = heldWorld ? heldWorld->scene.accountId : cached.organization.accountId;
        m_state.mergeScenes(cached.scenes, accountId, worldId, true);
        // Members come after the merge because they attach to held scenes, and the merge is what
        // brings those in. A member whose scene is still not held is skipped.
        for (const model::SceneMember& member : cached.members) {
            if (SceneState* held = m_state.editState(member.sceneId))
                held->members.insert(member.id, member);
        }
    }
    // One revision covers both passes, so listeners do not redraw for each cached world.
    bumpRevision(QStringLiteral("loadFromCacheSync: ") + QString::number(m_state.sceneStates().size()) +
                 QStringLiteral(" scenes"));
    // Done last because the share targets are derived from the lists just filled; the caller
    // decides whether it happens now.
    if (refresh == ShareCacheRefresh::now)
        refreshShareCache();
}

// --- loads -------------------------------------------------------------------------------------------

QCoro::Task<void> DataStore::loadScene(QString sceneId) {
    return m_sceneLoad->load(std::move(sceneId));
}

QCoro::Task<model::TKScene> DataStore::createOrganization(QString name, std::optional<QString> iconName,
                                                          std::optional<QString> tint) {
    return m_worldEdits->createOrganization(std::move(name), std::move(iconName), std::move(tint));
}

QCoro::Task<void> DataStore::updateOrganization(model::TKScene world, std::optional<QString> name,
                                                std::optional<QString> iconName, ClearableText tint,
                                                std::optional<model::FeatureFlags> featureFlags,
                                                ClearableText theme) {
    return m_worldEdits->updateOrganization(std::move(world), std::move(name), std::move(iconName),
                                            std::move(tint), std::move(featureFlags), std::move(theme));
}

QCoro::Task<void> DataStore::deleteOrganization(model::TKScene world) {
    return m_worldEdits->deleteOrganization(std::move(world));
}

QCoro::Task<void> DataStore::unarchiveWorld(model::TKScene world) {
    return m_worldEdits->unarchiveWorld(std::move(world));
}

QCoro::Task<model::TKScene> DataStore::createScene(QString name, QString description,
                                                   std::optional<QString> iconName,
                                                   std::optional<QString> tint, QString parentId) {
    return m_worldEdits->createScene(std::move(name), std::move(description), std::move(iconName),
                                     std::move(tint), std::move(parentId));
}

QCoro::Task<model::TKScene> DataStore::copyScene(model::TKScene scene, QString targetWorldId) {
    return m_worldEdits->copyScene(std::move(scene), std::move(targetWorldId));
}

QCoro::Task<void> DataStore::updateScene(model::TKScene scene, std::optional<QString> name,
                                         std::optional<QString> description, std::optional<QString> iconName,
                                         ClearableText tint) {
    return m_worldEdits->updateScene(std::move(scene), std::move(name), std::move(description),
                                     std::move(iconName), std::move(tint));
}

QCoro::Task<void> DataStore::deleteScene(model::TKScene scene) {
    return m_worldEdits->deleteScene(std::move(scene));
}

QCoro::Task<void> DataStore::unarchiveScene(model::TKScene scene) {
    return m_worldEdits->unarchiveScene(std::move(scene));
}

QCoro::Task<void> DataStore::setNotifyOnComplete(model::TKScene scene, bool value) {
    return m_worldEdits->setNotifyOnComplete(std::move(scene), value);
}

QCoro::Task<void> DataStore::setRequireApproval(model::TKScene scene, bool value) {
    return m_worldEdits->setRequireApproval(std::move(scene), value);
}

QCoro::Task<void> DataStore::setApprovalRules(model::TKScene scene, std::vector<model::ApprovalRule> rules) {
    return m_worldEdits->setApprovalRules(std::move(scene), std::move(rules));
}

QCoro::Task<void> DataStore::setLastAgent(model::TKScene scene, QString agentId) {
    return m_worldEdits->setLastAgent(std::move(scene), std::move(agentId));
}

QCoro::Task<void> DataStore::setVisibleToOrg(model::TKScene scene, bool value) {
    return m_worldEdits->setVisibleToOrg(std::move(scene), value);
}

std::optional<model::MemberRole> DataStore::myRole(const QString& sceneId) const {
    return m_worldEdits->myRole(sceneId);
}

std::vector<model::SceneMember> DataStore::inheritedMembers(const QString& sceneId) const {
    return m_worldEdits->inheritedMembers(sceneId);
}

// --- cell, job and member edits ---------------------------------------------------------------------

QCoro::Task<void> DataStore::setAssetLayer(model::Asset cell, QString sceneId, std::optional<QString> layer) {
    return m_cellEdits->setAssetLayer(std::move(cell), std::move(sceneId), std::move(layer));
}

QCoro::Task<void> DataStore::transferAsset(model::Asset cell, QString sourceSceneId, QString targetSceneId,
                                           api::AssetTransferMode mode) {
    return m_cellEdits->transferAsset(std::move(cell), std::move(sourceSceneId), std::move(targetSceneId),
                                      mode);
}

// Returns no task, so the caller has nothing to await, unlike with transferAsset.
void DataStore::removeAsset(const QString& assetId, const QString& sceneId) {
    m_cellEdits->removeAsset(assetId, sceneId);
}

QCoro::Task<QString> DataStore::setCellShared(QString assetId, bool shared, bool reset) {
    return m_cellEdits->setCellShared(std::move(assetId), shared, reset);
}

void DataStore::markCellLinkShared(const QString& assetId) {
    m_cellEdits->markCellLinkShared(assetId);
}

std::vector<model::Job> DataStore::jobs(const QString& sceneId) const {
    return m_jobEdits->jobs(sceneId);
}

std::optional<JobCounts> DataStore::jobCounts(const QString& sceneId) const {
    return m_jobEdits->jobCounts(sceneId);
}

std::optional<model::Job> DataStore::job(const QString& jobId, const QString& sceneId) const {
    return m_jobEdits->job(jobId, sceneId);
}

QCoro::Task<bool> DataStore::loadMoreJobs(QString sceneId, QString filter, qint64 offset) {
    return m_jobEdits->loadMoreJobs(std::move(sceneId), std::move(filter), offset);
}

// The job edits that return void give the caller no completion or error to wait for; those that
// return a task, such as updateJob, can be awaited.
void DataStore::upsertJob(const model::Job& job) {
    m_jobEdits->upsertJob(job);
}

void DataStore::renameJob(const model::Job& job, const QString& title) {
    m_jobEdits->renameJob(job, title);
}

void DataStore::setAutoApprove(const model::Job& job) {
    m_jobEdits->setAutoApprove(job);
}

QCoro::Task<void> DataStore::updateJob(model::Job job, QString targetSceneId) {
    return m_jobEdits->updateJob(std::move(job), std::move(targetSceneId));
}

QCoro::Task<void> DataStore::deleteJob(model::Job job) {
    return m_jobEdits->deleteJob(std::move(job));
}

// Takes a set of ids despite the singular name, so an id given twice counts once. The same goes
// for the other edits that take several jobs.
QCoro::Task<void> DataStore::removeJob(QSet<QString> jobIds) {
    return m_jobEdits->removeJob(std::move(jobIds));
}

void DataStore::toggleJobDone(const model::Job& job) {
    m_jobEdits->toggleJobDone(job);
}

void DataStore::archiveJob(const model::Job& job) {
    m_jobEdits->archiveJob(job);
}

void DataStore::unarchiveJob(const model::Job& job) {
    m_jobEdits->unarchiveJob(job);
}

QCoro::Task<void> DataStore::markJobsDone(QSet<QString> jobIds) {
    return m_jobEdits->markJobsDone(std::move(jobIds));
}

QCoro::Task<void> DataStore::markJobsActive(QSet<QString> jobIds) {
    return m_jobEdits->markJobsActive(std::move(jobIds));
}

QCoro::Task<void> DataStore::archiveJobs(QSet<QString> jobIds) {
    return m_jobEdits->archiveJobs(std::move(jobIds));
}

QCoro::Task<void> DataStore::unarchiveJobs(QSet<QString> jobIds) {
    return m_jobEdits->unarchiveJobs(std::move(jobIds));
}

QCoro::Task<void> DataStore::loadMembers(QString sceneId) {
    return m_memberEdits->loadMembers(std::move(sceneId));
}

// Answered by MemberEdits, whereas members() is derived from the held state.
std::vector<model::SceneMember> DataStore::pendingMembers(const QString& sceneId) const {
    return m_memberEdits->pendingMembers(sceneId);
}

QCoro::Task<model::SceneMember> DataStore::addMember(model::SceneMember member) {
    return m_memberEdits->addMember(std::move(member));
}

QCoro::Task<void> DataStore::changeMemberRole(model::SceneMember member, model::MemberRole role) {
    return m_memberEdits->changeMemberRole(std::move(member), role);
}

QCoro::Task<void> DataStore::removeMember(model::SceneMember member) {
    return m_memberEdits->removeMember(std::move(member));
}

QCoro::Task<void> DataStore::blockMember(model::SceneMember member) {
    return m_memberEdits->blockMember(std::move(member));
}

void DataStore::upsertMember(const model::SceneMember& member) {
    m_memberEdits->upsertMember(member);
}

// Makes no freshness check here: a caller that wants to spare a recently loaded world asks
// isOrganizationStale first.
QCoro::Task<void> DataStore::loadOrganization(QString worldId) {
    return m_worldLoad->load(std::move(worldId));
}

QCoro::Task<void> DataStore::persistWorld(QString worldId) {
    return m_worldLoad->persist(std::move(worldId));
}

QCoro::Task<void> DataStore::loadOrganizations(bool allowCachedSummary) {
    return m_worldListLoad->load(allowCachedSummary);
}

QCoro::Task<void> DataStore::refreshOrganizationsIfStale(bool force) {
    return m_worldListLoad->refreshIfStale(force);
}

QCoro::Task<void> DataStore::refreshOnForeground(bool force) {
    return m_worldListLoad->refreshOnForeground(force);
}

QCoro::Task<void> DataStore::loadArrivals() {
    return m_arrivalsLoad->load();
}

// The arrival is named by its world's id. This goes to the same helper that loadArrivals uses and
// clearData resets.
QCoro::Task<void> DataStore::markArrivalSeen(QString worldId) {
    return m_arrivalsLoad->markSeen(std::move(worldId));
}

} // namespace tarvik::store
