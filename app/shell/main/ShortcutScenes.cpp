/*
 * Turns a world's top-level scenes into a flat list of ids and picks from it by number or by step,
 * so a pick is only as current as the last refresh or set.
 */
#include "shell/main/ShortcutScenes.h"

#include "loomwork/SceneTree.h"
#include "store/DataStore.h"

namespace tarvik::shell {

void ShortcutScenes::refresh(const store::DataStore& store, const std::optional<QString>& worldId) {
    QStringList ids;
    if (worldId) {
        const auto& scenes = store.scenesInWorld(*worldId, false);
        for (const auto& row : loomwork::SceneTree::rows(scenes, loomwork::SceneTree::Fold::only({}))) {
            ids.append(row.scene.id);
        }
    }
    // Without a world this stores an empty list, so numbers from the world shown before stop
    // picking anything.
    m_ids = ids;
}

std::optional<QString> ShortcutScenes::numbered(qsizetype number) const {
    if (number < 1 || number > m_ids.size()) {
        return std::nullopt;
    }
    return m_ids[number - 1];
}

std::optional<QString> ShortcutScenes::first() const {
    return m_ids.isEmpty() ? std::nullopt : std::optional<QString>(m_ids.front());
}

std::optional<QString> ShortcutScenes::stepped(const std::optional<QString>& selectedId, int step,
                                               const store::DataStore* store,
                                               const std::optional<QString>& worldId) const {
    if (m_ids.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype count = m_ids.size();
    const qsizetype p = selectedId ? position(*selectedId, store, worldId) : -1;
    if (p < 0) {
        return step > 0 ? m_ids.front() : m_ids.back();
    }
    // Adding count keeps a step back, no longer than the list, from going negative: with 4 scenes,
    // p 0 and step -1 give (0 - 1 + 4) % 4 = 3, the last one.
    return m_ids[(p + step + count) % count];
}

qsizetype ShortcutScenes::position(const QString& sceneId, const store::DataStore* store,
                                   const std::optional<QString>& worldId) const {
    const qsizetype own = m_ids.indexOf(sceneId);
    if (own >= 0 || !store || !worldId) {
        return own;
    }
    // A nested scene has no entry of its own, so the front of its ancestor chain is looked up
    // instead.
    const auto chain = loomwork::SceneTree::ancestors(sceneId, store->scenesInWorld(*worldId, false));
    return chain.empty() ? -1 : m_ids.indexOf(chain.front().id);
}

} // namespace tarvik::shell
