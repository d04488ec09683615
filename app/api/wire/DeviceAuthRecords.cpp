/*
 * Reads and writes the start and the poll reply of a device-code connection with the same keys in
 * both directions, so a renamed key has to change in both methods.
 */
#include "DeviceAuthRecords.h"

namespace tarvik::api {

DeviceAuthStartResponse DeviceAuthStartResponse::decode(const model::KeyedReader& r) {
    // Filled by position: the first three are all texts, so their order must follow the struct.
    return {r.decode<QString>("deviceAuthId"), r.decode<QString>("userCode"),
            r.decode<QString>("verificationUrl"), r.decode<qint64>("interval"),
            r.optional<bool>("pasteMode")};
}

void DeviceAuthStartResponse::encode(model::KeyedWriter& w) const {
    w.encode("deviceAuthId", deviceAuthId);
    w.encode("userCode", userCode);
    w.encode("verificationUrl", verificationUrl);
    w.encode("interval", interval);
    w.encode("pasteMode", pasteMode);
}

DeviceAuthPollResponse DeviceAuthPollResponse::decode(const model::KeyedReader& r) {
    // The status stays plain text, so an unknown one still decodes.
    return {r.decode<QString>("status"), r.optional<QString>("error"), r.optional<QString>("email"),
            r.optional<QString>("assetId")};
}

void DeviceAuthPollResponse::encode(model::KeyedWriter& w) const {
    w.encode("status", status);
    w.encode("error", error);
    w.encode("email", email);
    w.encode("assetId", assetId);
}

} // namespace tarvik::api
