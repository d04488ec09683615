/*
 * Serves search with an immutable snapshot of the held scenes and renews only what has changed. A
 * request goes through searchSnapshot, which returns the kept snapshot if the store's generation
 * and the locale still match, else patches the written scenes through update, else builds all
 * through rebuild. prepareAhead makes the same thing on a worker and installs it only if m_changes
 * has not moved meanwhile. m_prepared, m_snapshot and m_generation describe one moment and must be
 * changed together. StoreLogFlags separately reads feature flags from the store.
 */
#include "StoreReader.h"

#include "store/DataStore.h"

#include "model/async/Worker.h"
#include "model/workspace/SearchSnapshot.h"

#include <algorithm>

namespace tarvik::store {

namespace {

// A held scene's jobs, newest change first (ties in the map's order).
std::vector<const model::Job*> newestFirst(const SceneState& state) {
    // The pointers lead into state.jobs, so they are good only while that map is neither changed
    // nor destroyed; callers use them up at once.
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

// The connection's context object is the store, not this reader, so Qt would keep it after the
// reader is gone and the lambda would run with a dangling this.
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
    if (isPrepared(locale))
        return m_snapshot;
    // Scenes are prepared for one locale, so another locale, like a missing snapshot, rules out
    // both patching and reuse.
    const bool sameLocale = m_snapshot && m_snapshot->locale() == locale;
    const std::uint64_t generation = m_store->listCacheGeneration();
    const auto written = sameLocale ? m_store->statesWrittenSince(m_generation) : std::nullopt;
    // Falls back to a full pass when the store cannot name the written states, or when one of them
    // came or went. Entries that update had already renewed by then are current, so rebuild can
    // reuse them.
    if (!written || !update(*written, locale))
        rebuild(locale, sameLocale);
    m_generation = generation;
    // Moves the counter on so that a worker still under way drops its result.
    ++m_changes;
    return m_snapshot;
}

bool StoreReader::isPrepared(const QLocale& locale) const {
    return m_store && m_snapshot && m_snapshot->locale() == locale &&
           m_generation == m_store->listCacheGeneration();
}

QCoro::Task<void> StoreReader::prepareAhead(QLocale locale) {
    if (!m_store || isPrepared(locale))
        co_return;
    // Everything needed after the await is copied into locals, since the reader itself may be
    // destroyed while the worker runs.
    const QPointer<DataStore> store = m_store;
    const std::weak_ptr<const int> alive = m_alive;
    const std::uint64_t generation = store->listCacheGeneration();
    const std::uint64_t changes = m_changes;
    // The worker reads its own copy of the states: the store's maps share their contents with it
    // until the store writes them, and a write then changes a copy of its own.
    auto work = [states = store->sceneStates(), locale] { return make(states, locale, nullptr); };
    // The worker gets no entries to reuse: m_prepared belongs to the GUI thread.
    Made made = co_await model::onWorker(nullptr, std::move(work));
    // The order matters: m_changes is a member, so it may be read only once alive has shown that
    // the reader still exists.
    if (alive.expired() || !store || changes != m_changes)
        co_return;
    m_prepared = std::move(made.prepared);
    m_snapshot = std::move(made.snapshot);
    // The generation of the copied states, not the present one. If the worker started at 5 and the
    // store is now at 7, the next search still asks for the states written since 5.
    m_generation = generation;
    ++m_changes;
}

// The entry keeps its own handles on the maps, so a write by the store detaches and the sharing
// test fails. The cheap tests come first, before the records are compared by value.
bool StoreReader::current(const Prepared& prepared, const SceneState& held) {
    // Maps that still share their contents with the ones the scene was prepared from are unchanged.
    return prepared.cells.isSharedWith(held.assets) && prepared.jobs.isSharedWith(held.jobs) &&
           prepared.scene->scene().sameValue(held.scene);
}

bool StoreReader::update(const std::vector<QString>& written, const QLocale& locale) const {
    const QHash<QString, SceneState>& states = m_store->sceneStates();
    std::vector<model::SearchSnapshot::Replacement> replaced;
    for (const QString& id : written) {
        const auto held = states.constFind(id);
        const auto old = m_prepared.find(id);
        // A state that is new or gone would shift places in the snapshot, which patching cannot
        // express.
        if (held == states.cend() || old == m_prepared.end())
            return false;
        // An id written twice is found current the second time.
        if (current(*old, *held))
            continue;
        *old = Prepared{held->assets, held->jobs, prepare(*held, locale), old->index};
        // The entry keeps its index, so the new scene lands in the old one's place.
        replaced.push_back({old->index, old->scene});
    }
    // A new snapshot is made from the old one instead of changing it, as callers may still hold
    // the old one.
    if (!replaced.empty())
        m_snapshot = std::make_shared<const model::SearchSnapshot>(*m_snapshot, replaced);
    return true;
}

// make reads m_prepared through the reuse pointer, so the members are replaced only after it has
// returned.
void StoreReader::rebuild(const QLocale& locale, bool sameLocale) const {
    Made made = make(m_store->sceneStates(), locale, sameLocale ? &m_prepared : nullptr);
    m_prepared = std::move(made.prepared);
    m_snapshot = std::move(made.snapshot);
}

StoreReader::Made StoreReader::make(const QHash<QString, SceneState>& states, const QLocale& locale,
                                    const QHash<QString, Prepared>* reuse) {
    QHash<QString, Prepared> prepared;
    prepared.reserve(states.size());
    std::vector<std::shared_ptr<const model::SearchScene>> scenes;
    scenes.reserve(static_cast<std::size_t>(states.size()));
    // The snapshot keeps the map's order, which ties in the ranking follow.
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const SceneState& held = it.value();
        Prepared entry;
        const auto old = reuse ? reuse->constFind(it.key()) : QHash<QString, Prepared>::const_iterator();
        // Without reuse the iterator is only default-constructed, so reuse must be tested before
        // it is compared or read.
        if (reuse && old != reuse->cend() && current(*old, held))
            entry = *old;
        else
            entry = Prepared{held.assets, held.jobs, prepare(held, locale)};
        // Set for reused entries too, since their old place may be outdated: if a state ahead of
        // the one at place 4 has gone, it now gets 3. The size is read before the push, which
        // makes it the index of the scene being added.
        entry.index = scenes.size();
        scenes.push_back(entry.scene);
        prepared.insert(it.key(), std::move(entry));
    }
    return {std::move(prepared), std::make_shared<const model::SearchSnapshot>(std::move(scenes), locale)};
}

std::shared_ptr<const model::SearchScene> StoreReader::prepare(const SceneState& held,
                                                               const QLocale& locale) {
    auto scene = std::make_shared<model::SearchScene>(held.scene, locale);
    // For a world only its jobs are added, not its cells.
    if (!held.scene.isWorld()) {
        for (const Cell& cell : held.assets)
            scene->addCell(*cell);
    }
    for (const model::Job* job : newestFirst(held))
        scene->addJob(*job);
    return scene;
}

// Raising the counter also makes a worker under way discard what it read from the old data.
// m_generation can stay, because isPrepared asks for a snapshot first.
void StoreReader::forget() const {
    m_prepared.clear();
    m_snapshot.reset();
    ++m_changes;
}

StoreLogFlags::StoreLogFlags(DataStore& store)
    : m_store(&store) {}

// Passes on the current world's flags, left empty when none is selected, together with those of
// all root scenes; the choice between them is made in services::debugLoggingEnabled. A destroyed
// store counts as disabled.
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
