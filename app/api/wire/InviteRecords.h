#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(InviteLink, id, url, role, requiresApproval, uses, maxUses, expiresAt, createdAt, status)
    static InviteLink decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// A person waiting for approval to join. Identified by `id`.
struct JoinRequest {
    QString id;
    QString userId;
    QString name;
    std::optional<QString> email;
    QString role;
    QString requestedAt;

    TK_RECORD_FIELDS(JoinRequest, id, userId, name, email, role, requestedAt)
    static JoinRequest decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::InviteLink)
TK_STD_HASH(tarvik::api::JoinRequest)
