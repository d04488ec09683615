#pragma once

#include "loomwork/SceneList.h"
#include "loomwork/SceneTree.h"
#include "loomwork/TreeScene.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarvik::loomwork {

// A self-contained store of scenes and of named, ordered lists of their ids. A scene leaves the
// store when a list change drops it and no other list names it; a scene that was never listed
// stays.
template <TreeScene S> class SceneStore {
  public:
    SceneStore() = default;

    const QHash<QString, S>& scenes() const { return m_scenes; }
    const QHash<QString, QStringList>& lists() const { return m_lists; }

    // Holds every given scene (replacing one of the same id) and, with a list key, merges their
    // ids into that list: replacing it, or keeping the archived scenes it had that the given
    // ones lack.
    template <SceneSequence C>
    requires std::same_as<typename C::value_type, S>
    void apply(const C& scenes, const std::optional<QString>& listKey, bool replace) {
        const std::size_t count = static_cast<std::size_t>(scenes.size());
        for (std::size_t i = 0; i < count; ++i) {
            m_scenes.insert(scenes[i].id, scenes[i]);
        }
        if (!listKey) {
            return;
        }
        const QStringList old = m_lists.value(*listKey);
        QStringList incoming;
        incoming.reserve(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) {
            incoming.append(scenes[i].id);
        }
        const auto keepArchived = [this](const QString& id) {
            const auto it = m_scenes.constFind(id);
            return it != m_scenes.constEnd() && it->isArchived;
        };
        m_lists.insert(*listKey, SceneList::merge(old, incoming, replace, keepArchived));
        for (const QString& id : SceneList::unlisted(old, m_lists)) {
            m_scenes.remove(id);
        }
    }

    // The held scenes of the list, in list order; ids that are not held are skipped.
    std::vector<S> list(const QString& listKey) const {
        std::vector<S> result;
        for (const QString& id : m_lists.value(listKey)) {
            const auto it = m_scenes.constFind(id);
            if (it != m_scenes.constEnd()) {
                result.push_back(*it);
            }
        }
        return result;
    }

  private:
    QHash<QString, S> m_scenes;
    QHash<QString, QStringList> m_lists;
};

} // namespace tarvik::loomwork
