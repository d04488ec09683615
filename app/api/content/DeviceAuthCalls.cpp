/*
 * Runs the steps of a provider's device-code connection and the claim of an e-ink display. A flow
 * begins with startDeviceAuth; pollDeviceAuth and completeDeviceAuth then refer to it by its
 * device auth id and return the same response type. This code keeps no flow state, so the caller
 * holds the id and decides when to poll again or stop. Each call first sorts the status into
 * answers worth decoding and failures, and the accepted set differs from call to call.
 */
#include "DeviceAuthCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/ServerAsset.h"
#include "model/coding/WireHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace tarvik::api {

using namespace content;

namespace {

QString deviceAuthPath(const QString& providerId, const QString& step) {
    // `step` is appended as it stands because it may hold a "/", as in "poll/<id>". An id inside
    // it must already be encoded by the caller.
    return QStringLiteral("/api/providers/") + segment(providerId) + QStringLiteral("/auth/device/") + step;
}

bool isOneOf(int status, std::initializer_list<int> statuses) {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

} // namespace

QCoro::Task<DeviceAuthStartResponse> startDeviceAuth(APIService& api, QString providerId, QString worldId) {
    const QString url = deviceAuthPath(providerId, QStringLiteral("start"));
    const boost::json::object body{{"orgId", worldId.toStdString()}};
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    if (reply.status != 200) {
        // The server's text is used only when every value in the body is text; any other body
        // falls through to invalidResponse.
        if (const auto message = textMapError(reply.body))
            throw APIError::serverError(*message);
        throw APIError::invalidResponse();
    }
    co_return model::sharedJSONDecoder().decode<DeviceAuthStartResponse>(reply.body);
}

QCoro::Task<DeviceAuthPollResponse> pollDeviceAuth(APIService& api, QString providerId, QString deviceAuthId,
                                                   APIService::Cancel cancel) {
    const QString url = deviceAuthPath(providerId, QStringLiteral("poll/") + segment(deviceAuthId));
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(url)), std::move(cancel));
    // An error status in this list is still an answer to decode, so callers must look at the
    // returned state and not take a normal return as success. A listed status with an unreadable
    // body throws the decoder's error instead of invalidResponse.
    if (!isOneOf(reply.status, {200, 404, 500}))
        throw APIError::invalidResponse();
    co_return model::sharedJSONDecoder().decode<DeviceAuthPollResponse>(reply.body);
}

QCoro::Task<DeviceAuthPollResponse> completeDeviceAuth(APIService& api, QString providerId,
                                                       QString deviceAuthId, QString code) {
    const QString url = deviceAuthPath(providerId, QStringLiteral("complete"));
    const boost::json::object body{{"deviceAuthId", deviceAuthId.toStdString()},
                                   {"code", code.toStdString()}};
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    // 400 is accepted here but not when polling, so a refused code comes back as a state the
    // caller can show.
    if (!isOneOf(reply.status, {200, 400, 404, 500}))
        throw APIError::invalidResponse();
    co_return model::sharedJSONDecoder().decode<DeviceAuthPollResponse>(reply.body);
}

QCoro::Task<model::Asset> claimEinkDevice(APIService& api, QString sceneId, QString deviceId,
                                          std::optional<QString> claimToken,
                                          std::optional<QString> displayName) {
    boost::json::object body{{"sceneId", sceneId.toStdString()}, {"deviceId", deviceId.toStdString()}};
    // The optional keys are added only when given, so an absent value leaves no key at all, while
    // an empty text is sent as "".
    if (claimToken)
        body["claimToken"] = claimToken->toStdString();
    if (displayName)
        body["displayName"] = displayName->toStdString();
    const QString url = QStringLiteral("/api/providers/eink/claim");
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
    if (reply.status != 201)
        failWithServerText(reply, statusText(QStringLiteral("Failed to claim device"), reply.status));
    co_return assetFromServer(model::sharedJSONDecoder().decode<ServerAsset>(reply.body));
}

} // namespace tarvik::api
