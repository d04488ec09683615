/*
 * Converts one membership record from keyed data to a struct and back, taking every value over
 * unchanged, so times and the role remain text here. Both directions must use the same keys, or a
 * written member would not read back.
 */
#include "ServerSceneMember.h"

namespace tarvik::api {

ServerSceneMember ServerSceneMember::decode(const model::KeyedReader& r) {
    ServerSceneMember m;
    m.id = r.decode<QString>("id");
    m.sceneId = r.decode<QString>("sceneId");
    // An open invitation has no user yet, so requiring this key would reject it.
    m.userId = r.optional<QString>("userId");
    m.role = r.decode<QString>("role");
    m.invitedAt = r.decode<QString>("invitedAt");
    m.joinedAt = r.optional<QString>("joinedAt");
    m.githubId = r.optional<QString>("githubId");
    m.githubUsername = r.optional<QString>("githubUsername");
    m.name = r.decode<QString>("name");
    m.email = r.optional<QString>("email");
    m.avatarUrl = r.optional<QString>("avatarUrl");
    return m;
}

void ServerSceneMember::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("sceneId", sceneId);
    w.encode("userId", userId);
    w.encode("role", role);
    w.encode("invitedAt", invitedAt);
    w.encode("joinedAt", joinedAt);
    w.encode("githubId", githubId);
    w.encode("githubUsername", githubUsername);
    w.encode("name", name);
    w.encode("email", email);
    w.encode("avatarUrl", avatarUrl);
}

} // namespace tarvik::api
