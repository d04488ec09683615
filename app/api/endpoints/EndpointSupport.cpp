/*
 * Builds the paths, queries and JSON requests of the endpoint calls; ids and query values are
 * encoded here, so callers pass them raw and must not encode them beforehand.
 */
#include "EndpointSupport.h"

#include "api/URLSafety.h"
#include "model/coding/WireHelpers.h"

#include <QUrl>

namespace tarvik::api::endpoint {

QString segment(const QString& id) {
    auto encoded = idPathSegment(id);
    if (!encoded)
        throw APIError::invalidURL();
    return std::move(*encoded);
}

QString query(const std::vector<std::pair<const char*, QString>>& items) {
    QString out;
    for (const auto& [name, value] : items) {
        // The first item is led by "?" and later ones by "&": limit "20" and to "a b" give
        // "?limit=20&to=a%20b", and no items give an empty string. Names are written unencoded, so
        // they must be plain.
        out += out.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
        out += QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return out;
}

APIRequest jsonRequest(const APIService& api, const QByteArray& method, const QString& pathAndQuery,
                       std::optional<QByteArray> body) {
    APIRequest request = api.makeRequest(api.serverURL(pathAndQuery));
    request.method = method;
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    if (body)
        request.body = std::move(*body);
    return request;
}

const model::JSONDecoder& snakeCaseDecoder() {
    // Created on the first call and then shared, since callers receive a reference to it.
    static const model::JSONDecoder decoder(
        model::DecoderOptions{true, model::DateDecoding::referenceSeconds});
    return decoder;
}

void failWithServerText(const HTTPReply& reply, const QString& fallback) {
    throw APIError::serverError(model::serverErrorMessage(reply.body).value_or(fallback));
}

} // namespace tarvik::api::endpoint
