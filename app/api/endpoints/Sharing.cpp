/*
 * Gets, publishes and revokes share links, sends views, and fetches billing, usage, hand-off
 * tokens and search results. The share link and hand-off calls go through sendExpectingOK, which
 * turns a failed reply into a text fixed by the call; sendView, fetchBilling and fetchUsage use
 * sendHTTP themselves because they fail differently, and searchWorkspace goes through perform.
 * Each reply is read with the decoder its record needs, so the decoder and the record type have to
 * be changed together.
 */
#include "Sharing.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

// The tail is added as it stands, so it must be Latin-1 text that begins with its own slash: the
// id "s1" with "/share" gives "/api/scenes/s1/share".
QString scenePath(const QString& sceneId, const char* tail) {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QLatin1String(tail);
}

// Sends directly; the reply of a 200, serverError `failure` for anything else (a reply that is not
// HTTP included).
QCoro::Task<HTTPReply> sendExpectingOK(APIService& api, APIRequest request, QString failure) {
    const auto reply = co_await api.sendHTTP(std::move(request));
    // The missing reply is tested first, since the status can only be read from one that exists.
    // The server's own error text is dropped: a 401 and a 500 give the caller the same `failure`.
    if (!reply || reply->status != 200)
        throw APIError::serverError(failure);
    co_return *reply;
}

struct SendViewBody {
    std::vector<QString> to;
    QString sceneId;
    std::optional<QString> note;

    TK_RECORD(SendViewBody, TK_FIELD(to, required), TK_FIELD_AS(sceneId, "scene_id", required),
              TK_FIELD(note, optional))
};

// Built on the first call and then shared; C++ makes the initialisation of a local static happen
// once even when threads race for it. The usage report needs its own decoder because its dates are
// read as ISO 8601 text.
const model::JSONDecoder& usageDecoder() {
    static const model::JSONDecoder decoder(model::DecoderOptions{true, model::DateDecoding::iso8601});
    return decoder;
}

} // namespace

QCoro::Task<ShareLink> fetchSceneShare(APIService& api, QString sceneId) {
    const HTTPReply reply =
        co_await sendExpectingOK(api, api.makeRequest(api.serverURL(scenePath(sceneId, "/share"))),
                                 QStringLiteral("Failed to get share link"));
    co_return decodePlain<ShareLink>(reply.body);
}

QCoro::Task<SharePublishResult> publishScene(APIService& api, QString sceneId, bool dry) {
    QString path = scenePath(sceneId, "/share/publish");
    // The query is appended after scenePath is done, so its question mark stays a separator. A dry
    // run is still a POST and decodes to the same type as a real one.
    if (dry)
        path += QStringLiteral("?dry=1");
    const HTTPReply reply = co_await sendExpectingOK(api, jsonRequest(api, QByteArrayLiteral("POST"), path),
                                                     QStringLiteral("Failed to publish to link"));
    co_return decodePlain<SharePublishResult>(reply.body);
}

QCoro::Task<qint64> unpublishScene(APIService& api, QString sceneId) {
    const HTTPReply reply = co_await sendExpectingOK(
        api, jsonRequest(api, QByteArrayLiteral("POST"), scenePath(sceneId, "/share/unpublish")),
        QStringLiteral("Failed to disable share link"));
    co_return decodePlain<UnpublishResult>(reply.body).moved;
}

QCoro::Task<void> revokeSceneShare(APIService& api, QString sceneId) {
    // The reply is dropped but the await has to stay, as it is what makes this call wait for the
    // server and pass a failure on.
    co_await sendExpectingOK(api,
                             jsonRequest(api, QByteArrayLiteral("POST"), scenePath(sceneId, "/share/revoke")),
                             QStringLiteral("Failed to revoke share link"));
}

QCoro::Task<JobShareLink> fetchJobShareLink(APIService& api, QString jobId) {
    const QString path = QStringLiteral("/api/jobs/") + segment(jobId) + QStringLiteral("/share");
    const HTTPReply reply = co_await sendExpectingOK(api, api.makeRequest(api.serverURL(path)),
                                                     QStringLiteral("Failed to get job share link"));
    co_return decodePlain<JobShareLink>(reply.body);
}

QCoro::Task<SentCell> sendView(APIService& api, QString viewId, std::vector<QString> recipients,
                               std::optional<QString> note, QString sceneId) {
    const QString path = QStringLiteral("/api/views/") + segment(viewId) + QStringLiteral("/send");
    // The note starts out absent and is set only when it holds text, so nullopt and "" make the
    // same request. It is not trimmed: a note of two blanks is sent as it is.
    SendViewBody request{std::move(recipients), std::move(sceneId), std::nullopt};
    if (note && !note->isEmpty())
        request.note = std::move(note);
    const auto reply =
        co_await api.sendHTTP(jsonRequest(api, QByteArrayLiteral("POST"), path, body(request)));
    // Without an HTTP reply there is no body to take an error text from, hence the other error.
    // This test must come before the status is read.
    if (!reply)
        throw APIError::invalidResponse();
    if (reply->status != 200)
        failWithServerText(*reply, QStringLiteral("Couldn't send it."));
    co_return decodeSnakeCase<SentCell>(reply->body);
}

QCoro::Task<BillingSummary> fetchBilling(APIService& api, QString sceneId) {
    // The scene id is a query value here and not a path segment, so query does the encoding in
    // place of segment.
    const QString path = QStringLiteral("/api/billing") + query({{"scene_id", sceneId}});
    const auto reply = co_await api.sendHTTP(api.makeRequest(api.serverURL(path)));
    if (!reply || reply->status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<BillingSummary>(reply->body);
}

QCoro::Task<QString> mintBrowserHandoff(APIService& api) {
    const HTTPReply reply = co_await sendExpectingOK(
        api, jsonRequest(api, QByteArrayLiteral("POST"), QStringLiteral("/auth/handoff")),
        QStringLiteral("Failed to mint browser handoff"));
    co_return decodePlain<BrowserHandoff>(reply.body).token;
}

QCoro::Task<model::UsageStats> fetchUsage(APIService& api, model::UsageScope scope, QString id,
                                          model::UsagePeriod period, UsageBreakdown breakdown) {
    // The enum values are written as the texts in their EnumTraits tables, so
    // UsageBreakdown::daily is sent as "breakdown=daily". A new enumerator needs its row in the
    // table before it can be asked for.
    const QString path = QStringLiteral("/api/usage") + query({{"scope", model::enumQText(scope)},
                                                               {"id", id},
                                                               {"period", model::enumQText(period)},
                                                               {"breakdown", model::enumQText(breakdown)}});
    const auto reply = co_await api.sendHTTP(api.makeRequest(api.serverURL(path)));
    if (!reply || reply->status != 200)
        throw APIError::invalidResponse();
    co_return usageDecoder().decode<model::UsageStats>(reply->body);
}

QCoro::Task<std::vector<model::WorkspaceSearchResult>> searchWorkspace(APIService& api, QString text,
                                                                       std::optional<QString> worldId) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        co_return {};
    // The trimmed text is what gets sent: " lamp " in the world "w1" becomes
    // "/api/search?q=lamp&world=w1". Without a world id the key is left out altogether.
    std::vector<std::pair<const char*, QString>> items{{"q", trimmed}};
    if (worldId)
        items.emplace_back("world", *worldId);
    const QString path = QStringLiteral("/api/search") + query(items);
    APIRequest request = APIService::makeServiceRequest(api.serverURL(path), std::nullopt);
    // The request was made without a token, so the header is set by hand, from the token current
    // at the time of the call. With an absent or empty token the header is left off, as "Bearer "
    // with nothing after it would name no credential.
    if (const auto token = api.environment().currentToken(); token && !token->isEmpty())
        request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
    const HTTPReply reply = co_await api.perform(std::move(request));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<std::vector<model::WorkspaceSearchResult>>(reply.body);
}

// One call serves the three actions on a view's link, so the caller must pair suffix and method
// correctly. The suffix is added unencoded and must be fixed text with its own leading slash, or
// "".
QCoro::Task<CellShareLink> fetchViewShareLink(APIService& api, QString viewId, QString suffix,
                                              QByteArray method, QString failureMessage) {
    const QString path = QStringLiteral("/api/views/") + segment(viewId) + QStringLiteral("/share") + suffix;
    const HTTPReply reply =
        co_await sendExpectingOK(api, jsonRequest(api, method, path), std::move(failureMessage));
    co_return decodeSnakeCase<CellShareLink>(reply.body);
}

} // namespace tarvik::api
