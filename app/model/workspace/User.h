#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {

// One GitHub identity linked to a user. Identified by `id`.
struct LinkedGitHubAccount {
    QString id;
    std::optional<QString> displayName;
    std::optional<QString> username;
    std::optional<QString> createdAt; // the server's text, not read as a date

    TK_RECORD_FIELDS(LinkedGitHubAccount, id, displayName, username, createdAt)

    static LinkedGitHubAccount decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// The signed-in person as the workspace server describes them. Identified by `id`.
struct User {
    QString id;
    std::optional<QString> githubId;
    QString username;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> apiKey; // a credential: never part of the stored copy
    std::optional<QString> defaultModel;
    std::optional<QString> language;
    std::optional<QString> rules;
    std::optional<QString> authType;
    std::optional<bool> emailVerified;
    std::optional<std::vector<LinkedGitHubAccount>> linkedGitHubAccounts;

    TK_RECORD_FIELDS(User, id, githubId, username, email, name, avatarUrl, apiKey, defaultModel, language,
                     rules, authType, emailVerified, linkedGitHubAccounts)

    static User decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The copy that is kept on disk: everything but the API key.
    User storedCopy() const;
};

} // namespace tarvik::model
