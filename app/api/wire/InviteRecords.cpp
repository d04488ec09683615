/*
 * Reads and writes invite links and join requests, each with the same keys in both directions;
 * times, roles and statuses pass through as text, so unknown values are not rejected here.
 */
#include "InviteRecords.h"

namespace tarvik::api {

InviteLink InviteLink::decode(const model::KeyedReader& r) {
    InviteLink l;
    l.id = r.decode<QString>("id");
    l.url = r.decode<QString>("url");
    l.role = r.decode<QString>("role");
    l.requiresApproval = r.decode<bool>("requiresApproval");
    l.uses = r.decode<qint64>("uses");
    // Without the key this stays empty, which is distinct from a limit of 0.
    l.maxUses = r.optional<qint64>("maxUses");
    l.expiresAt = r.optional<QString>("expiresAt");
    l.createdAt = r.decode<QString>("createdAt");
    l.status = r.decode<QString>("status");
    return l;
}

void InviteLink::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("url", url);
    w.encode("role", role);
    w.encode("requiresApproval", requiresApproval);
    w.encode("uses", uses);
    w.encode("maxUses", maxUses);
    w.encode("expiresAt", expiresAt);
    w.encode("createdAt", createdAt);
    w.encode("status", status);
}

JoinRequest JoinRequest::decode(const model::KeyedReader& r) {
    // Filled by position, in the struct's order: neighbouring texts such as role and requestedAt
    // would swap without a compile error.
    return {r.decode<QString>("id"),      r.decode<QString>("userId"), r.decode<QString>("name"),
            r.optional<QString>("email"), r.decode<QString>("role"),   r.decode<QString>("requestedAt")};
}

void JoinRequest::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("userId", userId);
    w.encode("name", name);
    w.encode("email", email);
    w.encode("role", role);
    w.encode("requestedAt", requestedAt);
}

} // namespace tarvik::api
