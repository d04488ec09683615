/*
 * Derives sorted lists of worlds and scenes from the store's state and keeps them until that state
 * changes. The cached getters go through fresh, which drops every list once the generation
 * differs, then build the wanted list on a miss and return a copy. Sorting rests on
 * sceneOrderBefore, with the collator set up once in the constructor.
 */
#include "SceneLists.h"

#include <algorithm>

namespace tarvik::store {

namespace {

model::TKDate activityOf(const model::TKScene& scene) {
    return scene.lastActivityAt.value_or(scene.updatedAt);
}

} // namespace

bool sceneOrderBefore(const model::TKScene& p, const model::TKScene& q, const QCollator& names) {
    if (p.sortOrder != q.sortOrder)
        return p.sortOrder < q.sortOrder;
    const model::TKDate a = activityOf(p);
    const model::TKDate b = activityOf(q);
    // Reversed on purpose, so the newer one comes first: with equal sort orders, activity at 10:05
    // goes before activity at 10:00.
    if (a != b)
        return b < a;
    return names.compare(p.name, q.name) < 0;
}

SceneLists::SceneLists(const StoreState& state)
    : m_state(state) {
    m_names.setCaseSensitivity(Qt::CaseInsensitive);
}

SceneLists::Cache& SceneLists::fresh() const {
    // A new cache carries the largest possible generation, so the first call normally finds a
    // mismatch and starts from the state's own number. All lists are dropped together, as none
    // records which scenes it was built from.
    if (m_cache.generation != m_state.generation()) {
        m_cache = Cache{};
        m_cache.generation = m_state.generation();
    }
    return m_cache;
}

void SceneLists::sort(std::vector<model::TKScene>& scenes) const {
    // Stable, so scenes that tie on order, activity and name keep the sequence they were collected
    // in.
    std::stable_sort(scenes.begin(), scenes.end(), [this](const model::TKScene& p, const model::TKScene& q) {
        return sceneOrderBefore(p, q, m_names);
    });
}

std::vector<model::TKScene> SceneLists::rootScenes() const {
    Cache& cache = fresh();
    if (!cache.rootScenes) {
        std::vector<model::TKScene> roots;
        for (const SceneState& state : m_state.sceneStates()) {
            if (state.scene.isWorld())
                roots.push_back(state.scene);
        }
        cache.rootScenes = std::move(roots);
    }
    return *cache.rootScenes;
}

std::vector<model::TKScene> SceneLists::worlds(bool archived) const {
    Cache& cache = fresh();
    auto it = cache.worlds.find(archived);
    if (it == cache.worlds.end()) {
        std::vector<model::TKScene> worlds;
        for (const SceneState& state : m_state.sceneStates()) {
            if (state.scene.isWorld() && state.scene.isArchived == archived)
                worlds.push_back(state.scene);
        }
        sort(worlds);
        // The iterator is taken anew from the insert, since the one from the failed look-up points
        // at no entry.
        it = cache.worlds.insert(archived, std::move(worlds));
    }
    return it.value();
}

std::vector<model::TKScene> SceneLists::scenesInWorld(const QString& worldId, bool archived) const {
    Cache& cache = fresh();
    // Both parts are needed, as a world's archived and other scenes are cached apart: world "w1"
    // uses the keys "w1|true" and "w1|false".
    const QString key =
        worldId + QLatin1Char('|') + (archived ? QStringLiteral("true") : QStringLiteral("false"));
    auto it = cache.scenesByOrg.find(key);
    if (it == cache.scenesByOrg.end()) {
        std::vector<model::TKScene> scenes;
        // A world without a list gives an empty result, which is cached like any other until the
        // generation moves on.
        if (const QStringList* ids = m_state.worldList(worldId)) {
            for (const QString& id : *ids) {
                const SceneState* state = m_state.state(id);
                // The list may name scenes that aren't held; those are skipped.
                if (state && state->scene.isArchived == archived)
                    scenes.push_back(state->scene);
            }
        }
        sort(scenes);
        it = cache.scenesByOrg.insert(key, std::move(scenes));
    }
    return it.value();
}

std::vector<model::TKScene> SceneLists::listedScenes(const QString& worldId) const {
    std::vector<model::TKScene> scenes;
    if (const QStringList* ids = m_state.worldList(worldId)) {
        for (const QString& id : *ids) {
            if (const SceneState* state = m_state.state(id))
                scenes.push_back(state->scene);
        }
    }
    return scenes;
}

} // namespace tarvik::store
