#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>

namespace tarvik::services {

// One hit of a GitHub user search. Identified by `id`.
struct GitHubSearchUser {
    qint64 id = 0;
    QString login;
    QString avatarUrl;
    QString type;

    TK_RECORD_FIELDS(GitHubSearchUser, id, login, avatarUrl, type)

    static GitHubSearchUser decode(const model::KeyedReader& r);
};

// A GitHub user's public profile. Identified by `id`.
struct GitHubUser {
    qint64 id = 0;
    QString login;
    QString avatarUrl;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> bio;
    std::optional<qint64> publicRepos;
    std::optional<qint64> followers;

    TK_RECORD_FIELDS(GitHubUser, id, login, avatarUrl, name, email, bio, publicRepos, followers)

    static GitHubUser decode(const model::KeyedReader& r);
};

} // namespace tarvik::services

TK_STD_HASH(tarvik::services::GitHubSearchUser)
TK_STD_HASH(tarvik::services::GitHubUser)
