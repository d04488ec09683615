/*
 * Reads the versions and differences of assets and scenes, restores an asset version and turns a
 * subscription's runs into jobs. The reading calls differ in path and answer type and meet in
 * getOK, which sends, checks the status and decodes. Restoring builds its own request because it
 * posts a body and decodes no answer. Strings and lists arrive by value and so outlast each wait
 * for a reply; `api` is a reference and must outlive the task.
 */
#include "History.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

#include "api/fetch/ServerConversion.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

// Takes a path whose ids and query values are already encoded. T must be named by the caller, as
// no argument reveals it.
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

// Each call is a coroutine from its first line, so an id that cannot be a path segment fails the
// task rather than throwing before the caller holds one. Query items are added one by one: GCC 12
// cannot keep a braced list of them in a coroutine frame.
QCoro::Task<AssetVersionsResult> fetchAssetVersions(APIService& api, QString assetId, qint64 limit) {
    std::vector<std::pair<const char*, QString>> items;
    // A limit of 50 for the id "a1" leads to "/api/assets/a1/versions?limit=50".
    items.emplace_back("limit", QString::number(limit));
    const QString path =
        QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/versions") + query(items);
    co_return co_await getOK<AssetVersionsResult>(api, path);
}

QCoro::Task<AssetVersionsResult> fetchSceneVersions(APIService& api, QString sceneId, qint64 limit) {
    std::vector<std::pair<const char*, QString>> items;
    items.emplace_back("limit", QString::number(limit));
    const QString path =
        QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/versions") + query(items);
    co_return co_await getOK<AssetVersionsResult>(api, path);
}

QCoro::Task<AssetVersionContent> fetchAssetVersion(APIService& api, QString assetId, QString ref) {
    // Both ids pass through segment, so an empty ref fails the task before a request is sent.
    const QString path =
        QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/versions/") + segment(ref);
    co_return co_await getOK<AssetVersionContent>(api, path);
}

QCoro::Task<void> restoreAssetVersion(APIService& api, QString assetId, QString ref,
                                      std::vector<QString> layers) {
    const QString path = QStringLiteral("/api/assets/") + segment(assetId) + QStringLiteral("/restore");
    // The record takes over ref and layers, and the request is complete before the wait begins, so
    // nothing it needs hangs on a temporary.
    const RestoreBody request{std::move(ref), std::move(layers)};
    APIRequest call = jsonRequest(api, QByteArrayLiteral("POST"), path, body(request));
    const HTTPReply reply = co_await api.perform(std::move(call));
    if (reply.status != 200)
        throw APIError::invalidResponse();
}

QCoro::Task<CommitDiff> fetchSceneDiff(APIService& api, QString sceneId, QString to,
                                       std::optional<QString> from) {
    std::vector<std::pair<const char*, QString>> items;
    items.emplace_back("to", std::move(to));
    // With to "c2" and from "c1" the query becomes "?to=c2&from=c1".
    if (from)
        items.emplace_back("from", std::move(*from));
    const QString path =
        QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/diff") + query(items);
    co_return co_await getOK<CommitDiff>(api, path);
}

QCoro::Task<std::vector<model::Job>> fetchSubscriptionRuns(APIService& api, QString subscriptionId,
                                                           QString sceneId) {
    const auto runs = co_await getOK<RunsResponse>(
        api, QStringLiteral("/api/subscriptions/") + segment(subscriptionId) + QStringLiteral("/runs"));
    // Read once, after the reply has come, so that all jobs of one answer are converted against
    // the same moment.
    const model::TKDate now = model::TKDate::systemNow();
    std::vector<model::Job> jobs;
    jobs.reserve(runs.jobs.size());
    // sceneId takes no part in the request and only reaches the conversion, so the caller must
    // pass the scene the jobs belong to.
    for (const auto& run : runs.jobs)
        jobs.push_back(jobFromConversation(run, sceneId, now));
    co_return jobs;
}

} // namespace tarvik::api
