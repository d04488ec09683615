#pragma once

#include "api/wire/WorldRequests.h"
#include "model/workspace/ApprovalRule.h"
#include "model/workspace/FeatureFlags.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::store {

class DataStore;

// A change of a field that can also be cleared: none leaves the field alone, an empty inner value
// clears it.
using ClearableText = std::optional<std::optional<QString>>;

// The edits of worlds and scenes, and the two questions of what the user may do in a scene. Each
// edit makes the account of its world the active one and asks the server; apart from the scene
// change, which shows at once, the store changes only once the server has accepted. A refusal
// reaches the caller as the thrown error and leaves the store as it was. Of a record argument only
// its id counts (and, for the scene change, its world); the held record is what changes.
class WorldEdits {
  public:
    explicit WorldEdits(DataStore& store)
        : m_store(store) {}

    // The slug the server keys a world by: the name lower-cased, each space a dash.
    static QString slugOf(const QString& name);

    // Creates a world on the active account's server and holds it with one member, the signed-in
    // user as its owner. A refusal is logged and thrown; nothing is held then.
    QCoro::Task<model::TKScene> createOrganization(QString name, std::optional<QString> iconName,
                                                   std::optional<QString> tint);
    QCoro::Task<void> updateOrganization(model::TKScene world, std::optional<QString> name,
                                         std::optional<QString> iconName, ClearableText tint,
                                         std::optional<model::FeatureFlags> featureFlags,
                                         ClearableText theme);
    // Archives the world (it stays held, archived; its scenes keep their flags).
    QCoro::Task<void> deleteOrganization(model::TKScene world);
    QCoro::Task<void> unarchiveWorld(model::TKScene world);

    QCoro::Task<model::TKScene> createScene(QString name, QString description,
                                            std::optional<QString> iconName, std::optional<QString> tint,
                                            QString parentId);
    // Copies the scene into a world on the server, then loads that world.
    QCoro::Task<model::TKScene> copyScene(model::TKScene scene, QString targetWorldId);
    // Shows the change at once and rolls it back when the server refuses: only the fields this
    // change set, and of those only the ones nothing newer has replaced meanwhile.
    QCoro::Task<void> updateScene(model::TKScene scene, std::optional<QString> name,
                                  std::optional<QString> description, std::optional<QString> iconName,
                                  ClearableText tint);
    // Archives the scene (it stays held, archived).
    QCoro::Task<void> deleteScene(model::TKScene scene);
    QCoro::Task<void> unarchiveScene(model::TKScene scene);
    QCoro::Task<void> setNotifyOnComplete(model::TKScene scene, bool value);
    QCoro::Task<void> setRequireApproval(model::TKScene scene, bool value);
    QCoro::Task<void> setApprovalRules(model::TKScene scene, std::vector<model::ApprovalRule> rules);
    QCoro::Task<void> setLastAgent(model::TKScene scene, QString agentId);
    QCoro::Task<void> setVisibleToOrg(model::TKScene scene, bool value);

    // The user's role in a held scene: the role the server sent with the scene, else the higher of
    // the user's own membership and (for a scene visible to its world) the world's.
    std::optional<model::MemberRole> myRole(const QString& sceneId) const;
    // The world's members who are not members of the scene themselves; empty for a world.
    std::vector<model::SceneMember> inheritedMembers(const QString& sceneId) const;

  private:
    // Sets fields of a held record (nothing when it is not held), stamps it and commits.
    void changeHeld(const QString& id, const std::function<void(model::TKScene&)>& change);
    // Sends a scene change and, once accepted, makes it on the held record.
    QCoro::Task<void> changeScene(model::TKScene scene, api::UpdateSceneRequest request,
                                  std::function<void(model::TKScene&)> change);

    DataStore& m_store;
};

} // namespace tarvik::store
