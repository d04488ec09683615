#include "StoreState.h"

#include "loomwork/SceneList.h"

#include <QSet>

namespace tarvik::store {

const SceneState* StoreState::state(const QString& id) const {
    const auto it = m_states.constFind(id);
    return it == m_states.cend() ? nullptr : &it.value();
}

SceneState* StoreState::editState(const QString& id) {
    const auto it = m_states.find(id);
    if (it == m_states.end())
        return nullptr;
    step();
    return &it.value();
}

void StoreState::putState(const QString& id, SceneState state) {
    m_states.insert(id, std::move(state));
    step();
}

void StoreState::removeState(const QString& id) {
    m_states.remove(id);
    step();
}

const QStringList* StoreState::worldList(const QString& worldId) const {
    const auto it = m_lists.constFind(worldId);
    return it == m_lists.cend() ? nullptr : &it.value();
}

void StoreState::putWorldList(const QString& worldId, QStringList ids) {
    m_lists.insert(worldId, std::move(ids));
    step();
}

void StoreState::removeWorldList(const QString& worldId) {
    m_lists.remove(worldId);
    step();
}

const model::TKScene* StoreState::worldOf(const model::TKScene& scene) const {
    if (scene.isWorld())
        return &scene;
    const SceneState* world = state(scene.worldId());
    return world ? &world->scene : nullptr;
}

void StoreState::mergeScenes(std::vector<model::TKScene> scenes, const QString& accountId,
                             const std::optional<QString>& worldId, bool replace) {
    QStringList incoming;
    incoming.reserve(static_cast<qsizetype>(scenes.size()));
    for (auto& record : scenes) {
        record.accountId = accountId;
        const QString id = record.id;
        incoming.append(id);
        const auto it = m_states.find(id);
        if (it != m_states.end())
            it->scene = std::move(record);
        else
            m_states.insert(id, SceneState::listed(std::move(record)));
        step();
    }
    if (!worldId)
        return;
    const QStringList old = m_lists.value(*worldId);
    const auto keepArchived = [this](const QString& id) {
        const SceneState* held = state(id);
        return held && held->scene.isArchived;
    };
    putWorldList(*worldId, loomwork::SceneList::merge(old, incoming, replace, keepArchived));
    for (const QString& id : loomwork::SceneList::unlisted(old, m_lists))
        removeState(id);
}

void StoreState::addToWorldList(const QString& sceneId, const QString& worldId) {
    const QStringList worlds = m_lists.keys();
    for (const QString& other : worlds) {
        if (other == worldId)
            continue;
        const QStringList& ids = m_lists[other];
        if (!ids.contains(sceneId))
            continue;
        QStringList kept = ids;
        kept.removeAll(sceneId);
        putWorldList(other, std::move(kept));
    }
    const auto it = m_lists.find(worldId);
    if (it == m_lists.end() || it->contains(sceneId))
        return;
    it->append(sceneId);
    step();
}

QString StoreState::accountIdForScene(const QString& sceneId,
                                      const std::optional<QString>& activeAccountId) const {
    if (const SceneState* held = state(sceneId)) {
        const model::TKScene* world = worldOf(held->scene);
        if (world && !world->accountId.isEmpty())
            return world->accountId;
        if (!held->scene.accountId.isEmpty())
            return held->scene.accountId;
    }
    return activeAccountId.value_or(QString());
}

void StoreState::replaceWorlds(const std::vector<model::TKScene>& worlds,
                               const std::optional<QString>& onlyAccount) {
    QSet<QString> incoming;
    for (const auto& world : worlds)
        incoming.insert(world.id);
    const QStringList keys = m_states.keys();
    for (const QString& key : keys) {
        const SceneState* held = state(key);
        if (!held || !held->scene.isWorld())
            continue;
        if (onlyAccount && held->scene.accountId != *onlyAccount)
            continue;
        removeState(key);
        if (incoming.contains(key))
            continue;
        mergeScenes({}, QString(), key, true);
        removeWorldList(key);
    }
    for (const auto& world : worlds) {
        const auto it = m_states.find(world.id);
        if (it != m_states.end())
            it->scene = world;
        else
            m_states.insert(world.id, SceneState::listed(world));
        step();
    }
}

void StoreState::clear() {
    m_states.clear();
    step();
    m_lists.clear();
    step();
    m_invites.clear();
}

} // namespace tarvik::store
