/*
 * Holds the states and world lists together with a short log of the latest writes, so that a
 * reader who remembers a generation can ask what was written since. Writes of states and lists go
 * through step(), directly or by way of stepState(), which raises the generation and logs the kind
 * of write; writtenSince() reads the tail of that log. mergeScenes() and replaceWorlds() are made
 * of the smaller writes, so one call can take many steps.
 */
#include "StoreState.h"

#include "loomwork/SceneList.h"

#include <QSet>

namespace tarvik::store {

namespace {

// As many steps as writtenSince() answers for: a reader a few writes behind is told what they
// wrote, one further behind reads every state again.
constexpr std::size_t rememberedSteps = 64;

} // namespace

// Keeps m_firstKnown + m_steps.size() equal to m_generation: after 65 steps from 0 the log holds
// 64 and m_firstKnown is 1. The id is stored for in-place writes only, as the other kinds are
// answered without it.
void StoreState::step(Write write, const QString& id) {
    ++m_generation;
    m_steps.push_back({write, write == Write::inPlace ? id : QString()});
    if (m_steps.size() > rememberedSteps) {
        m_steps.pop_front();
        ++m_firstKnown;
    }
}

// Must run after the write, because it compares `wasHeld` with what the map holds now: held before
// and after is in place, neither is no state, and a change between the two is a change of keys.
void StoreState::stepState(const QString& id, bool wasHeld) {
    step(wasHeld == m_states.contains(id) ? (wasHeld ? Write::inPlace : Write::noState) : Write::keys, id);
}

void StoreState::setGeneration(std::uint64_t generation) {
    m_generation = generation;
    m_steps.clear();
    m_firstKnown = generation;
}

std::optional<std::vector<QString>> StoreState::writtenSince(std::uint64_t generation) const {
    // Unsigned differences, so that the answer holds across the generation's wrap-around.
    const std::uint64_t behind = m_generation - generation;
    // At generation 10, a reader at 7 is 3 behind and gets the last three steps. A generation
    // ahead of the current one wraps to a huge difference and gets none.
    if (behind > m_steps.size())
        return std::nullopt;
    std::vector<QString> ids;
    for (auto it = m_steps.end() - static_cast<std::ptrdiff_t>(behind); it != m_steps.end(); ++it) {
        // One added or removed state voids the whole answer. An empty list, by contrast, means
        // that no state was written.
        if (it->write == Write::keys)
            return std::nullopt;
        if (it->write == Write::inPlace)
            ids.push_back(it->id);
    }
    return ids;
}

const SceneState* StoreState::state(const QString& id) const {
    const auto it = m_states.constFind(id);
    return it == m_states.cend() ? nullptr : &it.value();
}

// The step is counted before the caller changes anything, so the change has to be complete before
// a reader takes the new generation. The pointer leads into the map and must not be kept across a
// write that adds or removes states.
SceneState* StoreState::editState(const QString& id) {
    const auto it = m_states.find(id);
    if (it == m_states.end())
        return nullptr;
    step(Write::inPlace, id);
    return &it.value();
}

void StoreState::putState(const QString& id, SceneState state) {
    const bool wasHeld = m_states.contains(id);
    m_states.insert(id, std::move(state));
    stepState(id, wasHeld);
}

void StoreState::removeState(const QString& id) {
    const bool wasHeld = m_states.remove(id);
    step(wasHeld ? Write::keys : Write::noState, id);
}

const QStringList* StoreState::worldList(const QString& worldId) const {
    const auto it = m_lists.constFind(worldId);
    return it == m_lists.cend() ? nullptr : &it.value();
}

void StoreState::putWorldList(const QString& worldId, QStringList ids) {
    m_lists.insert(worldId, std::move(ids));
    step(Write::noState, {});
}

void StoreState::removeWorldList(const QString& worldId) {
    m_lists.remove(worldId);
    step(Write::noState, {});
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
        // Copied out first, since the record is moved from below while its id is still needed for
        // the insert and the step.
        const QString id = record.id;
        incoming.append(id);
        const auto it = m_states.find(id);
        const bool wasHeld = it != m_states.end();
        if (wasHeld)
            it->scene = std::move(record);
        else
            m_states.insert(id, SceneState::listed(std::move(record)));
        stepState(id, wasHeld);
    }
    if (!worldId)
        return;
    const QStringList old = m_lists.value(*worldId);
    // Runs after the records above are written, so a scene whose archive flag has just arrived is
    // judged by the new flag.
    const auto keepArchived = [this](const QString& id) {
        const SceneState* held = state(id);
        return held && held->scene.isArchived;
    };
    putWorldList(*worldId, loomwork::SceneList::merge(old, incoming, replace, keepArchived));
    // The new list is already in m_lists here, so a scene that left this world but stands in
    // another world's list keeps its state.
    for (const QString& id : loomwork::SceneList::unlisted(old, m_lists))
        removeState(id);
}

void StoreState::addToWorldList(const QString& sceneId, const QString& worldId) {
    // A copy of the keys, because putWorldList() writes to m_lists inside the loop.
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
    // A world without a list is not given one, yet the removals above stand. When the id is
    // already listed, no further step is taken.
    const auto it = m_lists.find(worldId);
    if (it == m_lists.end() || it->contains(sceneId))
        return;
    it->append(sceneId);
    step(Write::noState, {});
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
                               const std::optional<QString>& onlyAccount,
                               const QHash<QString, model::MemberRole>& roles) {
    QSet<QString> incoming;
    for (const auto& world : worlds)
        incoming.insert(world.id);
    const QStringList keys = m_states.keys();
    for (const QString& key : keys) {
        // The keys were copied before the loop, and an earlier round may have dropped this state
        // along with its world, hence the null check.
        const SceneState* held = state(key);
        if (!held || !held->scene.isWorld())
            continue;
        if (onlyAccount && held->scene.accountId != *onlyAccount)
            continue;
        removeState(key);
        if (incoming.contains(key))
            continue;
        // Merging nothing with `replace` empties the world's list and drops the scenes that only
        // it named. This has to come before removeWorldList(), which would take away the old ids
        // the merge reads.
        mergeScenes({}, QString(), key, true);
        removeWorldList(key);
    }
    for (const auto& world : worlds) {
        // A state still held here, such as that of a world listed twice, takes the new record and
        // keeps its other fields. A world missing from `roles` keeps the role it has.
        const auto it = m_states.find(world.id);
        const bool wasHeld = it != m_states.end();
        auto held = wasHeld ? it : m_states.insert(world.id, SceneState::listed(world));
        if (wasHeld)
            held->scene = world;
        if (const auto role = roles.constFind(world.id); role != roles.cend())
            held->myRole = role.value();
        stepState(world.id, wasHeld);
    }
}

void StoreState::clear() {
    m_states.clear();
    // The generation goes on rising instead of returning to 0, so a reader from before the clear
    // gets none from writtenSince() and reads everything again.
    step(Write::keys, {});
    m_lists.clear();
    step(Write::noState, {});
    m_invites.clear();
}

} // namespace tarvik::store
