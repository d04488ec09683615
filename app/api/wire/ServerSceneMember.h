#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(ServerSceneMember, id, sceneId, userId, role, invitedAt, joinedAt, githubId,
                     githubUsername, name, email, avatarUrl)

    static ServerSceneMember decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api
