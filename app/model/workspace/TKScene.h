#pragma once

#include "ApprovalRule.h"
#include "FeatureFlags.h"
#include "SceneHookConfig.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::model {

// Free-form JSON values of a world or scene, by key. Keys are data.
using SceneMetadata = AnyCodableMap;

// One world or scene. A world has no parent; every other scene names its parent and its world.
// Two records are the same record when their `id` and `accountId` are: no other field takes part in
// equality or hashing. `sameValue` compares every field: change detection uses it.
//
// Decode and encode are written by hand: the parent is read from "parentId" or else "organizationId",
// and the approval rules live inside a "settings" object.
struct TKScene {
    QString id;
    std::optional<QString> parentId;
    std::optional<QString> rootSceneId;
    QString name;
    QString description;
    QString iconName = QStringLiteral("cube");
    std::optional<QString> tint;
    QString slug;
    bool isArchived = false;
    bool isVisibleToOrg = true;
    bool notifyOnComplete = true;
    bool requireApproval = true;
    std::vector<ApprovalRule> approvalRules; // "approvalRules" inside "settings"
    std::optional<QString> lastAgentId;
    FeatureFlags featureFlags;
    qint64 sortOrder = 0;
    std::optional<SceneHookConfig> hooks;
    std::optional<QString> theme;
    std::optional<SceneMetadata> metadata;
    TKDate createdAt;
    TKDate updatedAt;
    std::optional<TKDate> lastActivityAt;
    QString accountId;
    qint64 guestCount = 0;
    bool viewerIsGuest = false; // key "guest"
    bool isMine = false;        // key "mine"

    // Copied, moved and destroyed in many files; made once, in TKScene.cpp.
    TKScene();
    TKScene(const TKScene&);
    TKScene(TKScene&&) noexcept;
    TKScene& operator=(const TKScene&);
    TKScene& operator=(TKScene&&) noexcept;
    ~TKScene();

    friend bool operator==(const TKScene& a, const TKScene& b) {
        return valueEquals(a.id, b.id) && valueEquals(a.accountId, b.accountId);
    }
    void hash(Hasher& h) const {
        hashValue(h, id);
        hashValue(h, accountId);
    }
    TK_VALUE_FIELDS(TKScene, id, parentId, rootSceneId, name, description, iconName, tint, slug, isArchived,
                    isVisibleToOrg, notifyOnComplete, requireApproval, approvalRules, lastAgentId,
                    featureFlags, sortOrder, hooks, theme, metadata, createdAt, updatedAt, lastActivityAt,
                    accountId, guestCount, viewerIsGuest, isMine)

    // The id of the scene's world: its root scene id, else its parent id, else its own id.
    QString worldId() const;
    bool isWorld() const { return !parentId.has_value(); }

    static TKScene decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::TKScene)
