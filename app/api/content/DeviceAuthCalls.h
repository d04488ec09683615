#pragma once

#include "api/APIService.h"
#include "api/wire/DeviceAuthRecords.h"
#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The device-code connection of a provider account and the claim of an e-ink display. The calls
// hand the flow's state out as sent; a poll answering "failed" is a successful call. Ids go into the
// path as one encoded segment each; one that cannot be a segment throws invalidURL unsent.
namespace tarvik::api {

// POST "/api/providers/<provider>/auth/device/start" {"orgId"}. 200 only; otherwise serverError with
// the "error" of an answer whose values are all text, else invalidResponse.
QCoro::Task<DeviceAuthStartResponse> startDeviceAuth(APIService& api, QString providerId, QString worldId);

// GET "/api/providers/<provider>/auth/device/poll/<device auth id>". 200, 404 and 500 carry the
// state (a finished flow answers with 404 or 500); any other status is invalidResponse.
QCoro::Task<DeviceAuthPollResponse> pollDeviceAuth(APIService& api, QString providerId, QString deviceAuthId,
                                                   APIService::Cancel cancel = std::nullopt);

// POST "/api/providers/<provider>/auth/device/complete" {"deviceAuthId", "code"}. 200, 400, 404 and
// 500 carry the state; any other status is invalidResponse.
QCoro::Task<DeviceAuthPollResponse> completeDeviceAuth(APIService& api, QString providerId,
                                                       QString deviceAuthId, QString code);

// POST "/api/providers/eink/claim" {"sceneId", "deviceId", "claimToken"?, "displayName"?}; an empty
// text counts as given. 201 only: the new cell. Otherwise serverError with the answer's "error"
// text, else "Failed to claim device (status N)".
QCoro::Task<model::Asset> claimEinkDevice(APIService& api, QString sceneId, QString deviceId,
                                          std::optional<QString> claimToken,
                                          std::optional<QString> displayName);

} // namespace tarvik::api
