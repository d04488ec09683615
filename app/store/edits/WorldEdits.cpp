/*
 * Sends edits of worlds and scenes to the server and carries them over to the states held by
 * m_store. Edits of existing records first make the fitting account active, await the call, then
 * hand a small setter to changeHeld, which stamps the record and bumps the revision. The
 * single-field scene setters share changeScene for this, while updateScene writes first and undoes
 * its own fields on failure. Each coroutine takes a QPointer to the store before it suspends and
 * tests it before using m_store again, because m_store is a plain reference and the store can be
 * destroyed during a call. myRole and inheritedMembers only read.
 */
#include "WorldEdits.h"

#include "store/DataStore.h"
#include "store/derived/DerivedSceneData.h"

#include "api/APIError.h"
#include "api/content/ArrangementCalls.h"
#include "api/endpoints/WorldLifecycle.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

#include <exception>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("DataStore");

// The address the owner entry of a new world shows until the server's own member list arrives.
const QString kPlaceholderEmail = QStringLiteral("owner@example.invalid");

// Gives an upper-case UUID without braces, 36 characters long.
QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Walks the members because they are keyed by the member record's own id, not by the user's. The
// first record with this userId decides; no match gives nullopt, which myRole takes as no role
// from that source.
std::optional<model::MemberRole> roleOf(const SceneState& state, const QString& userId) {
    for (const model::SceneMember& member : state.members) {
        if (member.userId == userId)
            return member.role;
    }
    return std::nullopt;
}

} // namespace

// Lower-cases the name and turns every single space into a dash, so "Red Fox" gives "red-fox" and
// two spaces in a row give two dashes. Other characters pass through, and an empty name gives an
// empty slug.
QString WorldEdits::slugOf(const QString& name) {
    QString slug = name.toLower();
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return slug;
}

// The last step of an edit the server has accepted. The setter runs, if at all, before this
// returns, so a caller may capture its locals by reference. The revision is bumped even when the
// id is not held, so a bump does not prove that a record changed.
void WorldEdits::changeHeld(const QString& id, const std::function<void(model::TKScene&)>& change) {
    if (SceneState* held = m_store.m_state.editState(id)) {
        change(held->scene);
        held->scene.updatedAt = m_store.services().clock.now();
    }
    m_store.bumpRevision();
}

// --- worlds --------------------------------------------------------------------------------------

QCoro::Task<model::TKScene> WorldEdits::createOrganization(QString name, std::optional<QString> iconName,
                                                           std::optional<QString> tint) {
    QPointer<DataStore> store(&m_store);
    const DataStoreServices& services = m_store.services();
    const QString slug = slugOf(name);
    // Read before the call suspends: the world is later filed under the account that was active at
    // the start, even if another one has become active meanwhile.
    const QString accountId = services.config.activeAccountId().value_or(QString());
    QString userId;
    // The user id bound to the account wins over the auth service's current user. With neither,
    // userId stays empty and the owner entry below names no user.
    if (const auto fromAccount = services::ServerConfig::userIdOfAccount(accountId); fromAccount)
        userId = *fromAccount;
    else if (const auto& user = services.auth.currentUser())
        userId = user->id;

    model::TKScene world;
    // Nothing has been put into the store yet, so a failure needs no undoing: it is logged, and
    // the bare throw passes the same exception on to the caller.
    try {
        world = co_await api::createOrganization(services.api, name, slug, iconName, tint);
    } catch (...) {
        const QString description = api::describeError(std::current_exception());
        model::logError(QStringLiteral("Failed to create org on server: ") + description, description,
                        kSource);
        throw;
    }
    // The world exists on the server by now, so the caller still gets it although there is no
    // store left to hold it.
    if (!store)
        co_return world;
    world.accountId = accountId;

    // A locally made member lets myRole find the owner role as soon as the world is held, provided
    // userId is known. Both dates take the same clock reading.
    const model::TKDate now = m_store.services().clock.now();
    model::SceneMember owner;
    owner.id = newId();
    owner.sceneId = world.id;
    owner.userId = userId;
    owner.role = model::MemberRole::owner;
    owner.invitedAt = now;
    owner.joinedAt = now;
    owner.name = QStringLiteral("You");
    owner.email = kPlaceholderEmail;

    SceneState state = SceneState::listed(world);
    state.members.insert(owner.id, owner);
    m_store.m_state.putState(world.id, std::move(state));
    m_store.bumpRevision();
    co_return world;
}

// An argument left unset changes neither the request nor the held record. The record is touched
// only after the await, so a thrown error leaves before changeHeld.
QCoro::Task<void> WorldEdits::updateOrganization(model::TKScene world, std::optional<QString> name,
                                                 std::optional<QString> iconName, ClearableText tint,
                                                 std::optional<model::FeatureFlags> featureFlags,
                                                 ClearableText theme) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForWorld(world.id);
    api::UpdateOrgRequest request;
    if (name) {
        // A rename moves the slug along with the name. The held record gets the same pair below,
        // computed by the same function, so both sides agree.
        request.name = name;
        request.slug = slugOf(*name);
    }
    request.iconName = iconName;
    if (tint && *tint)
        request.tint = *tint;
    request.featureFlags = featureFlags;
    // The settings payload is created only for a theme change; without one the request carries no
    // settings at all.
    if (theme) {
        request.settings = api::SceneSettingsPayload{};
        request.settings->theme = *theme;
    }
    co_await api::updateOrganization(m_store.services().api, world.id, std::move(request));
    if (!store)
        co_return;
    // Capturing by reference works because changeHeld runs the setter before returning, while the
    // arguments still live in this coroutine's frame.
    changeHeld(world.id, [&](model::TKScene& held) {
        if (name) {
            held.name = *name;
            held.slug = slugOf(*name);
        }
        if (iconName)
            held.iconName = *iconName;
        if (tint)
            held.tint = *tint;
        if (featureFlags)
            held.featureFlags = *featureFlags;
        if (theme)
            held.theme = *theme;
    });
    // A theme shows only for the current world; for another world just its record changes. The
    // applyTheme hook may be unset, so it is tested before the call, and a cleared theme reaches
    // it as an empty value.
    const auto& current = m_store.currentOrganization();
    if (theme && current && current->id == world.id && m_store.services().applyTheme)
        m_store.services().applyTheme(*theme);
}

// Only the isArchived flag of the held record changes, and only after the call has returned; the
// state itself is not removed, which is what lets unarchiveWorld flip the flag back.
QCoro::Task<void> WorldEdits::deleteOrganization(model::TKScene world) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForWorld(world.id);
    co_await api::deleteOrganization(m_store.services().api, world.id);
    if (store)
        changeHeld(world.id, [](model::TKScene& held) { held.isArchived = true; });
}

QCoro::Task<void> WorldEdits::unarchiveWorld(model::TKScene world) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForWorld(world.id);
    api::UpdateOrgRequest request;
    request.isArchived = false;
    co_await api::updateOrganization(m_store.services().api, world.id, std::move(request));
    if (store)
        changeHeld(world.id, [](model::TKScene& held) { held.isArchived = false; });
}

// --- scenes --------------------------------------------------------------------------------------

QCoro::Task<model::TKScene> WorldEdits::createScene(QString name, QString description,
                                                    std::optional<QString> iconName,
                                                    std::optional<QString> tint, QString parentId) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForWorld(parentId);
    // parentId is copied while the other texts are moved, because it is read again after the await
    // to find the account.
    api::CreateSceneRequest request{
        parentId, std::move(name), std::move(description), std::move(iconName), std::move(tint), true};
    model::TKScene created = co_await api::createScene(m_store.services().api, std::move(request));
    if (!store)
        co_return created;
    const QString id = created.id;
    const QString worldId = created.worldId();
    // The new scene takes its parent's account. Merging puts the record into the held states and
    // addToWorldList enters it under its world; the revision is bumped after both, so listeners
    // see the two together.
    m_store.m_state.mergeScenes({created}, m_store.accountIdForScene(parentId), std::nullopt, false);
    m_store.m_state.addToWorldList(id, worldId);
    m_store.bumpRevision();
    // Prefers the record as the store holds it after the merge and falls back to the server's
    // answer if it is not there.
    co_return m_store.scene(id).value_or(created);
}

QCoro::Task<model::TKScene> WorldEdits::copyScene(model::TKScene scene, QString targetWorldId) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(scene.id);
    // The account made active is that of the source scene, not one looked up from the target
    // world.
    model::TKScene copy = co_await api::copyScene(m_store.services().api, scene.id, targetWorldId);
    if (!store)
        co_return copy;
    // The copy is not merged by hand: loading the target world is what can bring it in. This is a
    // second suspension, so the store has to be tested again after it.
    co_await m_store.loadOrganization(targetWorldId);
    if (!store)
        co_return copy;
    co_return m_store.scene(copy.id).value_or(copy);
}

QCoro::Task<void> WorldEdits::updateScene(model::TKScene scene, std::optional<QString> name,
                                          std::optional<QString> description, std::optional<QString> iconName,
                                          ClearableText tint) {
    QPointer<DataStore> store(&m_store);
    const QString id = scene.id;
    m_store.activateAccountForScene(id);
    // Closes the bracket that the revision texts below open: an id starting with "1234ABCD" gives
    // "updateScene(1234ABCD)".
    const QString label = id.left(8) + QLatin1Char(')');

    // What the change replaced and what it set, field by field, for the rollback.
    std::optional<model::TKScene> before;
    std::optional<model::TKScene> after;
    // If the scene is not held, before and after stay empty: the request still goes out, but there
    // is nothing to roll back. Both are full copies, since the held record may be changed by
    // others during the call.
    if (SceneState* held = m_store.m_state.editState(id)) {
        before = held->scene;
        if (name)
            held->scene.name = *name;
        if (description)
            held->scene.description = *description;
        if (iconName)
            held->scene.iconName = *iconName;
        if (tint)
            held->scene.tint = *tint;
        held->scene.updatedAt = m_store.services().clock.now();
        after = held->scene;
    }
    // Runs after the record is written, here and again in the rollback, so that what is derived
    // from the scene follows it both ways. The revision is bumped last.
    derived::syncParentCell(m_store.m_state, id);
    m_store.bumpRevision(QStringLiteral("updateScene(") + label);

    api::UpdateSceneRequest request;
    request.name = name;
    request.description = description;
    request.iconName = iconName;
    if (tint && *tint)
        request.tint = *tint;
    // The error is parked here so that the steps after the call, which may themselves suspend, run
    // outside the handler; C++ allows no co_await inside a catch block.
    std::exception_ptr failure;
    try {
        co_await api::updateScene(m_store.services().api, id, std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!store)
        co_return;
    if (!failure) {
        // Persisted only once the server has accepted, so a refused change is not written by this
        // call. It stands outside the try: an error thrown here goes to the caller and does not
        // trigger the rollback.
        co_await m_store.persistWorld(scene.worldId());
        co_return;
    }
    if (before) {
        if (SceneState* held = m_store.m_state.editState(id)) {
            // A field that still shows this change goes back; one a load or another edit has
            // replaced meanwhile keeps the newer value.
            model::TKScene& now = held->scene;
            // Example: the name went from "A" to "B". If it is still "B", it returns to "A"; if a
            // load has made it "C" meanwhile, "C" differs from after->name and stays. The leading
            // test skips fields this edit never set.
            if (name && now.name == after->name)
                now.name = before->name;
            if (description && now.description == after->description)
                now.description = before->description;
            if (iconName && now.iconName == after->iconName)
                now.iconName = before->iconName;
            if (tint && now.tint == after->tint)
                now.tint = before->tint;
            // The old time returns only if nobody has stamped the record since; otherwise the
            // newer stamp belongs to a newer change.
            if (now.updatedAt == after->updatedAt)
                now.updatedAt = before->updatedAt;
            derived::syncParentCell(m_store.m_state, id);
            m_store.bumpRevision(QStringLiteral("updateScene(rollback ") + label);
        }
    }
    // Reached with or without a rollback, so the caller learns of the failure even when the scene
    // was not held.
    std::rethrow_exception(failure);
}

QCoro::Task<void> WorldEdits::deleteScene(model::TKScene scene) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(scene.id);
    co_await api::deleteScene(m_store.services().api, scene.id);
    if (store)
        changeHeld(scene.id, [](model::TKScene& held) { held.isArchived = true; });
}

// Shared path of the single-field setters. The record, request and setter are taken by value, so
// they live in the coroutine's frame until the call is over.
QCoro::Task<void> WorldEdits::changeScene(model::TKScene scene, api::UpdateSceneRequest request,
                                          std::function<void(model::TKScene&)> change) {
    QPointer<DataStore> store(&m_store);
    m_store.activateAccountForScene(scene.id);
    co_await api::updateScene(m_store.services().api, scene.id, std::move(request));
    if (store)
        changeHeld(scene.id, change);
}

// Not a coroutine itself: it builds the request and returns changeScene's task. Its setter, like
// those of the functions below, must therefore own what it uses, since this function's locals are
// gone when the setter runs after the await.
QCoro::Task<void> WorldEdits::unarchiveScene(model::TKScene scene) {
    api::UpdateSceneRequest request;
    request.isArchived = false;
    return changeScene(std::move(scene), std::move(request),
                       [](model::TKScene& held) { held.isArchived = false; });
}

QCoro::Task<void> WorldEdits::setNotifyOnComplete(model::TKScene scene, bool value) {
    api::UpdateSceneRequest request;
    request.notifyOnComplete = value;
    return changeScene(std::move(scene), std::move(request),
                       [value](model::TKScene& held) { held.notifyOnComplete = value; });
}

QCoro::Task<void> WorldEdits::setRequireApproval(model::TKScene scene, bool value) {
    api::UpdateSceneRequest request;
    request.settings = api::SceneSettingsPayload{};
    request.settings->requireApproval = value;
    return changeScene(std::move(scene), std::move(request),
                       [value](model::TKScene& held) { held.requireApproval = value; });
}

QCoro::Task<void> WorldEdits::setApprovalRules(model::TKScene scene, std::vector<model::ApprovalRule> rules) {
    api::UpdateSceneRequest request;
    request.settings = api::SceneSettingsPayload{};
    // Copied into the request first, then moved into the setter; the other way round the request
    // would be built from a moved-from list.
    request.settings->approvalRules = rules;
    return changeScene(std::move(scene), std::move(request),
                       [rules = std::move(rules)](model::TKScene& held) { held.approvalRules = rules; });
}

QCoro::Task<void> WorldEdits::setLastAgent(model::TKScene scene, QString agentId) {
    api::UpdateSceneRequest request;
    // The request takes its copy before the setter takes the id over by move.
    request.lastAgentId = agentId;
    return changeScene(std::move(scene), std::move(request),
                       [agentId = std::move(agentId)](model::TKScene& held) { held.lastAgentId = agentId; });
}

// The held flag also feeds myRole: once it is false, the world's role no longer counts for this
// scene.
QCoro::Task<void> WorldEdits::setVisibleToOrg(model::TKScene scene, bool value) {
    api::UpdateSceneRequest request;
    request.isVisibleToOrg = value;
    return changeScene(std::move(scene), std::move(request),
                       [value](model::TKScene& held) { held.isVisibleToOrg = value; });
}

// --- roles -----------------------------------------------------------------------------------------

std::optional<model::MemberRole> WorldEdits::myRole(const QString& sceneId) const {
    const SceneState* held = m_store.state(sceneId);
    if (!held)
        return std::nullopt;
    // A role sent along with the scene settles the matter, even if the member lists would give
    // another one.
    if (held->myRole)
        return held->myRole;
    const auto userId = m_store.userIdForScene(held->scene);
    if (!userId)
        return std::nullopt;
    const auto own = roleOf(*held, *userId);
    std::optional<model::MemberRole> inherited;
    // A world has nothing above it to inherit from, and a scene hidden from its world takes no
    // role from there. If the world is not held, inherited stays empty as well.
    if (!held->scene.isWorld() && held->scene.isVisibleToOrg) {
        if (const SceneState* world = m_store.state(held->scene.worldId()))
            inherited = roleOf(*world, *userId);
    }
    if (!inherited)
        return own;
    if (!own)
        return inherited;
    // Both roles exist here and the higher rank wins: own rank 1 against inherited rank 3 gives
    // the inherited role. On equal ranks the user's own is returned.
    return model::memberRole::rank(*inherited) > model::memberRole::rank(*own) ? inherited : own;
}

// With user u1 in the scene and u1, u2 and a pending invitation in the world, the result is u2
// alone. Unlike in myRole, isVisibleToOrg plays no part, so a hidden scene lists people too.
std::vector<model::SceneMember> WorldEdits::inheritedMembers(const QString& sceneId) const {
    const SceneState* held = m_store.state(sceneId);
    if (!held || held->scene.isWorld())
        return {};
    QSet<QString> direct;
    for (const model::SceneMember& member : held->members) {
        if (!member.userId.isEmpty())
            direct.insert(member.userId);
    }
    // Only people who are in the world: a pending invitation names no user yet, so it cannot be
    // added to a scene, and an empty id matches nobody.
    std::vector<model::SceneMember> inherited;
    for (model::SceneMember& member : m_store.members(held->scene.worldId())) {
        if (!member.userId.isEmpty() && !direct.contains(member.userId))
            inherited.push_back(std::move(member));
    }
    return inherited;
}

} // namespace tarvik::store
