#pragma once

#include "ServerSceneMember.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"
#include "model/workspace/SceneMember.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The body that adds a member: the person's ids, name, e-mail, role and picture, and the join time
// as whole-second UTC text. The member's own id, scene and invitation time are not sent.
struct CreateSceneMemberRequest {
    std::optional<QString> userId;
    std::optional<QString> githubId;
    std::optional<QString> githubUsername;
    QString name;
    std::optional<QString> email;
    QString role;
    std::optional<QString> avatarUrl;
    std::optional<QString> joinedAt;

    // From the member to add: no user id when it is empty, the role's text.
    static CreateSceneMemberRequest from(const model::SceneMember& member);

    TK_RECORD(CreateSceneMemberRequest, TK_FIELD(userId, optional), TK_FIELD(githubId, optional),
              TK_FIELD(githubUsername, optional), TK_FIELD(name, required), TK_FIELD(email, optional),
              TK_FIELD(role, required), TK_FIELD(avatarUrl, optional), TK_FIELD(joinedAt, optional))
};

// A person who would lose access to a scene if it moved. Read with the exact keys.
struct StrandedUser {
    QString id;
    QString name;
    std::optional<QString> email;

    TK_RECORD(StrandedUser, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(email, optional))
};

// The audience of a scene: {"people": [...]}.
struct AudienceResponse {
    std::vector<ServerSceneMember> people;

    TK_RECORD(AudienceResponse, TK_FIELD(people, required))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::StrandedUser)
