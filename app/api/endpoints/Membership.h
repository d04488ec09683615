#pragma once

#include "api/APIService.h"
#include "api/wire/MemberRecords.h"
#include "api/wire/PermissionRecords.h"
#include "model/workspace/SceneMember.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The people of a world or scene, the report of content and the account's permissions, on the
// active server. Members come back converted (an unknown role text reads as `member`), in the
// server's order. A refused call throws Refusal with the reply's "error" text or "The server refused
// (status N).". Ids go as encoded path segments.

// GET "/api/scenes/<id>/members": 200 only.
QCoro::Task<std::vector<model::SceneMember>> fetchMembers(APIService& api, QString sceneId);
// GET "/api/scenes/<id>/members?audience=1&inherited=1": {"people": [...]} or a bare list.
QCoro::Task<std::vector<model::SceneMember>> fetchAudienceMembers(APIService& api, QString sceneId);
// GET "/api/scenes/<id>/members?inherited=1", sent directly (no log line, no renewal): any status but
// 200 is invalidResponse.
QCoro::Task<std::vector<model::SceneMember>> fetchInheritedMembers(APIService& api, QString sceneId);
// POST "/api/scenes/<id>/members": 201 only, with the member as stored.
QCoro::Task<model::SceneMember> addMember(APIService& api, QString sceneId, model::SceneMember member);
// DELETE "/api/scenes/<id>/members/<memberId>": any 2xx.
QCoro::Task<void> removeMember(APIService& api, QString sceneId, QString memberId);
// POST ".../members/<memberId>/block": any 2xx.
QCoro::Task<void> blockMember(APIService& api, QString sceneId, QString memberId);
// POST ".../members/<memberId>/resend": 200 only.
QCoro::Task<void> resendInvite(APIService& api, QString sceneId, QString memberId);
// PUT ".../members/<memberId>" with {"role"}: 200 only; the member as stored when the body carries it.
QCoro::Task<std::optional<model::SceneMember>> updateMemberRole(APIService& api, QString sceneId,
                                                                QString memberId, model::MemberRole role);
// POST "/api/issues": "Content report (<reason>)[: <note>]" about the scene, and the job when given.
QCoro::Task<void> reportContent(APIService& api, QString sceneId, std::optional<QString> jobId,
                                QString reason, QString note);
// GET "/auth/permissions": 200 only, else invalidResponse.
QCoro::Task<PermissionsResponse> fetchPermissions(APIService& api);

} // namespace tarvik::api
