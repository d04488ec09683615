/*
 * Loads one world with its members and scenes into the store and keeps its disk copy in step. An
 * answer is merged with the held world, published by a revision bump and then saved; when the
 * fetch fails and no list is held for the world, the disk copy is shown instead. persist goes the
 * other way and writes what the store holds now. The ids in m_loading keep a world from being
 * loaded twice at once.
 */
#include "WorldLoad.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include "api/APIError.h"
#include "api/fetch/OrganizationFetch.h"
#include "api/fetch/ServerConversion.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

// If two members share an id, the later one stays.
QHash<QString, model::SceneMember> keyed(const std::vector<model::SceneMember>& members) {
    QHash<QString, model::SceneMember> map;
    for (const auto& member : members)
        map.insert(member.id, member);
    return map;
}

} // namespace

QCoro::Task<void> WorldLoad::load(QString worldId) {
    // A second call returns at once and does not wait for the running load. The exits below that
    // find the store alive must remove the id, or later loads of this world would be skipped.
    if (m_loading.contains(worldId))
        co_return;
    m_loading.insert(worldId);
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();

    // The fetch below is passed no account, so the world's account is activated first.
    m_store.activateAccountForWorld(worldId);
    const QString accountId = m_store.accountIdForScene(worldId);

    std::optional<api::OrganizationFull> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api::fetchOrganizationFull(m_store.services().api, worldId, true);
    } catch (...) {
        // Kept for later because C++ allows no co_await inside a catch handler, and the fallback
        // has to wait for the disk.
        failure = std::current_exception();
    }
    if (!store)
        co_return;
    if (failure) {
        if (!api::isCancellation(failure)) {
            model::logError(QStringLiteral("Failed to load organization ") + worldId + QStringLiteral(": ") +
                                api::describeError(failure),
                            api::describeError(failure), kSource);
            // A list already held is not replaced by the disk copy, and nothing is put into a
            // store that was cleared meanwhile.
            if (generation == m_store.dataGeneration() && !m_store.m_state.worldList(worldId))
                co_await fallBackToDisk(worldId, accountId);
        }
        if (store)
            m_loading.remove(worldId);
        co_return;
    }
    if (generation != m_store.dataGeneration()) {
        // Signed out meanwhile: the answer belongs to an account that is gone.
        m_loading.remove(worldId);
        co_return;
    }

    StoreState& state = m_store.m_state;
    const SceneState* held = state.state(worldId);
    // The held world keeps its own values where the record carries none.
    model::TKScene world = held && held->scene.isWorld()
                               ? api::keepHeldValues(answer->world, answer->carried, held->scene)
                               : answer->world;
    world.accountId = accountId;
    // Starting from the held state keeps the parts this answer does not bring; only the scene and
    // the members are replaced.
    SceneState next = held ? *held : SceneState::listed(world);
    next.scene = world;
    next.members = keyed(answer->members);
    state.putState(worldId, std::move(next));
    state.mergeScenes(answer->scenes, accountId, worldId, true);
    m_store.bumpRevision(QStringLiteral("loadOrganization(") + worldId.left(8) + QLatin1Char(')'));

    co_await m_store.services().cache.saveOrganizationFull(world, answer->scenes, answer->members);
    if (!store)
        co_return;
    // Checked again because a sign-out can happen during the write, and the cleared store must not
    // get a load time for this world.
    if (generation == m_store.dataGeneration())
        m_store.setLastOrganizationRefresh(worldId, m_store.services().clock.now());
    m_store.refreshShareCache();
    // Released last, so a call made during the disk write is skipped as well.
    m_loading.remove(worldId);
}

// Leaves the state alone when there is no disk copy. It sets no refresh time, so a world shown
// from disk does not count as freshly loaded.
QCoro::Task<void> WorldLoad::fallBackToDisk(QString worldId, QString accountId) {
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();
    const std::optional<CachedWorld> cached = co_await m_store.services().cache.loadOrganizationFull(worldId);
    if (!store || !cached || generation != m_store.dataGeneration())
        co_return;
    model::TKScene world = cached->organization;
    world.accountId = accountId;
    SceneState next = SceneState::listed(std::move(world));
    next.members = keyed(cached->members);
    StoreState& state = m_store.m_state;
    state.putState(worldId, std::move(next));
    state.mergeScenes(cached->scenes, accountId, worldId, true);
    m_store.bumpRevision(QStringLiteral("loadOrganization(cache fallback)"));
}

QCoro::Task<void> WorldLoad::persist(QString worldId) {
    QPointer<DataStore> store(&m_store);
    const SceneState* held = m_store.state(worldId);
    if (!held || !held->scene.isWorld())
        co_return;
    // World, members and scenes are copied before the first await, since held points into state
    // that can change during the write.
    const model::TKScene world = held->scene;
    std::vector<model::SceneMember> members;
    for (const auto& member : held->members)
        members.push_back(member);
    const std::vector<model::TKScene> scenes = m_store.listedScenes(worldId);
    co_await m_store.services().cache.saveOrganizationFull(world, scenes, std::move(members));
    if (!store)
        co_return;
    // The root list is read only now, so it includes changes made while the world was being
    // written.
    co_await m_store.services().cache.saveOrganizations(m_store.rootScenes());
    if (!store)
        co_return;
    m_store.refreshShareCache();
}

} // namespace tarvik::store
