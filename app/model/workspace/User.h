#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

    TK_RECORD(LinkedGitHubAccount, TK_FIELD(id, required), TK_FIELD(displayName, optional),
              TK_FIELD(username, optional), TK_FIELD(createdAt, optional))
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

    TK_RECORD(User, TK_FIELD(id, required), TK_FIELD(githubId, optional), TK_FIELD(username, required),
              TK_FIELD(email, optional), TK_FIELD(name, optional), TK_FIELD(avatarUrl, optional),
              TK_FIELD(apiKey, optional), TK_FIELD(defaultModel, optional), TK_FIELD(language, optional),
              TK_FIELD(rules, optional), TK_FIELD(authType, optional), TK_FIELD(emailVerified, optional),
              TK_FIELD(linkedGitHubAccounts, optional))

    // The copy that is kept on disk: everything but the API key.
    User storedCopy() const;
};

} // namespace tarvik::model
