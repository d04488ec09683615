#pragma once

#include "WorldRecords.h"

#include "model/coding/Coding.h"
#include "model/workspace/ApprovalRule.h"
#include "model/workspace/FeatureFlags.h"
#include "model/workspace/SceneHookConfig.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The request bodies of world and scene changes. Written with the keys as declared; a field that
// is not set is left out, so an update carries only what its caller fills.

// The settings part of a world or scene update.
struct SceneSettingsPayload {
    std::optional<bool> requireApproval;
    std::optional<QString> theme;
    std::optional<model::SceneHookConfig> hooks;
    std::optional<std::vector<model::ApprovalRule>> approvalRules;

    void encode(model::KeyedWriter& w) const;
};

struct CreateOrgRequest {
    QString name;
    QString slug;
    std::optional<QString> iconName;
    std::optional<QString> tint;

    void encode(model::KeyedWriter& w) const;
};

struct UpdateOrgRequest {
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<model::FeatureFlags> featureFlags;
    std::optional<SceneSettingsPayload> settings;
    std::optional<bool> isArchived;

    void encode(model::KeyedWriter& w) const;
};

struct CreateSceneRequest {
    QString parentId;
    QString name;
    QString description;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<bool> isVisibleToOrg;

    void encode(model::KeyedWriter& w) const;
};

struct UpdateSceneRequest {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<bool> isVisibleToOrg;
    std::optional<bool> isArchived;
    std::optional<bool> notifyOnComplete;
    std::optional<SceneSettingsPayload> settings;
    std::optional<QString> lastAgentId;

    void encode(model::KeyedWriter& w) const;
};

// The body of a scene move: every key always written, "grant_access" also when false.
struct MoveSceneRequest {
    QString targetParentId;
    SceneAccountAssetPolicy accountAssetPolicy = SceneAccountAssetPolicy::disconnect;
    bool grantAccess = false;

    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api
