#pragma once

#include "api/APIService.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <optional>
#include <utility>

// Small pieces that the content calls share: paths made of encoded ids, queries, JSON requests and
// the readings of error bodies.
namespace tarvik::api::content {

// The id as one encoded path segment; invalidURL for an id that cannot be one ("", ".", "..").
QString segment(const QString& id);

// The active server address + `path`, with the query items in order. Names and values are
// percent-encoded whole, so "&", "=", "+" and spaces reach the server as they were given; an empty
// value is sent as "name=". Items with no value are left out; no items give no "?" at all. Throws
// invalidURL.
using QueryItems = QList<std::pair<QString, std::optional<QString>>>;
QUrl serverURL(const APIService& api, const QString& path, const QueryItems& query = {});

// The standard request with `method` and "Content-Type: application/json", also when there is no
// body (deletes and bodiless reads send it too).
APIRequest jsonRequest(const APIService& api, const QByteArray& method, const QUrl& url,
                       const std::optional<QByteArray>& body = std::nullopt);
// A JSON object written compactly.
QByteArray jsonBytes(const boost::json::object& object);
// A record written by a fresh plain encoder (keys as the record spells them).
template <class Record> QByteArray recordBytes(const Record& record) {
    return model::plainJSONEncoder().encode(record);
}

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
// A GET of `url` whose 200 answer is read with the shared decoder.
template <class Answer>
QCoro::Task<Answer> getOK(APIService& api, QUrl url, APIService::Cancel cancel = std::nullopt) {
    const HTTPReply reply = co_await performOK(api, api.makeRequest(url), std::move(cancel));
    co_return model::sharedJSONDecoder().decode<Answer>(reply.body);
}

// "<prefix> (status N)".
QString statusText(const QString& prefix, int status);

} // namespace tarvik::api::content
