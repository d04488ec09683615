#include "MemberRecords.h"

#include "model/coding/TKDate.h"

namespace tarvik::api {

CreateSceneMemberRequest CreateSceneMemberRequest::from(const model::SceneMember& member) {
    CreateSceneMemberRequest body;
    if (!member.userId.isEmpty())
        body.userId = member.userId;
    body.githubId = member.githubId;
    body.githubUsername = member.githubUsername;
    body.name = member.name;
    body.email = member.email;
    body.role = model::memberRole::rawValue(member.role);
    body.avatarUrl = member.avatarUrl;
    if (member.joinedAt)
        body.joinedAt = model::formatISO8601(*member.joinedAt, false);
    return body;
}

void CreateSceneMemberRequest::encode(model::KeyedWriter& w) const {
    w.encode("userId", userId);
    w.encode("githubId", githubId);
    w.encode("githubUsername", githubUsername);
    w.encode("name", name);
    w.encode("email", email);
    w.encode("role", role);
    w.encode("avatarUrl", avatarUrl);
    w.encode("joinedAt", joinedAt);
}

StrandedUser StrandedUser::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.optional<QString>("email")};
}

Permission Permission::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.decode<QString>("description"),
            r.decode<bool>("required"), r.decode<bool>("granted")};
}

void Permission::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("required", required);
    w.encode("granted", granted);
}

PermissionsResponse PermissionsResponse::decode(const model::KeyedReader& r) {
    return {r.decode<std::vector<Permission>>("permissions"), r.decode<bool>("allRequiredGranted"),
            r.decode<QString>("reauthUrl")};
}

void PermissionsResponse::encode(model::KeyedWriter& w) const {
    w.encode("permissions", permissions);
    w.encode("allRequiredGranted", allRequiredGranted);
    w.encode("reauthUrl", reauthUrl);
}

AudienceResponse AudienceResponse::decode(const model::KeyedReader& r) {
    return {r.decode<std::vector<ServerSceneMember>>("people")};
}

} // namespace tarvik::api
