/*
 * Writes the bodies that create, update and move worlds and scenes. Each encode hands over every
 * member, set or not, and relies on the writer to leave out unset optionals, so no method tests
 * for presence.
 */
#include "WorldRequests.h"

namespace tarvik::api {

void SceneSettingsPayload::encode(model::KeyedWriter& w) const {
    w.encode("requireApproval", requireApproval);
    w.encode("theme", theme);
    w.encode("hooks", hooks);
    w.encode("approvalRules", approvalRules);
}

void CreateOrgRequest::encode(model::KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("slug", slug);
    w.encode("iconName", iconName);
    w.encode("tint", tint);
}

void UpdateOrgRequest::encode(model::KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("slug", slug);
    w.encode("iconName", iconName);
    w.encode("tint", tint);
    w.encode("featureFlags", featureFlags);
    // The payload's own unset members are left out in turn, so changing the theme alone sends
    // settings with just that key.
    w.encode("settings", settings);
    w.encode("isArchived", isArchived);
}

void CreateSceneRequest::encode(model::KeyedWriter& w) const {
    w.encode("parentId", parentId);
    w.encode("name", name);
    // Not optional, so an empty description is sent too.
    w.encode("description", description);
    w.encode("iconName", iconName);
    w.encode("tint", tint);
    w.encode("isVisibleToOrg", isVisibleToOrg);
}

void UpdateSceneRequest::encode(model::KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("description", description);
    w.encode("iconName", iconName);
    w.encode("tint", tint);
    w.encode("isVisibleToOrg", isVisibleToOrg);
    w.encode("isArchived", isArchived);
    w.encode("notifyOnComplete", notifyOnComplete);
    w.encode("settings", settings);
    w.encode("lastAgentId", lastAgentId);
}

void MoveSceneRequest::encode(model::KeyedWriter& w) const {
    // These keys are spelled differently from the members, unlike in the other requests.
    w.encode("target_parent_id", targetParentId);
    w.encode("account_asset_policy", accountAssetPolicy);
    w.encode("grant_access", grantAccess);
}

} // namespace tarvik::api
