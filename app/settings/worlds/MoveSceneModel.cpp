/*
 * Drives moving one scene to another world. `begin` takes the scene and the worlds, picks a first
 * target and resets the form; `move` checks the state and launches `runMove` with copies of the
 * choice. The request can end in three ways: the store takes the moved scene, the server names
 * people who would lose access, or an error text is set. `m_showing` links a running move to the
 * sheet that started it, so a late result leaves a newer sheet's state alone.
 */
#include "settings/worlds/MoveSceneModel.h"

#include "api/APIError.h"
#include "api/endpoints/WorldLifecycle.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

MoveSceneModel::MoveSceneModel(QObject* parent)
    : QObject(parent)
    , m_services(WorldSheets::instance().services()) {}

MoveSceneModel::MoveSceneModel(WorldSheetServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

std::vector<model::TKScene> MoveSceneModel::targetWorlds() const {
    std::vector<model::TKScene> targets;
    // Without a scene there is no own world to leave out, so nothing is offered.
    if (!m_scene)
        return targets;
    const QString own = m_scene->worldId();
    for (const model::TKScene& world : m_worlds) {
        if (world.id != own && !world.isArchived)
            targets.push_back(world);
    }
    return targets;
}

QVariantList MoveSceneModel::targets() const {
    QVariantList list;
    for (const model::TKScene& world : targetWorlds())
        list.push_back(
            QVariantMap{{u"id"_s, world.id}, {u"name"_s, world.name}, {u"iconName"_s, world.iconName}});
    return list;
}

QVariantList MoveSceneModel::strandedUsers() const {
    return m_stranded;
}

void MoveSceneModel::setSelectedWorldId(const QString& id) {
    if (id == m_selectedWorldId)
        return;
    m_selectedWorldId = id;
    Q_EMIT stateChanged();
}

void MoveSceneModel::setAccountAssetPolicy(const QString& policy) {
    // Any text other than "disconnect" counts as copy.
    const bool copy = policy != u"disconnect"_s;
    if (copy == m_copy)
        return;
    m_copy = copy;
    Q_EMIT stateChanged();
}

void MoveSceneModel::begin(const QString& sceneId) {
    if (!m_services || !m_services->settings.store)
        return;
    const auto scene = m_services->settings.store->scene(sceneId);
    // An unknown scene leaves the sheet as it was, with the earlier showing still current.
    if (!scene)
        return;
    begin(*scene, m_services->settings.store->worlds(false));
}

void MoveSceneModel::begin(const model::TKScene& scene, std::vector<model::TKScene> worlds) {
    ++m_showing;
    m_scene = scene;
    m_worlds = std::move(worlds);
    // Reads `m_scene` and `m_worlds`, so both have to be set by now.
    const auto targets = targetWorlds();
    // With no world to offer the id is empty, which keeps `canMove` false.
    m_selectedWorldId = targets.empty() ? QString() : targets.front().id;
    m_copy = true;
    m_isMoving = false;
    m_errorMessage.clear();
    m_stranded.clear();
    Q_EMIT sceneChanged();
    Q_EMIT stateChanged();
}

void MoveSceneModel::move(bool grantAccess) {
    if (m_selectedWorldId.isEmpty() || m_isMoving || !m_scene || !m_services || !m_services->settings.store)
        return;
    m_isMoving = true;
    m_errorMessage.clear();
    Q_EMIT stateChanged();
    model::launch(this, runMove(*m_scene, m_selectedWorldId, m_copy, grantAccess, m_showing),
                  u"scene move"_s);
}

QCoro::Task<void> MoveSceneModel::runMove(model::TKScene scene, QString targetId, bool copy, bool grantAccess,
                                          std::uint64_t showing) {
    QPointer<MoveSceneModel> self(this);
    // The store can go away during the request as well, hence a guarded pointer of its own.
    QPointer<store::DataStore> store(m_services->settings.store);
    store->activateAccountForScene(scene.id);
    std::optional<model::TKScene> moved;
    std::optional<std::vector<api::StrandedUser>> stranded;
    QString failure;
    try {
        moved = co_await api::moveScene(store->services().api, scene.id, targetId,
                                        copy ? api::SceneAccountAssetPolicy::copy
                                             : api::SceneAccountAssetPolicy::disconnect,
                                        grantAccess);
    } catch (const api::SceneMoveWouldStrandError& refusal) {
        // Not logged as a failure: the list lets the user decide, and `move(true)` sends the
        // request again with the grant flag set.
        stranded = refusal.users();
    } catch (...) {
        failure = api::describeError(std::current_exception());
    }
    if (moved && store) {
        // The store takes the scene in its new world and reloads both worlds, even when the sheet
        // has gone meanwhile.
        const QString sceneId = scene.id;
        // `scene` is the copy from before the move, so its `worldId` still names the old world.
        store->applyMovedScene(*moved, targetId, scene.worldId());
        if (!self)
            co_return;
        if (showing == m_showing)
            Q_EMIT finished();
        // `this->` is needed because the local `moved` hides the signal.
        Q_EMIT this->moved(sceneId);
        co_return;
    }
    if (!moved && !stranded)
        model::logError(u"Failed to move scene: "_s + failure, std::nullopt, u"MoveSceneSheet"_s);
    // A failure was logged above in any case; only the sheet that asked shows it.
    if (!self || showing != m_showing)
        co_return;
    m_isMoving = false;
    if (stranded) {
        m_stranded.clear();
        for (const api::StrandedUser& user : *stranded) {
            QVariantMap row{{u"id"_s, user.id}, {u"name"_s, user.name}};
            row.insert(u"email"_s, user.email.value_or(QString()));
            m_stranded.push_back(row);
        }
    } else if (!moved) {
        m_errorMessage = tr("Failed to move scene");
    }
    Q_EMIT stateChanged();
}

} // namespace tarvik::settings::worlds
