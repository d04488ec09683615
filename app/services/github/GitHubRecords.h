/*
 * Value records for the two GitHub look-ups: a short one for each search hit and a fuller one for
 * a single profile.
 */
#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::services {

// One hit of a GitHub user search. Identified by `id`.
struct GitHubSearchUser {
    qint64 id = 0;
    QString login;
    QString avatarUrl;
    QString type;

    // A new member needs an entry here and its own read in decode(), which names the fields one by
    // one.
    TK_RECORD(GitHubSearchUser, TK_FIELD(id, required), TK_FIELD(login, required),
              TK_FIELD(avatarUrl, required), TK_FIELD(type, required))
};

// A GitHub user's public profile. Identified by `id`.
struct GitHubUser {
    qint64 id = 0;
    QString login;
    QString avatarUrl;
    // Optional members keep "not given" apart from an empty text or a count of 0.
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> bio;
    std::optional<qint64> publicRepos;
    std::optional<qint64> followers;

    TK_RECORD(GitHubUser, TK_FIELD(id, required), TK_FIELD(login, required), TK_FIELD(avatarUrl, required),
              TK_FIELD(name, optional), TK_FIELD(email, optional), TK_FIELD(bio, optional),
              TK_FIELD(publicRepos, optional), TK_FIELD(followers, optional))
};

} // namespace tarvik::services

TK_STD_HASH(tarvik::services::GitHubSearchUser)
TK_STD_HASH(tarvik::services::GitHubUser)
