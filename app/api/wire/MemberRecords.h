#pragma once

#include "ServerSceneMember.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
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
    void encode(model::KeyedWriter& w) const;
};

// A person who would lose access to a scene if it moved. Read with the exact keys.
struct StrandedUser {
    QString id;
    QString name;
    std::optional<QString> email;

    TK_RECORD_FIELDS(StrandedUser, id, name, email)
    static StrandedUser decode(const model::KeyedReader& r);
};

// One permission of the account's GitHub authorisation.
struct Permission {
    QString id;
    QString name;
    QString description;
    bool required = false;
    bool granted = false;

    TK_RECORD_FIELDS(Permission, id, name, description, required, granted)
    static Permission decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The answer of the permission check.
struct PermissionsResponse {
    std::vector<Permission> permissions;
    bool allRequiredGranted = false;
    QString reauthUrl;

    TK_RECORD_FIELDS(PermissionsResponse, permissions, allRequiredGranted, reauthUrl)
    static PermissionsResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The audience of a scene: {"people": [...]}.
struct AudienceResponse {
    std::vector<ServerSceneMember> people;

    static AudienceResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::StrandedUser)
TK_STD_HASH(tarvik::api::Permission)
