/*
 * Reports the results of tool calls to the server, and loads and answers credential requests.
 * Loading and answering use the same address from credentialRequestURL and differ only in method
 * and body; both go through perform, while a tool result goes through sendHTTP, which may come
 * back without a reply. Failures carry the server's text where there is one, with a text naming
 * the status as the fallback.
 */
#include "ToolCalls.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

#include "model/core/Log.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

// An absent audience is written as null: the list keeps its places.
struct CredentialSubmission {
    std::vector<std::map<QString, QString>> values;
    std::vector<std::optional<QString>> audiences;

    TK_RECORD(CredentialSubmission, TK_FIELD(values, required), TK_FIELD(audiences, required))
};

// Shortens an id for the log line: "0123456789ab" becomes "01234567", and an id of eight
// characters or fewer stays whole.
QString idPrefix(const QString& id) {
    return id.left(8);
}

} // namespace

QCoro::Task<void> submitToolCallResult(APIService& api, QString jobId, QString callId,
                                       ToolCallResult result) {
    const QString path = QStringLiteral("/api/jobs/") + segment(jobId) + QStringLiteral("/calls/") +
                         segment(callId) + QStringLiteral("/result");
    const auto reply = co_await api.sendHTTP(jsonRequest(api, QByteArrayLiteral("POST"), path, body(result)));
    if (!reply)
        throw APIError::invalidResponse();
    if (reply->status != 200)
        failWithServerText(*reply, QStringLiteral("HTTP %1").arg(reply->status));
    // Reached only after a 200, so the line stands for a result the server accepted. It holds the
    // shortened ids and nothing of the result's content.
    model::logInfo(QStringLiteral("Call result submitted: job=") + idPrefix(jobId) +
                       QStringLiteral(" call=") + idPrefix(callId),
                   QStringLiteral("APIService"));
}

QUrl credentialRequestURL(const APIService& api, const QString& requestId) {
    return api.serverURL(QStringLiteral("/api/credential-requests/") + segment(requestId));
}

QCoro::Task<CredentialRequestDescription> fetchCredentialRequest(APIService& api, QString requestId) {
    const HTTPReply reply = co_await api.perform(api.makeRequest(credentialRequestURL(api, requestId)));
    if (reply.status != 200)
        failWithServerText(reply,
                           QStringLiteral("Could not load this request (status %1)").arg(reply.status));
    co_return decodePlain<CredentialRequestDescription>(reply.body);
}

QCoro::Task<void> submitCredentialRequest(APIService& api, QString requestId,
                                          std::vector<std::map<QString, QString>> values,
                                          std::vector<std::optional<QString>> audiences) {
    // The URL is already complete, while jsonRequest starts from a path, so the method and the
    // JSON body are set on the request by hand.
    APIRequest request = api.makeRequest(credentialRequestURL(api, requestId));
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(body(CredentialSubmission{std::move(values), std::move(audiences)}));
    const HTTPReply reply = co_await api.perform(std::move(request));
    if (reply.status != 200)
        failWithServerText(reply, QStringLiteral("Could not save (status %1)").arg(reply.status));
}

} // namespace tarvik::api
