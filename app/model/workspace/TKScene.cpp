/*
 * Reads a world or scene record from keyed JSON, writes it back, and works out which world it
 * belongs to. Decoding fills a fresh record key by key, and encoding writes the same fields, so a
 * field added to one must be added to the other under the same key. The parent and root ids
 * settled while decoding are what the world lookup later relies on.
 */
#include "TKScene.h"

#include "model/coding/CodingJSON.h"

namespace tarvik::model {

QString TKScene::worldId() const {
    // A set id wins even if it is an empty string, since only its presence is tested. With id "c",
    // parent "b" and root "a" the answer is "a"; without the root it is "b".
    if (rootSceneId)
        return *rootSceneId;
    if (parentId)
        return *parentId;
    return id;
}

namespace {

// The approval rules inside "settings": anything unreadable on the way gives no rules.
std::vector<ApprovalRule> approvalRulesIn(const KeyedReader& r) {
    const auto settings = r.find("settings");
    // The presence test has to come first, as the second one dereferences the result.
    if (!settings || !settings->isObject())
        return {};
    return settings->object().lenient<std::vector<ApprovalRule>>("approvalRules", {});
}

} // namespace

TKScene TKScene::decode(const KeyedReader& r) {
    TKScene s;
    s.id = r.decode<QString>("id");
    // Both are read, so a malformed "organizationId" fails the record even beside a parent id.
    auto parent = r.optional<QString>("parentId");
    auto organization = r.optional<QString>("organizationId");
    // A record holding only "organizationId" gets it as its parent, so isWorld() is false for it;
    // encode then writes that id under "parentId".
    s.parentId = parent ? std::move(parent) : std::move(organization);
    s.rootSceneId = r.optional<QString>("rootSceneId");
    s.name = r.decode<QString>("name");
    s.description = r.value<QString>("description", QString());
    // This default and the true ones below repeat the member initializers in the header, so change
    // both together.
    s.iconName = r.value<QString>("iconName", QStringLiteral("cube"));
    s.tint = r.optional<QString>("tint");
    s.slug = r.value<QString>("slug", QString());
    s.isArchived = r.value<bool>("isArchived", false);
    s.isVisibleToOrg = r.value<bool>("isVisibleToOrg", true);
    s.notifyOnComplete = r.value<bool>("notifyOnComplete", true);
    s.requireApproval = r.value<bool>("requireApproval", true);
    s.approvalRules = approvalRulesIn(r);
    s.lastAgentId = r.optional<QString>("lastAgentId");
    s.featureFlags = r.value<FeatureFlags>("featureFlags", FeatureFlags::empty());
    s.sortOrder = r.value<qint64>("sortOrder", 0);
    s.hooks = r.optional<SceneHookConfig>("hooks");
    s.theme = r.optional<QString>("theme");
    s.metadata = r.optional<SceneMetadata>("metadata");
    s.createdAt = r.decode<TKDate>("createdAt");
    s.updatedAt = r.decode<TKDate>("updatedAt");
    s.lastActivityAt = r.optional<TKDate>("lastActivityAt");
    s.accountId = r.value<QString>("accountId", QString());
    s.guestCount = r.value<qint64>("guestCount", 0);
    s.viewerIsGuest = r.value<bool>("guest", false);
    s.isMine = r.value<bool>("mine", false);
    return s;
}

void TKScene::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("parentId", parentId);
    w.encode("rootSceneId", rootSceneId);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("iconName", iconName);
    w.encode("tint", tint);
    w.encode("slug", slug);
    w.encode("isArchived", isArchived);
    w.encode("isVisibleToOrg", isVisibleToOrg);
    w.encode("notifyOnComplete", notifyOnComplete);
    w.encode("requireApproval", requireApproval);
    // The nested writer takes the outer writer's options, so the rules are encoded under the same
    // settings as the rest. It fills this object, which may be moved away only after its last
    // encode.
    boost::json::object settings;
    KeyedWriter settingsWriter(settings, w.options());
    settingsWriter.encode("approvalRules", approvalRules);
    w.encodeJSON("settings", std::move(settings));
    w.encode("lastAgentId", lastAgentId);
    w.encode("featureFlags", featureFlags);
    w.encode("sortOrder", sortOrder);
    w.encode("hooks", hooks);
    w.encode("theme", theme);
    w.encode("metadata", metadata);
    w.encode("createdAt", createdAt);
    w.encode("updatedAt", updatedAt);
    w.encode("lastActivityAt", lastActivityAt);
    w.encode("accountId", accountId);
    w.encode("guestCount", guestCount);
    w.encode("guest", viewerIsGuest);
    w.encode("mine", isMine);
}

TKScene::TKScene() = default;
TKScene::TKScene(const TKScene&) = default;
// Being noexcept lets a growing std::vector move records instead of copying them.
TKScene::TKScene(TKScene&&) noexcept = default;
TKScene& TKScene::operator=(const TKScene&) = default;
TKScene& TKScene::operator=(TKScene&&) noexcept = default;
TKScene::~TKScene() = default;

} // namespace tarvik::model
