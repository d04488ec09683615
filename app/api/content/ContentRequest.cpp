#include "ContentRequest.h"

#include "api/URLSafety.h"
#include "model/coding/Coding.h"

#include <QStringList>

#include <map>

namespace tarvik::api::content {

QString segment(const QString& id) {
    const auto encoded = idPathSegment(id);
    if (!encoded)
        throw APIError::invalidURL();
    return *encoded;
}

QUrl serverURL(const APIService& api, const QString& path, const QueryItems& query) {
    QUrl url = api.serverURL(path);
    // Each name and value percent-encoded whole: QUrlQuery would keep "+" (a space to servers) and
    // drop the "=" of an empty value.
    QStringList items;
    for (const auto& [name, value] : query) {
        if (value)
            items.append(QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                         QString::fromLatin1(QUrl::toPercentEncoding(*value)));
    }
    if (!items.isEmpty())
        url.setQuery(items.join(u'&'), QUrl::StrictMode);
    if (!isWebURL(url))
        throw APIError::invalidURL();
    return url;
}

APIRequest jsonRequest(const APIService& api, const QByteArray& method, const QUrl& url,
                       const std::optional<QByteArray>& body) {
    APIRequest request = api.makeRequest(url);
    request.method = method;
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    if (body)
        request.body = *body;
    return request;
}

QByteArray jsonBytes(const boost::json::object& object) {
    return model::JSONEncoder::serialize(object);
}

std::optional<QString> textMapError(const QByteArray& body) {
    const auto map = tryDecode<std::map<QString, QString>>(model::sharedJSONDecoder(), body);
    if (!map)
        return std::nullopt;
    const auto it = map->find(QStringLiteral("error"));
    if (it == map->end())
        return std::nullopt;
    return it->second;
}

QCoro::Task<HTTPReply> performOK(APIService& api, APIRequest request, APIService::Cancel cancel) {
    HTTPReply reply = co_await api.perform(std::move(request), std::move(cancel));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return reply;
}

QString statusText(const QString& prefix, int status) {
    return prefix + QStringLiteral(" (status ") + QString::number(status) + u')';
}

} // namespace tarvik::api::content
