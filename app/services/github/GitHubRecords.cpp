/*
 * Builds the two GitHub records from keyed JSON, reading required members with decode() and the
 * others with optional().
 */
#include "GitHubRecords.h"

namespace tarvik::services {

GitHubSearchUser GitHubSearchUser::decode(const model::KeyedReader& r) {
    // Values are given by position, so this order must match the member order in the struct.
    return {r.decode<qint64>("id"), r.decode<QString>("login"), r.decode<QString>("avatarUrl"),
            r.decode<QString>("type")};
}

GitHubUser GitHubUser::decode(const model::KeyedReader& r) {
    GitHubUser u;
    u.id = r.decode<qint64>("id");
    u.login = r.decode<QString>("login");
    u.avatarUrl = r.decode<QString>("avatarUrl");
    u.name = r.optional<QString>("name");
    u.email = r.optional<QString>("email");
    u.bio = r.optional<QString>("bio");
    u.publicRepos = r.optional<qint64>("publicRepos");
    u.followers = r.optional<qint64>("followers");
    return u;
}

} // namespace tarvik::services
