#include "History.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

#include "api/fetch/ServerConversion.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

template <class T> QCoro::Task<T> getOK(APIService& api, QString pathAndQuery) {
    const HTTPReply reply = co_await api.perform(api.makeRequest(api.serverURL(pathAndQuery)));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<T>(reply.body);
}

struct RestoreBody {
    QString ref;
    std::vector<QString> layers;

    TK_RECORD(RestoreBody, TK_FIELD(ref, required), TK_FIELD(layers, required))
};

} // namespace

QCoro::Task<AssetVersionsResult> fetchAssetVersions(APIService& api, QString assetId, qint64 limit) {
    return getOK<AssetVersionsResult>(api, QStringLiteral("/api/assets/") + segment(assetId) +
                                               QStringLiteral("/versions") +
                                               query({{"limit", QString::number(limit)}}));
}

QCoro::Task<AssetVersionsResult> fetchSceneVersions(APIService& api, QString sceneId, qint64 limit) {
    return getOK<AssetVersionsResult>(api, QStringLiteral("/api/scenes/") + segment(sceneId) +
                                               QStringLiteral("/versions") +
                                               query({{"limit", QString::number(limit)}}));
}

QCoro::Task<AssetVersionContent> fetchAssetVersion(APIService& api, QString assetId, QString ref) {
    return getOK<AssetVersionContent>(api, QStringLiteral("/api/assets/") + segment(assetId) +
                                               QStringLiteral("/versions/") + segment(ref));
}

QCoro::Task<void> restoreAssetVersion(APIService& api, QString assetId, QString ref,
                                      std::vector<QString> layers) {
    const QString path = QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/restore");
    const RestoreBody request{std::move(ref), std::move(layers)};
    APIRequest call = jsonRequest(api, QByteArrayLiteral("POST"), path, body(request));
    const HTTPReply reply = co_await api.perform(std::move(call));
    if (reply.status != 200)
        throw APIError::invalidResponse();
}

QCoro::Task<CommitDiff> fetchSceneDiff(APIService& api, QString sceneId, QString to,
                                       std::optional<QString> from) {
    std::vector<std::pair<const char*, QString>> items{{"to", std::move(to)}};
    if (from)
        items.emplace_back("from", std::move(*from));
    return getOK<CommitDiff>(api, QStringLiteral("/api/scenes/") + segment(sceneId) +
                                      QStringLiteral("/diff") + query(items));
}

QCoro::Task<std::vector<model::Job>> fetchSubscriptionRuns(APIService& api, QString subscriptionId,
                                                           QString sceneId) {
    const auto runs = co_await getOK<RunsResponse>(
        api, QStringLiteral("/api/subscriptions/") + segment(subscriptionId) + QStringLiteral("/runs"));
    const model::TKDate now = model::TKDate::systemNow();
    std::vector<model::Job> jobs;
    jobs.reserve(runs.jobs.size());
    for (const auto& run : runs.jobs)
        jobs.push_back(jobFromConversation(run, sceneId, now));
    co_return jobs;
}

} // namespace tarvik::api
