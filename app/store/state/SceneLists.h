#pragma once

#include "StoreState.h"

#include <QCollator>
#include <QHash>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tarvik::store {

// Whether `p` goes before `q` in a list of worlds or scenes: smaller sort order first, then the
// more recent activity (last activity, else the last update), then the name in the user's locale,
// case-insensitively.
bool sceneOrderBefore(const model::TKScene& p, const model::TKScene& q, const QCollator& names);

// The ordered lists of worlds and scenes, derived from the store's maps on demand and cached until
// the maps' generation moves on. Each call hands out its own copy: a list read once stays valid and
// unchanged whatever the store does later (the cache behind it is rebuilt and rehashed freely).
class SceneLists {
  public:
    explicit SceneLists(const StoreState& state);

    // Every held world, in the map's order.
    std::vector<model::TKScene> rootScenes() const;
    // The held worlds whose archived flag is `archived`, sorted.
    std::vector<model::TKScene> worlds(bool archived) const;
    // The held scenes of the world's list whose archived flag is `archived`, sorted.
    std::vector<model::TKScene> scenesInWorld(const QString& worldId, bool archived) const;
    // The held scenes of the world's list, in list order, archived ones too. Not cached.
    std::vector<model::TKScene> listedScenes(const QString& worldId) const;

  private:
    struct Cache {
        std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();
        std::optional<std::vector<model::TKScene>> rootScenes;
        QHash<bool, std::vector<model::TKScene>> worlds;
        QHash<QString, std::vector<model::TKScene>> scenesByOrg;
    };

    Cache& fresh() const;
    void sort(std::vector<model::TKScene>& scenes) const;

    const StoreState& m_state;
    mutable Cache m_cache;
    QCollator m_names;
};

} // namespace tarvik::store
