#pragma once

#include "api/APIService.h"
#include "api/endpoints/EndpointSupport.h"

#include <QByteArray>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <utility>
#include <vector>

// Small pieces that the content calls share: paths made of encoded ids, queries, JSON requests and
// the readings of error bodies.
namespace tarvik::api::content {

using endpoint::failWithServerText;
using endpoint::jsonRequest;
using endpoint::segment;

// `path` with the query items in order ("?name=value&..."), values percent-encoded whole, so "&",
// "=", "+" and spaces reach the server as they were given and an empty value is sent as "name=".
// Items with no value are left out; no items give no "?" at all.
using QueryItems = std::vector<std::pair<const char*, std::optional<QString>>>;
QString withQuery(const QString& path, const QueryItems& query);

// A JSON object written compactly.
QByteArray jsonBytes(const boost::json::object& object);
// The body read with `decoder`; nothing when it does not decode.
template <class Answer>
std::optional<Answer> tryDecode(const model::JSONDecoder& decoder, const QByteArray& body) {
    try {
        return decoder.decode<Answer>(body);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

// The "error" text of a body that is a JSON object whose every value is text; nothing for any other
// body (no JSON, another kind of value anywhere at the top, no "error").
std::optional<QString> textMapError(const QByteArray& body);

// Runs the request; anything but a 200 is invalidResponse and its body is not read.
QCoro::Task<HTTPReply> performOK(APIService& api, APIRequest request,
                                 APIService::Cancel cancel = std::nullopt);
// A GET of the path whose 200 answer is read with the shared decoder.
template <class Answer>
QCoro::Task<Answer> getOK(APIService& api, QString pathAndQuery, APIService::Cancel cancel = std::nullopt) {
    const HTTPReply reply =
        co_await performOK(api, api.makeRequest(api.serverURL(pathAndQuery)), std::move(cancel));
    co_return model::sharedJSONDecoder().decode<Answer>(reply.body);
}

// "<prefix> (status N)".
QString statusText(const QString& prefix, int status);

} // namespace tarvik::api::content
