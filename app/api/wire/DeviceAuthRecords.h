#pragma once

#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::api {

// The start of a device-code connection: the code to show and how often to ask whether it is done.
struct DeviceAuthStartResponse {
    QString deviceAuthId;
    QString userCode;
    QString verificationUrl;
    qint64 interval = 0; // seconds between two polls
    std::optional<bool> pasteMode;

    TK_RECORD(DeviceAuthStartResponse, TK_FIELD(deviceAuthId, required), TK_FIELD(userCode, required),
              TK_FIELD(verificationUrl, required), TK_FIELD(interval, required),
              TK_FIELD(pasteMode, optional))
};

// The state of a device-code connection: "complete", "failed", "expired" or still pending. The
// calls hand it out as sent; they never read `status`.
struct DeviceAuthPollResponse {
    QString status;
    std::optional<QString> error;
    std::optional<QString> email;
    std::optional<QString> assetId;

    TK_RECORD(DeviceAuthPollResponse, TK_FIELD(status, required), TK_FIELD(error, optional),
              TK_FIELD(email, optional), TK_FIELD(assetId, optional))
};

} // namespace tarvik::api
