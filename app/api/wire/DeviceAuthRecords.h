#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(DeviceAuthStartResponse, deviceAuthId, userCode, verificationUrl, interval, pasteMode)

    static DeviceAuthStartResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The state of a device-code connection: "complete", "failed", "expired" or still pending. The
// calls hand it out as sent; they never read `status`.
struct DeviceAuthPollResponse {
    QString status;
    std::optional<QString> error;
    std::optional<QString> email;
    std::optional<QString> assetId;

    TK_RECORD_FIELDS(DeviceAuthPollResponse, status, error, email, assetId)

    static DeviceAuthPollResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api
