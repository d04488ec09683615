#pragma once

#include "api/APIService.h"
#include "api/wire/InviteRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace tarvik::api {

// The invite links of a world or scene and the people waiting to join, as scene settings calls: a
// refused call throws SettingsCallError with the server's "error" text or "The server answered
// <status>.". Ids go as encoded path segments.

// GET "/api/scenes/<id>/invite-links": the links in the server's order.
QCoro::Task<std::vector<InviteLink>> fetchInviteLinks(APIService& api, QString sceneId);
// POST "/api/scenes/<id>/invite-links" with {}: the new link.
QCoro::Task<InviteLink> createInviteLink(APIService& api, QString sceneId);
// PATCH ".../invite-links/<linkId>" with {"requires_approval"}. A success status is success whatever
// the body holds: the change is made.
QCoro::Task<void> updateInviteLink(APIService& api, QString sceneId, QString linkId, bool requiresApproval);
// DELETE ".../invite-links/<linkId>"; a success status is success whatever the body holds.
QCoro::Task<void> deleteInviteLink(APIService& api, QString sceneId, QString linkId);
// GET "/api/scenes/<id>/join-requests": the people waiting, in the server's order.
QCoro::Task<std::vector<JoinRequest>> fetchJoinRequests(APIService& api, QString sceneId);
// POST ".../join-requests/<requestId>/approve" or ".../decline", no body; the answer is not read.
QCoro::Task<void> answerJoinRequest(APIService& api, QString sceneId, QString requestId, bool approve);

} // namespace tarvik::api
