#pragma once

#include "api/APIService.h"
#include "api/wire/SharingRecords.h"
#include "model/workspace/UsageStats.h"
#include "model/workspace/WorkspaceSearchResult.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvik::api {

// The breakdown asked of a usage report.
enum class UsageBreakdown { none, daily, provider, model, jobs, all };

} // namespace tarvik::api

namespace tarvik::model {
template <> struct EnumTraits<api::UsageBreakdown> {
    static constexpr std::array<EnumText<api::UsageBreakdown>, 6> table{{
        {api::UsageBreakdown::none, "none"},
        {api::UsageBreakdown::daily, "daily"},
        {api::UsageBreakdown::provider, "provider"},
        {api::UsageBreakdown::model, "model"},
        {api::UsageBreakdown::jobs, "jobs"},
        {api::UsageBreakdown::all, "all"},
    }};
    static constexpr std::optional<api::UsageBreakdown> fallback = std::nullopt;
};
} // namespace tarvik::model

namespace tarvik::api {

// Sharing, billing, usage, hand-off and search on the active server. Unless a call says otherwise it
// is sent directly (no log line, no renewal: a 401 fails like any other status) and a failure is
// serverError with the call's text ("Failed to get share link", ...). Ids go as encoded path
// segments, query values percent-encoded.

// GET "/api/scenes/<id>/share".
QCoro::Task<ShareLink> fetchSceneShare(APIService& api, QString sceneId);
// POST "/api/scenes/<id>/share/publish", "?dry=1" for a dry run (what would move, nothing moved).
QCoro::Task<SharePublishResult> publishScene(APIService& api, QString sceneId, bool dry);
// POST "/api/scenes/<id>/share/unpublish": the number of cells moved back.
QCoro::Task<qint64> unpublishScene(APIService& api, QString sceneId);
// POST "/api/scenes/<id>/share/revoke": 200 only; the body is not read.
QCoro::Task<void> revokeSceneShare(APIService& api, QString sceneId);
// GET "/api/jobs/<id>/share".
QCoro::Task<JobShareLink> fetchJobShareLink(APIService& api, QString jobId);
// POST "/api/views/<id>/send" with {"to", "scene_id", "note" when not empty}; a refusal is the
// reply's "error" text or "Couldn't send it.".
QCoro::Task<SentCell> sendView(APIService& api, QString viewId, std::vector<QString> recipients,
                               std::optional<QString> note, QString sceneId);
// GET "/api/billing?scene_id=<id>": any status but 200 is invalidResponse.
QCoro::Task<BillingSummary> fetchBilling(APIService& api, QString sceneId);
// POST "/auth/handoff": the token that opens the web application signed in.
QCoro::Task<QString> mintBrowserHandoff(APIService& api);
// GET "/api/usage?scope=&id=&period=&breakdown=": any status but 200 is invalidResponse. Dates in the
// report are whole-second ISO 8601 text.
QCoro::Task<model::UsageStats> fetchUsage(APIService& api, model::UsageScope scope, QString id,
                                          model::UsagePeriod period, UsageBreakdown breakdown);
// GET "/api/search?q=<trimmed>[&world=<id>]" through the standard road with only the bearer header.
// A query of nothing but blanks gives no results without a request.
QCoro::Task<std::vector<model::WorkspaceSearchResult>> searchWorkspace(APIService& api, QString query,
                                                                       std::optional<QString> worldId);

// The share link of a cell's view: GET "/api/views/<id>/share" + `suffix` ("" to share, "/revoke" for
// a new link, "/unshare" to stop), sent directly. Any status but 200 is serverError with
// `failureMessage`; a 200 whose body is no link fails with its DecodingError.
QCoro::Task<CellShareLink> fetchViewShareLink(APIService& api, QString viewId, QString suffix,
                                              QByteArray method, QString failureMessage);

} // namespace tarvik::api
