#pragma once

// What the endpoint files share: paths built from encoded ids, the JSON request built in place, the
// reply decoders and the refusal of a reply.

#include "api/APIError.h"
#include "api/APIRequest.h"
#include "api/APIService.h"
#include "model/coding/Coding.h"
#include "model/coding/DecodingError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tarvik::api::endpoint {

// The id as one encoded path segment; invalidURL for an id that cannot be one ("", ".", "..").
QString segment(const QString& id);

// "?name=value&..." with every value percent-encoded (also "+", "&", "=" and "#").
QString query(const std::vector<std::pair<const char*, QString>>& items);

// A request on the active server built in place: the standard headers of makeRequest, the method,
// "Content-Type: application/json" (also without a body) and the body when there is one.
APIRequest jsonRequest(const APIService& api, const QByteArray& method, const QString& pathAndQuery,
                       std::optional<QByteArray> body = std::nullopt);

// A request body written with the keys as declared.
template <class T> QByteArray body(const T& record) {
    return model::plainJSONEncoder().encode(record);
}

// Reply decoders: keys exactly as written; snake_case converted with no other setting; the shared
// decoder of server replies.
template <class T> T decodePlain(const QByteArray& bytes) {
    return model::plainJSONDecoder().decode<T>(bytes);
}
const model::JSONDecoder& snakeCaseDecoder();
template <class T> T decodeSnakeCase(const QByteArray& bytes) {
    return snakeCaseDecoder().decode<T>(bytes);
}
template <class T> T decodeShared(const QByteArray& bytes) {
    return model::sharedJSONDecoder().decode<T>(bytes);
}

// The record a reply of a performed change may carry: nothing when the body holds no such record.
template <class T> std::optional<T> decodeIfPresent(const QByteArray& bytes) {
    if (bytes.trimmed().isEmpty())
        return std::nullopt;
    try {
        return decodeShared<T>(bytes);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

[[noreturn]] inline void refuse(const HTTPReply& reply) {
    throw Refusal::of(reply.body, reply.status);
}

// serverError with the reply's "error" text, else `fallback`.
[[noreturn]] void failWithServerText(const HTTPReply& reply, const QString& fallback);

} // namespace tarvik::api::endpoint
