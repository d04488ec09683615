#include "DataStore.h"

#include "loads/ArrivalsLoad.h"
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

QString newRevision() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool sameIdentity(const std::optional<model::TKScene>& a, const std::optional<model::TKScene>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

DataStore::DataStore(DataStoreServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_revision(newRevision())
    , m_sceneSync(std::make_unique<loomwork::SceneSync>())
    , m_worldLoad(std::make_unique<WorldLoad>(*this))
    , m_worldListLoad(std::make_unique<WorldListLoad>(*this))
    , m_arrivalsLoad(std::make_unique<ArrivalsLoad>(*this)) {}

DataStore::~DataStore() = default;

// --- observed values ---------------------------------------------------------------------------------

void DataStore::setCurrentOrganization(const std::optional<model::TKScene>& world) {
    const bool changed = !sameIdentity(m_currentOrganization, world);
    m_currentOrganization = world;
    if (changed)
        Q_EMIT currentOrganizationChanged();
    if (world && !world->accountId.isEmpty())
        activateAccount(world->accountId);
    if (m_services.applyTheme)
        m_services.applyTheme(world ? world->theme : std::nullopt);
}

void DataStore::setCurrentScene(const std::optional<model::TKScene>& scene) {
    const bool changed = !sameIdentity(m_currentScene, scene);
    m_currentScene = scene;
    if (changed)
        Q_EMIT currentSceneChanged();
}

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

void DataStore::setLastOrganizationRefresh(const QString& worldId, model::TKDate time) {
    const auto it = m_lastOrganizationRefresh.constFind(worldId);
    if (it != m_lastOrganizationRefresh.cend() && it.value() == time)
        return;
    m_lastOrganizationRefresh.insert(worldId, time);
    Q_EMIT lastOrganizationRefreshChanged();
}

void DataStore::setPendingNewJobMessage(const std::optional<model::WebViewMessage>& message) {
    if (m_pendingNewJobMessage == message)
        return;
    m_pendingNewJobMessage = message;
    Q_EMIT pendingNewJobMessageChanged();
}

void DataStore::setArrivals(std::vector<api::Arrival> arrivals) {
    if (m_arrivals == arrivals)
        return;
    m_arrivals = std::move(arrivals);
    Q_EMIT arrivalsChanged();
}

void DataStore::setUnsentJobReturned(const std::optional<std::pair<QString, QUuid>>& value) {
    m_unsentJobReturned = value;
    Q_EMIT unsentJobReturnedChanged();
}

// --- reads -------------------------------------------------------------------------------------------

std::optional<model::TKScene> DataStore::scene(const QString& sceneId) const {
    const SceneState* held = m_state.state(sceneId);
    return held ? std::optional<model::TKScene>(held->scene) : std::nullopt;
}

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

std::optional<QString> DataStore::userIdForScene(const model::TKScene& scene) const {
    const auto& user = m_services.auth.currentUser();
    return derived::userIdForScene(m_state, scene, user ? std::optional<QString>(user->id) : std::nullopt);
}

QString DataStore::accountIdForScene(const QString& sceneId) const {
    return m_state.accountIdForScene(sceneId, m_services.config.activeAccountId());
}

bool DataStore::isOrganizationStale(const QString& worldId) const {
    const auto it = m_lastOrganizationRefresh.constFind(worldId);
    if (it == m_lastOrganizationRefresh.cend())
        return true;
    return m_services.clock.now().secondsSinceReferenceDate - it.value().secondsSinceReferenceDate > 300.0;
}

// --- commits -----------------------------------------------------------------------------------------

void DataStore::bumpRevision(const QString& label) {
    m_revision = newRevision();
    Q_EMIT revisionChanged();
    QTimer::singleShot(0, this, [this, label] {
        model::logDebug(QStringLiteral("[DataStore] commitUpdate(") + label + QStringLiteral(") rev=") +
                            m_revision.left(8),
                        kSource);
    });
}

// --- writes ------------------------------------------------------------------------------------------

void DataStore::clearData() {
    ++m_dataGeneration;
    m_state.clear();
    m_pendingJobMutations.clear();
    QTimer::singleShot(0, this, [this] { m_sceneSync->reset(); });
    setIsLoading(false);
    setLoadError(std::nullopt);
    setSceneLoadError(std::nullopt);
    setPendingNewJobMessage(std::nullopt);
    setArrivals({});
    m_arrivalsLoad->reset();
    bumpRevision(QStringLiteral("clearData"));
}

void DataStore::mergeScenes(std::vector<model::TKScene> scenes, const QString& accountId,
                            const std::optional<QString>& worldId, bool replace) {
    m_state.mergeScenes(std::move(scenes), accountId, worldId, replace);
}

void DataStore::addToWorldList(const QString& sceneId, const QString& worldId) {
    m_state.addToWorldList(sceneId, worldId);
}

void DataStore::applyMovedScene(model::TKScene scene, const QString& targetParentId,
                                const QString& previousWorldId) {
    const QString accountId = accountIdForScene(targetParentId);
    const QString sceneId = scene.id;
    const QString worldId = scene.worldId();
    m_state.mergeScenes({std::move(scene)}, accountId, std::nullopt, false);
    m_state.addToWorldList(sceneId, worldId);
    bumpRevision();
    auto reload = [](QPointer<DataStore> store, QString first, QString second) -> QCoro::Task<void> {
        if (store)
            co_await store->loadOrganization(first);
        if (store)
            co_await store->loadOrganization(second);
    };
    model::launch(this, reload(this, worldId, previousWorldId),
                  QStringLiteral("[DataStore] applyMovedScene"));
}

void DataStore::activateAccount(const QString& accountId) {
    if (m_services.config.activeAccountId() == accountId)
        return;
    m_services.config.setActiveAccount(accountId);
    m_services.auth.setCurrentUser(m_services.tokens.loadCachedUser(accountId));
}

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
    const model::TKScene* world = m_state.worldOf(held->scene);
    if (!world || world->accountId.isEmpty())
        return;
    activateAccount(world->accountId);
}

void DataStore::applySceneState(const QString& sceneId, SceneState state,
                                const std::optional<QString>& reason) {
    m_state.putState(sceneId, std::move(state));
    if (reason)
        bumpRevision(QStringLiteral("loadScene(") + sceneId.left(8) + QLatin1Char(')'));
}

void DataStore::insertAsset(const QString& sceneId, const model::Asset& cell) {
    SceneState* held = m_state.editState(sceneId);
    if (!held)
        return;
    held->assets.insert(cell.id, cell);
    bumpRevision();
}

void DataStore::refreshShareCache() {
    const ShareTargets targets = shareTargets(m_lists, services::ServerConfig::defaultServerURL());
    m_services.auth.updateShareCache(targets.worlds, targets.scenes);
}

// --- start-up ----------------------------------------------------------------------------------------

void DataStore::loadFromCacheSync() {
    if (const auto worlds = m_services.cache.loadOrganizationsSync()) {
        for (const model::TKScene& world : *worlds) {
            if (!m_state.state(world.id))
                m_state.putState(world.id, SceneState::listed(world));
            else
                m_state.setGeneration(m_state.generation() + 1);
        }
    }
    for (const CachedWorld& cached : m_services.cache.loadAllOrganizationsSync()) {
        const QString worldId = cached.organization.id;
        const SceneState* heldWorld = m_state.state(worldId);
        const QString accountId = heldWorld ? heldWorld->scene.accountId : cached.organization.accountId;
        m_state.mergeScenes(cached.scenes, accountId, worldId, true);
        for (const model::SceneMember& member : cached.members) {
            if (SceneState* held = m_state.editState(member.sceneId))
                held->members.insert(member.id, member);
        }
    }
    bumpRevision(QStringLiteral("loadFromCacheSync: ") + QString::number(m_state.sceneStates().size()) +
                 QStringLiteral(" scenes"));
    refreshShareCache();
}

// --- loads -------------------------------------------------------------------------------------------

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

QCoro::Task<void> DataStore::markArrivalSeen(QString worldId) {
    return m_arrivalsLoad->markSeen(std::move(worldId));
}

} // namespace tarvik::store
