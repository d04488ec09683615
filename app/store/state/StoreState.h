#pragma once

#include "SceneState.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tarvik::store {

// The maps the data store holds: one state per world and scene, the ordered scene ids of each
// world, and the pending invitations. Every write of the states or the lists, even one that leaves
// them as they were or removes an id that is not held, raises `generation` by one (wrapping), which
// is how the list cache learns that it is stale. Nothing here notifies or commits: the store's
// operations do that once for all their writes.
class StoreState {
  public:
    using PendingInvites = QHash<QString, QHash<QString, model::SceneMember>>;

    const QHash<QString, SceneState>& sceneStates() const { return m_states; }
    const QHash<QString, QStringList>& worldLists() const { return m_lists; }
    const PendingInvites& pendingInvites() const { return m_invites; }
    PendingInvites& pendingInvites() { return m_invites; }

    const SceneState* state(const QString& id) const;
    // The held state to change in place (one generation step), or nullptr.
    SceneState* editState(const QString& id);
    void putState(const QString& id, SceneState state);
    void removeState(const QString& id);
    const QStringList* worldList(const QString& worldId) const;
    void putWorldList(const QString& worldId, QStringList ids);
    void removeWorldList(const QString& worldId);

    std::uint64_t generation() const { return m_generation; }
    // Sets the generation without saying what changed: writtenSince() knows nothing before it.
    void setGeneration(std::uint64_t generation);
    // A write that changed no state (one generation step), such as one aimed at a scene not held.
    void touch() { step(Write::noState, {}); }

    // The ids of the held states written in place since `generation` (perhaps repeated, in no
    // order): their contents may have changed, but no state came or went, so the map's order is
    // the same. None when that is not known: a state was added or removed since, the map was
    // emptied, or more writes came since than are remembered.
    std::optional<std::vector<QString>> writtenSince(std::uint64_t generation) const;

    // The held world record of a scene (the scene's own record when it is a world); nullptr when
    // that world is not held.
    const model::TKScene* worldOf(const model::TKScene& scene) const;

    // Writes scene records that came from the server or the disk cache. Every record takes
    // `accountId`; a held state keeps everything but its record, an unknown scene gets a listed
    // state. With a world, its list is merged (replaced, or the incoming ids followed by the old
    // archived ones) and the states of scenes that no list names any more are dropped.
    void mergeScenes(std::vector<model::TKScene> scenes, const QString& accountId,
                     const std::optional<QString>& worldId, bool replace);
    // Moves a scene id out of every other world's list and appends it to the world's list, when
    // that world has one.
    void addToWorldList(const QString& sceneId, const QString& worldId);
    // The account of a scene: its world's account, else its own, else `activeAccountId`, else empty.
    QString accountIdForScene(const QString& sceneId, const std::optional<QString>& activeAccountId) const;

    // Replaces the held worlds (all of them, or with `onlyAccount` those of that account) by
    // `worlds`. Each replaced world comes back with a fresh state of its own; a world that is not
    // listed again leaves with its list and the scenes only it listed. A world listed twice is held
    // once, with the record listed last. `roles` holds the user's role in each world as the listing
    // names it: a fresh state holds it as its stored role until a fetch of the world says otherwise.
    void replaceWorlds(const std::vector<model::TKScene>& worlds, const std::optional<QString>& onlyAccount,
                       const QHash<QString, model::MemberRole>& roles = {});

    // Empties the states, the lists and the pending invitations.
    void clear();

  private:
    // What one generation step wrote.
    enum class Write : std::uint8_t {
        noState, // the lists only, or nothing
        inPlace, // the state of one id that was held before and still is
        keys,    // a state added or removed, or the map emptied
    };
    void step(Write write, const QString& id);
    // One step of writing the state of `id`, which was held before the write or not.
    void stepState(const QString& id, bool wasHeld);

    QHash<QString, SceneState> m_states;
    QHash<QString, QStringList> m_lists;
    PendingInvites m_invites;
    std::uint64_t m_generation = 0;
    // The latest steps, oldest first: the step to generation m_firstKnown + 1 and every one after.
    struct Step {
        Write write;
        QString id;
    };
    std::deque<Step> m_steps;
    std::uint64_t m_firstKnown = 0;
};

} // namespace tarvik::store
