/*
 * Keeps two collections in step with the server: joined members inside each held scene, and
 * pending invitations in a separate map keyed by scene id. isPending decides which of the two a
 * member belongs to, and upsertMember applies that rule for both additions and role changes.
 * Coroutines check a QPointer to the store after each wait before they touch it. upsertMember
 * bumps no revision, so its callers here do so afterwards.
 */
#include "MemberEdits.h"

#include "store/DataStore.h"

#include "api/APIError.h"
#include "api/endpoints/Membership.h"
#include "model/core/Log.h"

#include <QPointer>

#include <exception>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

} // namespace

void MemberEdits::upsertMember(const model::SceneMember& member) {
    StoreState& state = m_store.m_state;
    if (member.isPending()) {
        // Creates the scene's entry when there is none, so an invitation is kept even for a scene
        // that is not held. A joined member of such a scene is dropped.
        state.pendingInvites()[member.sceneId].insert(member.id, member);
        return;
    }
    if (SceneState* held = state.editState(member.sceneId))
        held->members.insert(member.id, member);
}

QCoro::Task<void> MemberEdits::loadMembers(QString sceneId) {
    QPointer<DataStore> store(&m_store);
    const auto generation = m_store.dataGeneration();
    m_store.activateAccountForScene(sceneId);
    std::vector<model::SceneMember> members;
    try {
        members = co_await api::fetchMembers(m_store.services().api, sceneId);
    } catch (...) {
        const auto failure = std::current_exception();
        if (store && !api::isCancellation(failure))
            model::logError(QStringLiteral("[Members] Failed to load members: ") +
                                api::describeError(failure),
                            std::nullopt, kSource);
        co_return;
    }
    // A list requested before the store's data was replaced is thrown away here, as it describes
    // the earlier data.
    if (!store || generation != m_store.dataGeneration())
        co_return;
    QHash<QString, model::SceneMember> joined;
    QHash<QString, model::SceneMember> pending;
    for (const model::SceneMember& member : members)
        (member.isPending() ? pending : joined).insert(member.id, member);
    StoreState& state = m_store.m_state;
    if (SceneState* held = state.editState(sceneId))
        held->members = std::move(joined);
    // Replaced even when the scene is not held, and with an empty map if nobody is pending, so
    // accepted or withdrawn invitations disappear.
    state.pendingInvites().insert(sceneId, std::move(pending));
    m_store.bumpRevision(QStringLiteral("refreshMembers(") + sceneId.left(8) + QLatin1Char(')'));
}

std::vector<model::SceneMember> MemberEdits::pendingMembers(const QString& sceneId) const {
    std::vector<model::SceneMember> list;
    const auto& invites = m_store.m_state.pendingInvites();
    // constFind leaves the map as it was, where operator[] would add an empty entry for each scene
    // asked about.
    const auto it = invites.constFind(sceneId);
    if (it == invites.cend())
        return list;
    for (const model::SceneMember& member : it.value())
        list.push_back(member);
    return list;
}

QCoro::Task<model::SceneMember> MemberEdits::addMember(model::SceneMember member) {
    QPointer<DataStore> store(&m_store);
    // Copied first, because member is moved into the request below.
    const QString sceneId = member.sceneId;
    m_store.activateAccountForScene(sceneId);
    model::SceneMember added = co_await api::addMember(m_store.services().api, sceneId, std::move(member));
    if (!store)
        co_return added;
    // Stores the server's answer and not the record sent, so the server decides whether the person
    // shows as joined or pending.
    upsertMember(added);
    m_store.bumpRevision();
    co_return added;
}

QCoro::Task<void> MemberEdits::changeMemberRole(model::SceneMember member, model::MemberRole role) {
    if (member.role == role)
        co_return;
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(member.sceneId);
    // The change is made on a copy: member keeps the old role, which the rollback needs.
    model::SceneMember changed = member;
    changed.role = role;
    upsertMember(changed);
    m_store.bumpRevision();

    std::exception_ptr failure;
    try {
        co_await api::updateMemberRole(m_store.services().api, member.sceneId, member.id, role);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!store || !failure)
        co_return;
    // Only the role goes back, and only while the member still shows this change: whatever a list
    // load or another change brought meanwhile is newer than the record passed in.
    const model::SceneMember* now = nullptr;
    // Searches the collection upsertMember wrote to, since changing the role does not affect where
    // it looked.
    if (member.isPending()) {
        const auto& invites = m_store.m_state.pendingInvites();
        if (const auto scene = invites.constFind(member.sceneId); scene != invites.cend()) {
            if (const auto it = scene->constFind(member.id); it != scene->cend())
                now = &it.value();
        }
    } else if (const SceneState* held = m_store.state(member.sceneId)) {
        if (const auto it = held->members.constFind(member.id); it != held->members.cend())
            now = &it.value();
    }
    // Say the role went from A to B. If the member still shows B it returns to A; if it shows C by
    // now, or is gone, it stays so.
    if (now && now->role == role) {
        // Copied before the write, because now points into the very map that upsertMember is about
        // to change.
        model::SceneMember restored = *now;
        restored.role = member.role;
        upsertMember(restored);
        m_store.bumpRevision();
    }
    // Thrown last, so the caller learns of the refusal when the store already shows the old role
    // again.
    std::rethrow_exception(failure);
}

QCoro::Task<void> MemberEdits::removeMember(model::SceneMember member) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(member.sceneId);
    co_await api::removeMember(m_store.services().api, member.sceneId, member.id);
    if (!store)
        co_return;
    StoreState& state = m_store.m_state;
    if (member.isPending()) {
        // find is used so that removing an invitation never creates an empty entry for the scene.
        if (auto it = state.pendingInvites().find(member.sceneId); it != state.pendingInvites().end())
            it->remove(member.id);
    } else if (SceneState* held = state.editState(member.sceneId)) {
        held->members.remove(member.id);
    }
    m_store.bumpRevision();
}

QCoro::Task<void> MemberEdits::blockMember(model::SceneMember member) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(member.sceneId);
    // A refusal is thrown here, before the held member is dropped.
    co_await api::blockMember(m_store.services().api, member.sceneId, member.id);
    if (!store)
        co_return;
    if (SceneState* held = m_store.m_state.editState(member.sceneId))
        held->members.remove(member.id);
    m_store.bumpRevision();
}

} // namespace tarvik::store
