/*
 * Shared steps for building requests and reading replies: withQuery and jsonBytes prepare what is
 * sent, while performOK, textMapError and statusText deal with what comes back.
 */
#include "ContentRequest.h"

#include "model/coding/CodingJSON.h"

#include "model/coding/Coding.h"

#include <map>

namespace tarvik::api::content {

QString withQuery(const QString& path, const QueryItems& query) {
    std::vector<std::pair<const char*, QString>> present;
    // Only absent values are skipped. With "filter" absent and "limit" set to "20", the path gains
    // "?limit=20"; since the query is appended as it is, `path` must not hold one already.
    for (const auto& [name, value] : query)
        if (value)
            present.emplace_back(name, *value);
    return path + endpoint::query(present);
}

QByteArray jsonBytes(const boost::json::object& object) {
    return model::JSONEncoder::serialize(object);
}

std::optional<QString> textMapError(const QByteArray& body) {
    // One value that is not text fails the whole map, so {"error": "x", "count": 2} gives nothing
    // even though "error" is readable.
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
