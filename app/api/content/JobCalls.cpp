/*
 * Lists a scene's assets and jobs and changes jobs and the user's profile. Both lists follow the
 * same path: build the query, read the page with getOK, then convert each server record into its
 * model type. The changes to a single job go through patchJob with a body of one key, so each call
 * touches one property and leaves the others out of the request. Every request here requires a
 * 200; other statuses become invalidResponse without the server's text.
 */
#include "JobCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/JobListRecords.h"

#include <QStringList>

namespace tarvik::api {

using namespace content;

namespace {

// A one-key body.
boost::json::object flag(std::string_view key, boost::json::value value) {
    boost::json::object body;
    body[key] = std::move(value);
    return body;
}

// `jobId` is a reference, which holds up because the path is built before the first suspension and
// the callers await this task while their own copy is alive.
QCoro::Task<void> patchJob(APIService& api, const QString& jobId, boost::json::object body) {
    const QString url = QStringLiteral("/api/jobs/") + segment(jobId);
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("PATCH"), url, jsonBytes(body)));
}

} // namespace

QCoro::Task<SceneAssets> fetchSceneAssets(APIService& api, QString sceneId, bool enrich, bool refresh,
                                          std::optional<std::vector<QString>> assetIds,
                                          APIService::Cancel cancel) {
    std::optional<QString> ids;
    // An empty list counts as no list: the parameter is left out and the request is not narrowed,
    // so a caller wanting no assets must not call at all. Otherwise the ids travel as one value,
    // "a" and "b" as "a,b", so an id must not contain a comma.
    if (assetIds && !assetIds->empty())
        ids = QStringList(assetIds->begin(), assetIds->end()).join(u',');
    // A flag that is off is left out of the query; "false" is never sent.
    const QString url =
        withQuery(QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/assets"),
                  {{"enrich", enrich ? std::optional(QStringLiteral("true")) : std::nullopt},
                   {"refresh", refresh ? std::optional(QStringLiteral("true")) : std::nullopt},
                   {"assetIds", ids}});
    const auto page = co_await getOK<ServerAssetsResponse>(api, url, std::move(cancel));
    SceneAssets out;
    out.assets.reserve(page.assets.size());
    // The clock is read once, so all assets of one page are converted against the same moment.
    const model::TKDate now = model::TKDate::systemNow();
    for (const ServerAsset& asset : page.assets)
        out.assets.push_back(assetFromServer(asset, now));
    out.assetGroupOrder = page.assetGroupOrder.value_or(std::vector<QString>{});
    co_return out;
}

QCoro::Task<void> updateProfile(APIService& api, std::optional<QString> language) {
    boost::json::object body;
    // Having no language is sent as an explicit null; the key is present either way, so calling
    // this without a value is still a change request and not a no-op.
    if (language)
        body["language"] = language->toStdString();
    else
        body["language"] = nullptr;
    const QString url = QStringLiteral("/auth/me");
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("PATCH"), url, jsonBytes(body)));
}

QCoro::Task<JobPage> fetchJobs(APIService& api, QString sceneId, std::optional<QString> filter, qint64 limit,
                               qint64 offset, APIService::Cancel cancel) {
    // The id goes into the query here and not through segment, and withQuery keeps empty values,
    // so without this check the request would go out with "scene_id=".
    if (sceneId.isEmpty())
        throw APIError::invalidURL();
    // The limit and offset are passed on unchecked. With limit 50 and offset 100 the query reads
    // "?scene_id=<id>&limit=50&offset=100", and "filter" follows only when given.
    const QString url = withQuery(QStringLiteral("/api/jobs"), {{"scene_id", sceneId},
                                                                {"limit", QString::number(limit)},
                                                                {"offset", QString::number(offset)},
                                                                {"filter", filter}});
    const auto page = co_await getOK<FetchJobsResponse>(api, url, std::move(cancel));
    JobPage out;
    out.hasMore = page.hasMore;
    out.jobs.reserve(page.jobs.size());
    const model::TKDate now = model::TKDate::systemNow();
    // The scene id is handed to each conversion from the argument, so every job is built for the
    // scene that was asked for.
    for (const ServerConversation& conversation : page.jobs)
        out.jobs.push_back(jobFromConversation(conversation, sceneId, now));
    co_return out;
}

QCoro::Task<void> setJobAutoApprove(APIService& api, QString jobId, bool autoApprove) {
    co_await patchJob(api, jobId, flag("auto_approve", autoApprove));
}

QCoro::Task<void> setJobDone(APIService& api, QString jobId, bool done) {
    co_await patchJob(api, jobId, flag("is_done", done));
}

QCoro::Task<void> setJobArchived(APIService& api, QString jobId, bool archived) {
    co_await patchJob(api, jobId, flag("is_archived", archived));
}

QCoro::Task<void> bulkUpdateJobs(APIService& api, std::vector<QString> jobIds, std::optional<bool> done,
                                 std::optional<bool> archived) {
    boost::json::array ids;
    ids.reserve(jobIds.size());
    for (const QString& id : jobIds)
        ids.emplace_back(id.toStdString());
    boost::json::object updates;
    // Each property is added only when given, so marking jobs done does not send their archived
    // state. With neither given, the request still goes out with an empty "updates" object.
    if (done)
        updates["is_done"] = *done;
    if (archived)
        updates["is_archived"] = *archived;
    const boost::json::object body{{"job_ids", std::move(ids)}, {"updates", std::move(updates)}};
    const QString url = QStringLiteral("/api/jobs/bulk");
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("POST"), url, jsonBytes(body)));
}

QCoro::Task<void> updateJob(APIService& api, QString jobId, QString targetSceneId) {
    // Moving a job to another scene is a change of one property like the others, and the target id
    // is sent in the body, where it needs no path encoding.
    co_await patchJob(api, jobId, flag("scene_id", boost::json::string(targetSceneId.toStdString())));
}

QCoro::Task<void> deleteJob(APIService& api, QString jobId) {
    const QString url = QStringLiteral("/api/jobs/") + segment(jobId);
    co_await performOK(api, jsonRequest(api, QByteArrayLiteral("DELETE"), url));
}

} // namespace tarvik::api
