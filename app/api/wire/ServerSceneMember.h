#pragma once

#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::api {

// One membership of a person in a world or scene, as the server sends it. Times stay the server's
// text; the member conversion parses them. Read and written with the same keys.
struct ServerSceneMember {
    QString id;
    QString sceneId;
    std::optional<QString> userId; // absent for an invitation nobody has accepted yet
    QString role;                  // any text; the conversion maps it onto a role
    QString invitedAt;
    std::optional<QString> joinedAt;
    std::optional<QString> githubId;
    std::optional<QString> githubUsername;
    QString name;
    std::optional<QString> email;
    std::optional<QString> avatarUrl;

    TK_RECORD(ServerSceneMember, TK_FIELD(id, required), TK_FIELD(sceneId, required),
              TK_FIELD(userId, optional), TK_FIELD(role, required), TK_FIELD(invitedAt, required),
              TK_FIELD(joinedAt, optional), TK_FIELD(githubId, optional), TK_FIELD(githubUsername, optional),
              TK_FIELD(name, required), TK_FIELD(email, optional), TK_FIELD(avatarUrl, optional))
};

} // namespace tarvik::api
