#include "User.h"

namespace tarvik::model {

LinkedGitHubAccount LinkedGitHubAccount::decode(const KeyedReader& r) {
    LinkedGitHubAccount a;
    a.id = r.decode<QString>("id");
    a.displayName = r.optional<QString>("displayName");
    a.username = r.optional<QString>("username");
    a.createdAt = r.optional<QString>("createdAt");
    return a;
}

void LinkedGitHubAccount::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("displayName", displayName);
    w.encode("username", username);
    w.encode("createdAt", createdAt);
}

User User::decode(const KeyedReader& r) {
    User u;
    u.id = r.decode<QString>("id");
    u.githubId = r.optional<QString>("githubId");
    u.username = r.decode<QString>("username");
    u.email = r.optional<QString>("email");
    u.name = r.optional<QString>("name");
    u.avatarUrl = r.optional<QString>("avatarUrl");
    u.apiKey = r.optional<QString>("apiKey");
    u.defaultModel = r.optional<QString>("defaultModel");
    u.language = r.optional<QString>("language");
    u.rules = r.optional<QString>("rules");
    u.authType = r.optional<QString>("authType");
    u.emailVerified = r.optional<bool>("emailVerified");
    u.linkedGitHubAccounts = r.optional<std::vector<LinkedGitHubAccount>>("linkedGitHubAccounts");
    return u;
}

void User::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("githubId", githubId);
    w.encode("username", username);
    w.encode("email", email);
    w.encode("name", name);
    w.encode("avatarUrl", avatarUrl);
    w.encode("apiKey", apiKey);
    w.encode("defaultModel", defaultModel);
    w.encode("language", language);
    w.encode("rules", rules);
    w.encode("authType", authType);
    w.encode("emailVerified", emailVerified);
    w.encode("linkedGitHubAccounts", linkedGitHubAccounts);
}

User User::storedCopy() const {
    User copy = *this;
    copy.apiKey.reset();
    return copy;
}

} // namespace tarvik::model
