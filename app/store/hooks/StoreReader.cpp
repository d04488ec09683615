#include "StoreReader.h"

#include "store/DataStore.h"

#include <algorithm>

namespace tarvik::store {

std::vector<model::TKScene> StoreReader::sceneStateScenes() const {
    return m_store ? m_store->allScenes() : std::vector<model::TKScene>{};
}

std::vector<model::Asset> StoreReader::assets(const QString& sceneId) const {
    return m_store ? m_store->assets(sceneId) : std::vector<model::Asset>{};
}

std::vector<model::Job> StoreReader::jobs(const QString& sceneId) const {
    std::vector<model::Job> jobs;
    const SceneState* state = m_store ? m_store->state(sceneId) : nullptr;
    if (!state)
        return jobs;
    for (const model::Job& job : state->jobs)
        jobs.push_back(job);
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const model::Job& a, const model::Job& b) { return b.updatedAt < a.updatedAt; });
    return jobs;
}

std::vector<model::MCPServer> StoreReader::mcpServers() const {
    return {};
}

bool StoreLogFlags::debugLoggingEnabled() const {
    if (!m_store)
        return false;
    std::optional<services::FeatureFlags> current;
    if (const auto& world = m_store->currentOrganization())
        current = world->featureFlags.flags;
    std::vector<services::FeatureFlags> worlds;
    for (const model::TKScene& world : m_store->rootScenes())
        worlds.push_back(world.featureFlags.flags);
    return services::debugLoggingEnabled(current, worlds);
}

} // namespace tarvik::store
