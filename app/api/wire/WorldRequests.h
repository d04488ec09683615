/*
 * Declares the bodies a caller fills to create, change or move a world or scene. Plain members are
 * required and always travel; std::optional members travel when they hold a value. That makes the
 * update bodies partial: nullopt says nothing about a field, while false or an empty text is a
 * value to send. Each TK_RECORD list names the members again and marks as required exactly those
 * that are not std::optional.
 */
#pragma once

#include "WorldRecords.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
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
    // Unset and false differ: false asks for approval to be switched off, unset does not mention
    // it.
    std::optional<bool> requireApproval;
    std::optional<QString> theme;
    std::optional<model::SceneHookConfig> hooks;
    std::optional<std::vector<model::ApprovalRule>> approvalRules;

    TK_RECORD(SceneSettingsPayload, TK_FIELD(requireApproval, optional), TK_FIELD(theme, optional),
              TK_FIELD(hooks, optional), TK_FIELD(approvalRules, optional))
};

// A new world needs both a name and a slug; the icon and tint may be absent.
struct CreateOrgRequest {
    QString name;
    QString slug;
    std::optional<QString> iconName;
    std::optional<QString> tint;

    TK_RECORD(CreateOrgRequest, TK_FIELD(name, required), TK_FIELD(slug, required),
              TK_FIELD(iconName, optional), TK_FIELD(tint, optional))
};

// Every member is optional, so a default-constructed update carries no fields. Archiving goes
// through here too, by setting isArchived.
struct UpdateOrgRequest {
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<model::FeatureFlags> featureFlags;
    std::optional<SceneSettingsPayload> settings;
    std::optional<bool> isArchived;

    TK_RECORD(UpdateOrgRequest, TK_FIELD(name, optional), TK_FIELD(slug, optional),
              TK_FIELD(iconName, optional), TK_FIELD(tint, optional), TK_FIELD(featureFlags, optional),
              TK_FIELD(settings, optional), TK_FIELD(isArchived, optional))
};

struct CreateSceneRequest {
    // Fixed at creation as far as updates go: UpdateSceneRequest has no parent, and a change of
    // parent takes MoveSceneRequest.
    QString parentId;
    QString name;
    QString description;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<bool> isVisibleToOrg;

    TK_RECORD(CreateSceneRequest, TK_FIELD(parentId, required), TK_FIELD(name, required),
              TK_FIELD(description, required), TK_FIELD(iconName, optional), TK_FIELD(tint, optional),
              TK_FIELD(isVisibleToOrg, optional))
};

// Partial like UpdateOrgRequest, but without slug and feature flags, and with visibility,
// notification and last agent.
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

    TK_RECORD(UpdateSceneRequest, TK_FIELD(name, optional), TK_FIELD(description, optional),
              TK_FIELD(iconName, optional), TK_FIELD(tint, optional), TK_FIELD(isVisibleToOrg, optional),
              TK_FIELD(isArchived, optional), TK_FIELD(notifyOnComplete, optional),
              TK_FIELD(settings, optional), TK_FIELD(lastAgentId, optional))
};

// The body of a scene move: every key always written, "grant_access" also when false.
struct MoveSceneRequest {
    QString targetParentId;
    // Travels as its text from EnumTraits; a caller that sets nothing sends "disconnect".
    SceneAccountAssetPolicy accountAssetPolicy = SceneAccountAssetPolicy::disconnect;
    bool grantAccess = false;

    TK_RECORD(MoveSceneRequest, TK_FIELD_AS(targetParentId, "target_parent_id", required),
              TK_FIELD_AS(accountAssetPolicy, "account_asset_policy", required),
              TK_FIELD_AS(grantAccess, "grant_access", required))
};

} // namespace tarvik::api
