#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::api {

// An invite link of a world or scene. Times stay the server's text. Identified by `id`.
struct InviteLink {
    QString id;
    QString url;
    QString role;
    bool requiresApproval = false;
    qint64 uses = 0;
    std::optional<qint64> maxUses;
    std::optional<QString> expiresAt;
    QString createdAt;
    QString status;

    TK_RECORD(InviteLink, TK_FIELD(id, required), TK_FIELD(url, required), TK_FIELD(role, required),
              TK_FIELD(requiresApproval, required), TK_FIELD(uses, required), TK_FIELD(maxUses, optional),
              TK_FIELD(expiresAt, optional), TK_FIELD(createdAt, required), TK_FIELD(status, required))
};

// A person waiting for approval to join. Identified by `id`.
struct JoinRequest {
    QString id;
    QString userId;
    QString name;
    std::optional<QString> email;
    QString role;
    QString requestedAt;

    TK_RECORD(JoinRequest, TK_FIELD(id, required), TK_FIELD(userId, required), TK_FIELD(name, required),
              TK_FIELD(email, optional), TK_FIELD(role, required), TK_FIELD(requestedAt, required))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::InviteLink)
TK_STD_HASH(tarvik::api::JoinRequest)
