#include "StoreReader.h"

#include "store/DataStore.h"

#include "model/workspace/SearchSnapshot.h"

#include <algorithm>

namespace tarvik::store {

namespace {

// A held scene's jobs, newest change first (ties in the map's order).
std::vector<const model::Job*> newestFirst(const SceneState& state) {
    std::vector<const model::Job*> jobs;
    jobs.reserve(static_cast<std::size_t>(state.jobs.size()));
    for (const model::Job& job : state.jobs)
        jobs.push_back(&job);
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const model::Job* a, const model::Job* b) { return b->updatedAt < a->updatedAt; });
    return jobs;
}

} // namespace

StoreReader::StoreReader(DataStore& store)
    : m_store(&store) {
    // The sign-out reset empties the store: the snapshot's copy of the old account's data goes too.
    m_cleared = QObject::connect(&store, &DataStore::revisionChanged, &store, [this] {
        if (m_store && m_store->sceneStates().isEmpty())
            forget();
    });
}

StoreReader::~StoreReader() {
    QObject::disconnect(m_cleared);
}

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
    for (const model::Job* job : newestFirst(*state))
        jobs.push_back(*job);
    return jobs;
}

std::vector<model::MCPServer> StoreReader::mcpServers() const {
    return {};
}

std::shared_ptr<const model::SearchSnapshot> StoreReader::searchSnapshot(const QLocale& locale) const {
    if (!m_store) {
        forget();
        return std::make_shared<const model::SearchSnapshot>(
            std::vector<std::shared_ptr<const model::SearchScene>>{}, locale);
    }
    const bool sameLocale = m_snapshot && m_snapshot->locale() == locale;
    if (sameLocale && m_revision == m_store->revision() && m_generation == m_store->listCacheGeneration())
        return m_snapshot;

    const QHash<QString, SceneState>& states = m_store->sceneStates();
    QHash<QString, Prepared> prepared;
    prepared.reserve(states.size());
    std::vector<std::shared_ptr<const model::SearchScene>> scenes;
    scenes.reserve(static_cast<std::size_t>(states.size()));
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const SceneState& held = it.value();
        Prepared entry;
        const auto old = sameLocale ? m_prepared.constFind(it.key()) : m_prepared.cend();
        // Maps that still share their contents with the ones the scene was prepared from are
        // unchanged; only a changed scene is read again.
        if (old != m_prepared.cend() && old->cells.isSharedWith(held.assets) &&
            old->jobs.isSharedWith(held.jobs) && old->scene->scene().sameValue(held.scene)) {
            entry = *old;
        } else {
            entry = Prepared{held.assets, held.jobs, prepare(held, locale)};
        }
        scenes.push_back(entry.scene);
        prepared.insert(it.key(), std::move(entry));
    }
    m_prepared = std::move(prepared);
    m_snapshot = std::make_shared<const model::SearchSnapshot>(std::move(scenes), locale);
    m_revision = m_store->revision();
    m_generation = m_store->listCacheGeneration();
    return m_snapshot;
}

std::shared_ptr<const model::SearchScene> StoreReader::prepare(const SceneState& held,
                                                               const QLocale& locale) const {
    auto scene = std::make_shared<model::SearchScene>(held.scene, locale);
    if (!held.scene.isWorld()) {
        for (const Cell& cell : held.assets)
            scene->addCell(*cell);
    }
    for (const model::Job* job : newestFirst(held))
        scene->addJob(*job);
    return scene;
}

void StoreReader::forget() const {
    m_prepared.clear();
    m_snapshot.reset();
    m_revision.clear();
}

StoreLogFlags::StoreLogFlags(DataStore& store)
    : m_store(&store) {}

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
