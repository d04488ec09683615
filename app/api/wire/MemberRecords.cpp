/*
 * Builds the body that adds a member from the model's own member record.
 */
#include "MemberRecords.h"

#include "model/coding/TKDate.h"

namespace tarvik::api {

CreateSceneMemberRequest CreateSceneMemberRequest::from(const model::SceneMember& member) {
    CreateSceneMemberRequest body;
    // An empty id means there is none, so the field stays unset instead of holding an empty text.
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

} // namespace tarvik::api
