/*
 * Lets handlers and tests read a received request and build the answer to it. Header names are
 * compared without regard to case, while query, part and bearer lookups are exact. The builders
 * layer on each other: error() wraps its message for json(), which serializes into bytes(), and
 * conditional() either starts from empty(304) or tags the answer it was handed. Event streams and
 * dropped connections are marked by a field on an otherwise default Response.
 */
#include "HttpMessage.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace tarvik::testing {

std::optional<QByteArray> findHeader(const QList<Header>& headers, const QByteArray& name) {
    for (const Header& h : headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            return h.value;
        }
    }
    return std::nullopt;
}

QList<QByteArray> Request::headerValues(const QByteArray& name) const {
    QList<QByteArray> values;
    for (const Header& h : headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            values.append(h.value);
        }
    }
    return values;
}

std::optional<QString> Request::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> Request::bearerToken() const {
    const auto value = header("Authorization");
    if (!value) {
        return std::nullopt;
    }
    // The scheme is matched with this exact case and one space; anything else counts as no token.
    const QByteArray prefix = "Bearer ";
    if (!value->startsWith(prefix)) {
        return std::nullopt;
    }
    return value->mid(prefix.size());
}

boost::json::value Request::json() const {
    // The explicit size keeps zero bytes inside the body from ending the text early.
    return boost::json::parse(std::string_view(body.constData(), static_cast<size_t>(body.size())));
}

// The result points into parts, so it is valid only while this request lives and its parts are
// unchanged.
const MultipartPart* Request::part(const QByteArray& name) const {
    for (const MultipartPart& p : parts) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

Response Response::json(int status, const boost::json::value& body) {
    const std::string text = boost::json::serialize(body);
    return bytes(status, QByteArray(text.data(), static_cast<qsizetype>(text.size())), "application/json");
}

Response Response::bytes(int status, QByteArray body, QByteArray contentType) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append({"Content-Type", std::move(contentType)});
    return r;
}

Response Response::empty(int status) {
    Response r;
    r.status = status;
    return r;
}

Response Response::error(int status, const QString& message) {
    boost::json::object o;
    const QByteArray utf8 = message.toUtf8();
    o["error"] = std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()));
    return json(status, o);
}

Response Response::eventStream(std::shared_ptr<EventStream> stream) {
    Response r;
    r.stream = std::move(stream);
    return r;
}

Response Response::dropConnection() {
    Response r;
    r.drop = true;
    return r;
}

// Drops the weak marker but keeps the quotes, so W/"h1" and "h1" both become "h1".
static QByteArray opaqueTag(QByteArray tag) {
    tag = tag.trimmed();
    if (tag.startsWith("W/")) {
        tag = tag.mid(2);
    }
    return tag;
}

bool etagMatches(const QByteArray& ifNoneMatch, const QByteArray& etag) {
    const QByteArray wanted = opaqueTag(etag);
    for (const QByteArray& item : ifNoneMatch.split(',')) {
        const QByteArray tag = item.trimmed();
        if (tag == "*") {
            return true;
        }
        // Empty items, as in a value with a doubled comma, are skipped so that they cannot equal
        // an empty etag.
        if (!tag.isEmpty() && opaqueTag(tag) == wanted) {
            return true;
        }
    }
    return false;
}

Response Response::conditional(const Request& request, const QByteArray& etag, Response ok) {
    const auto ifNoneMatch = request.header("If-None-Match");
    // On a match the prepared answer is discarded, along with its other headers.
    if (ifNoneMatch && etagMatches(*ifNoneMatch, etag)) {
        Response r = empty(304);
        r.withHeader("ETag", etag);
        return r;
    }
    ok.withHeader("ETag", etag);
    return ok;
}

} // namespace tarvik::testing
