#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <utility>

namespace tarvik::testing {

class EventStream;

// One header line, name and value exactly as they travelled.
struct Header {
    QByteArray name;
    QByteArray value;
};

// Finds the first header named `name` (compared without regard to case).
std::optional<QByteArray> findHeader(const QList<Header>& headers, const QByteArray& name);

// One part of a multipart/form-data body.
struct MultipartPart {
    QByteArray name;                    // from Content-Disposition name="..."
    std::optional<QByteArray> filename; // from Content-Disposition filename="...", absent when not given
    QByteArray contentType;             // the part's Content-Type, empty when the part has none
    QList<Header> headers;              // every header of the part, in order
    QByteArray body;                    // the part's bytes, unchanged
};

// A request as the server received it.
struct Request {
    int sequence = 0;                         // 1 for the first request an instance received, then 2, 3, ...
    QByteArray method;                        // "GET", "POST", ... as sent
    QByteArray target;                        // the request target as sent: raw path plus "?" and raw query
    QByteArray rawPath;                       // the target up to "?", not decoded
    QString path;                             // rawPath percent-decoded (UTF-8)
    QByteArray rawQuery;                      // the target after "?", not decoded; empty when there is none
    bool hasQuery = false;                    // the target held a "?"
    QList<std::pair<QString, QString>> query; // query items in order, decoded as web servers do:
                                              // "+" is a space, then percent-decoding
    QMap<QString, QString> params;            // path parameters of the matching route, decoded
    QString routePattern;       // the pattern of the route that answered, empty when none matched
    QList<Header> headers;      // in the order received
    QByteArray body;            // the body bytes (chunked bodies de-chunked)
    QList<MultipartPart> parts; // filled for multipart/form-data bodies, in order

    std::optional<QByteArray> header(const QByteArray& name) const { return findHeader(headers, name); }
    bool hasHeader(const QByteArray& name) const { return header(name).has_value(); }
    // Every value of a header that occurs more than once, in order.
    QList<QByteArray> headerValues(const QByteArray& name) const;
    // The first query item with this name.
    std::optional<QString> queryValue(const QString& name) const;
    QString param(const QString& name) const { return params.value(name); }
    // The token of an "Authorization: Bearer <token>" header, absent when there is none.
    std::optional<QByteArray> bearerToken() const;
    // The body parsed as JSON; throws std::system_error when the body is not JSON.
    boost::json::value json() const;
    // The multipart part with this name, or nullptr.
    const MultipartPart* part(const QByteArray& name) const;
};

// An answer of a route handler. Any status, any headers (sent in the order given), any bytes.
struct Response {
    int status = 200;
    QList<Header> headers;
    QByteArray body;
    // When set, the answer is a server-sent event stream held open on this stream (status must be 200).
    std::shared_ptr<EventStream> stream;
    // When true the connection is closed without an answer.
    bool drop = false;

    static Response json(int status, const boost::json::value& body);
    static Response json(const boost::json::value& body) { return json(200, body); }
    // Raw bytes with a content type; the bytes need not be UTF-8.
    static Response bytes(int status, QByteArray body, QByteArray contentType);
    static Response text(int status, QByteArray body) {
        return bytes(status, std::move(body), "text/plain; charset=utf-8");
    }
    static Response html(int status, QByteArray body) {
        return bytes(status, std::move(body), "text/html; charset=utf-8");
    }
    // A status with no body at all (Content-Length 0, or nothing for 204 and 304).
    static Response empty(int status);
    // {"error": message} with the given status.
    static Response error(int status, const QString& message);
    static Response eventStream(std::shared_ptr<EventStream> stream);
    static Response dropConnection();
    // `ok` with an ETag header, or 304 with the ETag and no body when the request's If-None-Match
    // names the same tag (a list, weak tags and "*" included).
    static Response conditional(const Request& request, const QByteArray& etag, Response ok);

    Response& withHeader(QByteArray name, QByteArray value) {
        headers.append({std::move(name), std::move(value)});
        return *this;
    }
    std::optional<QByteArray> header(const QByteArray& name) const { return findHeader(headers, name); }
};

// Does the If-None-Match value name `etag`? Weak comparison, as for GET.
bool etagMatches(const QByteArray& ifNoneMatch, const QByteArray& etag);

} // namespace tarvik::testing
