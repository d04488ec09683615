#pragma once

#include "model/workspace/SceneMember.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace tarvik::store {

class DataStore;

// The people of a world or scene: the joined members in the scene's state, the invitations nobody
// has accepted yet apart from them. Every call goes to the server of the scene's account. Only the
// role change shows before the server answers (and rolls back when refused); the others change the
// store once the server has accepted and throw a refusal to the caller. The list load never throws.
class MemberEdits {
  public:
    explicit MemberEdits(DataStore& store)
        : m_store(store) {}

    // Replaces the scene's members and its pending invitations with the server's list. A failure
    // is logged; what is held stays.
    QCoro::Task<void> loadMembers(QString sceneId);
    // The invitations of a scene nobody has accepted yet, unordered.
    std::vector<model::SceneMember> pendingMembers(const QString& sceneId) const;
    // Invites or adds a person; gives the member as the server made it.
    QCoro::Task<model::SceneMember> addMember(model::SceneMember member);
    // Shows the new role at once; a refusal puts the old role back (unless something newer has
    // replaced the member meanwhile) and is thrown.
    QCoro::Task<void> changeMemberRole(model::SceneMember member, model::MemberRole role);
    QCoro::Task<void> removeMember(model::SceneMember member);
    QCoro::Task<void> blockMember(model::SceneMember member);
    // Holds the member among the invitations (when pending) or the scene's members (when the
    // scene is held). No commit of its own.
    void upsertMember(const model::SceneMember& member);

  private:
    DataStore& m_store;
};

} // namespace tarvik::store
