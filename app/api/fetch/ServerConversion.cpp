/*
 * Converts decoded wire records into the application's worlds, scenes, jobs, members and assets,
 * putting defaults where a record leaves a value out. The world records share worldScene, and
 * their wrappers add what they read beyond it. Because a default looks like a sent value
 * afterwards, carriedValues reports which values were sent, and keepHeldValues uses that report to
 * put the held ones back. A world value that becomes newly read therefore needs its conversion,
 * its flag and its line in keepHeldValues together.
 */
#include "ServerConversion.h"

namespace tarvik::api {

using model::TKDate;

namespace {

// A missing date stays none instead of becoming `now`: a job without a next run must not look due
// at this moment.
std::optional<TKDate> parseOptionalDate(const std::optional<QString>& text, TKDate now) {
    if (!text)
        return std::nullopt;
    return parseDate(*text, now);
}

// The same rule for a date already held as a ServerDate: none stays none, and orNow settles one
// that is present.
std::optional<TKDate> parseOptionalDate(const std::optional<ServerDate>& date, TKDate now) {
    if (!date)
        return std::nullopt;
    return date->orNow(now);
}

// A world is a root, so it has neither parent nor root scene. Sort order, metadata, last activity
// and the guest flag start at neutral values here; a caller that reads them from its record must
// set them after this call, or they would be reset.
template <class Org> model::TKScene worldScene(const Org& org, TKDate now) {
    model::TKScene s;
    s.id = org.id;
    s.parentId.reset();
    s.rootSceneId.reset();
    s.name = org.name;
    s.description = org.description.value_or(QString());
    s.iconName = org.iconName.value_or(QStringLiteral("cube"));
    s.tint = org.tint;
    s.slug = org.slug;
    s.isArchived = org.isArchived;
    s.isVisibleToOrg = org.isVisibleToOrg.value_or(true);
    s.notifyOnComplete = org.notifyOnComplete.value_or(true);
    // Approval is off just when the record says false; missing settings, and settings without this
    // value, both give true.
    s.requireApproval = org.settings && org.settings->requireApproval ? *org.settings->requireApproval : true;
    s.approvalRules.clear();
    s.lastAgentId.reset();
    s.featureFlags = org.featureFlags.value_or(model::FeatureFlags::empty());
    s.sortOrder = 0;
    s.hooks = org.settings ? org.settings->hooks : std::nullopt;
    s.theme = org.settings ? org.settings->theme : std::nullopt;
    s.metadata.reset();
    s.createdAt = parseDate(org.createdAt, now);
    s.updatedAt = parseDate(org.updatedAt, now);
    s.lastActivityAt.reset();
    s.accountId = QString();
    s.guestCount = 0;
    s.viewerIsGuest = false;
    s.isMine = false;
    return s;
}

// Has to match what the conversions read: a flag left false makes keepHeldValues discard the
// converted value, and one wrongly true lets a default replace the held value. Metadata and guest
// stay false here and are set for summaries alone.
template <class Org> CarriedWorldValues carriedBase(const Org& org) {
    CarriedWorldValues c;
    c.description = org.description.has_value();
    c.iconName = org.iconName.has_value();
    c.isVisibleToOrg = org.isVisibleToOrg.has_value();
    c.notifyOnComplete = org.notifyOnComplete.has_value();
    // Looks inside the settings, unlike the flag for hooks and theme. Settings that hold just a
    // theme leave this false, so the held approval switch survives.
    c.requireApproval = org.settings && org.settings->requireApproval.has_value();
    c.featureFlags = org.featureFlags.has_value();
    // One flag covers hooks and theme: settings sent with hooks but no theme count as carrying
    // both, and the held theme is then cleared.
    c.settings = org.settings.has_value();
    c.sortOrder = org.sortOrder.has_value();
    c.lastActivityAt = org.lastActivityAt.has_value();
    return c;
}

} // namespace

CarriedWorldValues carriedValues(const ServerOrganizationSummary& org) {
    CarriedWorldValues c = carriedBase(org);
    c.metadata = org.metadata.has_value();
    c.guest = org.guest.has_value();
    return c;
}

// Metadata and guest remain false, in step with sceneFromFullOrganization, which reads neither;
// the held values are kept for them.
CarriedWorldValues carriedValues(const ServerOrganizationFull& org) {
    return carriedBase(org);
}

// Works on its own copy of the listed world and leaves `held` untouched. With a held sort order of
// 4, a record without one arrives as 0 and becomes 4 again, while a record that sends 0 keeps 0.
// Values without a flag, such as name, tint and account id, stay as listed.
model::TKScene keepHeldValues(model::TKScene listed, const CarriedWorldValues& carried,
                              const model::TKScene& held) {
    if (!carried.description)
        listed.description = held.description;
    if (!carried.iconName)
        listed.iconName = held.iconName;
    if (!carried.isVisibleToOrg)
        listed.isVisibleToOrg = held.isVisibleToOrg;
    if (!carried.notifyOnComplete)
        listed.notifyOnComplete = held.notifyOnComplete;
    if (!carried.requireApproval)
        listed.requireApproval = held.requireApproval;
    if (!carried.featureFlags)
        listed.featureFlags = held.featureFlags;
    if (!carried.settings) {
        listed.hooks = held.hooks;
        listed.theme = held.theme;
    }
    if (!carried.sortOrder)
        listed.sortOrder = held.sortOrder;
    if (!carried.metadata)
        listed.metadata = held.metadata;
    if (!carried.lastActivityAt)
        listed.lastActivityAt = held.lastActivityAt;
    if (!carried.guest)
        listed.viewerIsGuest = held.viewerIsGuest;
    // Taken without asking a flag: the conversion gives these fixed values (no rules, no agent, 0
    // guests, not mine), which would otherwise wipe what is held.
    listed.approvalRules = held.approvalRules;
    listed.lastAgentId = held.lastAgentId;
    listed.guestCount = held.guestCount;
    listed.isMine = held.isMine;
    return listed;
}

TKDate parseDate(const QString& text, TKDate now) {
    // The application's one rule for server time texts.
    return model::Job::parseDate(text, now);
}

// Adds nothing to worldScene, so the world comes out with sort order 0 and no metadata or last
// activity.
model::TKScene sceneFromOrganization(const ServerOrganization& org, TKDate now) {
    return worldScene(org, now);
}

model::TKScene sceneFromFullOrganization(const ServerOrganizationFull& org, TKDate now) {
    model::TKScene s = worldScene(org, now);
    s.sortOrder = org.sortOrder.value_or(0);
    s.lastActivityAt = parseOptionalDate(org.lastActivityAt, now);
    return s;
}

model::TKScene sceneFromOrganizationSummary(const ServerOrganizationSummary& org, TKDate now) {
    model::TKScene s = worldScene(org, now);
    s.sortOrder = org.sortOrder.value_or(0);
    s.metadata = org.metadata;
    s.lastActivityAt = parseOptionalDate(org.lastActivityAt, now);
    s.viewerIsGuest = org.guest.value_or(false);
    return s;
}

// Unlike a world, a row brings its own parent, root scene, last agent, guest count and owner flag.
model::TKScene sceneFromServerRow(const ServerSceneRow& row, TKDate now) {
    model::TKScene s;
    s.id = row.id;
    s.parentId = row.parentId;
    s.rootSceneId = row.rootSceneId;
    s.name = row.name;
    s.description = row.description;
    s.iconName = row.iconName.value_or(QStringLiteral("cube"));
    s.tint = row.tint;
    s.slug = row.slug.value_or(QString());
    s.isArchived = row.isArchived;
    s.isVisibleToOrg = row.isVisibleToOrg.value_or(true);
    s.notifyOnComplete = row.notifyOnComplete.value_or(true);
    s.requireApproval = row.settings && row.settings->requireApproval ? *row.settings->requireApproval : true;
    s.approvalRules.clear();
    s.lastAgentId = row.lastAgentId;
    // Empty for every row, so a caller that holds flags for this scene cannot learn them from
    // here.
    s.featureFlags = model::FeatureFlags::empty();
    s.sortOrder = row.sortOrder.value_or(0);
    s.hooks = row.settings ? row.settings->hooks : std::nullopt;
    s.theme = row.settings ? row.settings->theme : std::nullopt;
    s.metadata = row.metadata;
    s.createdAt = parseDate(row.createdAt, now);
    s.updatedAt = parseDate(row.updatedAt, now);
    s.lastActivityAt = parseOptionalDate(row.lastActivityAt, now);
    s.accountId = QString(); // the store stamps the account
    s.guestCount = row.guestCount.value_or(0);
    s.viewerIsGuest = row.guest.value_or(false);
    s.isMine = row.mine.value_or(false);
    return s;
}

// The scene id is the caller's, not read from the conversation, so the caller must pass the scene
// that the conversation was fetched for.
model::Job jobFromConversation(const ServerConversation& c, const QString& sceneId, TKDate now) {
    model::Job j;
    j.id = c.id;
    j.sceneId = sceneId;
    j.title = c.title.value_or(QStringLiteral("Untitled"));
    j.status = c.isDone.value_or(false) ? model::JobStatus::done : model::JobStatus::active;
    // A stated count wins over the length of the list: a count of 12 sent with 3 messages gives
    // 12. Without a count those 3 messages give 3, and with neither the count is 0.
    if (c.messageCount)
        j.messageCount = *c.messageCount;
    else if (c.messages)
        j.messageCount = static_cast<qint64>(c.messages->size());
    else
        j.messageCount = 0;
    j.runStatus = c.runStatus;
    j.parentJobId = c.parentJobId;
    j.agentId = c.agentId;
    j.autoApprove = c.autoApprove.value_or(false);
    j.isArchived = c.isArchived.value_or(false);
    j.schedule = c.schedule;
    j.prompt = c.prompt;
    j.assetIds = c.assetIds;
    j.affectedAssetIds = c.affectedAssetIds;
    j.lastMessage = c.lastMessage;
    j.userId = c.userId;
    // The username goes before the name, which is used just when no username was sent.
    j.userName = c.userUsername ? c.userUsername : c.userName;
    j.userAvatarUrl = c.userAvatarUrl;
    j.agentIcon = c.agentIcon;
    j.agentColor = c.agentColor;
    j.agentName = c.agentName;
    j.origin.reset();
    j.nextRunAt = parseOptionalDate(c.nextRunAt, now);
    j.layerId.reset();
    j.promotedAt.reset();
    j.promotedBy.reset();
    j.createdAt = parseDate(c.createdAt, now);
    j.updatedAt = parseDate(c.updatedAt, now);
    return j;
}

model::SceneMember memberFromServer(const ServerSceneMember& m, TKDate now) {
    model::SceneMember out;
    out.id = m.id;
    out.sceneId = m.sceneId;
    out.userId = m.userId.value_or(QString());
    // An unknown role text becomes a plain member, since a member record must have some role; the
    // viewer's own role in AppliedFetch stays none in that case.
    out.role = model::memberRole::fromRawValue(m.role).value_or(model::MemberRole::member);
    out.invitedAt = parseDate(m.invitedAt, now);
    out.joinedAt = parseOptionalDate(m.joinedAt, now);
    out.githubId = m.githubId;
    out.githubUsername = m.githubUsername;
    out.name = m.name;
    out.email = m.email;
    out.avatarUrl = m.avatarUrl;
    return out;
}

model::Asset assetFromServer(const ServerAsset& a, TKDate now) {
    // Converts a copy, so the caller's cell stays whole; without the temporary this overload would
    // call itself.
    return assetFromServer(ServerAsset(a), now);
}

// Moves the texts and data out of the cell, which must not be read for them afterwards.
model::Asset assetFromServer(ServerAsset&& a, TKDate now) {
    model::Asset out;
    out.refreshedAt = parseOptionalDate(a.refreshedAt, now);
    out.updatedAt = parseOptionalDate(a.updatedAt, now);
    // The creation date alone falls back to `now` when missing; the refresh and update dates above
    // stay none.
    out.createdAt = a.createdAt ? a.createdAt->orNow(now) : now;
    out.id = std::move(a.id);
    out.name = std::move(a.name);
    out.description = std::move(a.description).value_or(QString());
    out.type = std::move(a.type);
    out.externalId = std::move(a.externalId).value_or(QString());
    out.externalUrl = std::move(a.externalUrl);
    out.fields = std::move(a.fields);
    out.accountId = std::move(a.accountId);
    out.orgId = std::move(a.orgId);
    out.userId = std::move(a.userId);
    out.previewData = std::move(a.previewData);
    out.widgetData = std::move(a.widgetData);
    out.availableViews.reset();
    out.toolbarActions = std::move(a.toolbarActions);
    out.selfTitled = a.selfTitled;
    out.icon = std::move(a.icon);
    out.color = std::move(a.color);
    out.sceneOwnerId = std::move(a.sceneOwnerId);
    out.group = std::move(a.group);
    out.isInfrastructure.reset();
    out.viewConfig = std::move(a.viewConfig);
    out.layerId = std::move(a.layerId);
    out.layerSlug = std::move(a.layerSlug);
    out.layerValue = std::move(a.layerValue);
    // A fixed value, like the unset available views and infrastructure mark above: the conversion
    // takes none of the three from the cell.
    out.linkShared = false;
    return out;
}

} // namespace tarvik::api
