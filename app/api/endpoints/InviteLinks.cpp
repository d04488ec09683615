/*
 * Manages a scene's invite links and the requests to join it. Every call builds a settings request
 * under the scene's path and sends it through APIService. Calls with a result decode an answer
 * record and return the value inside it; the others use sendSettingsRequestBody and ignore what it
 * yields. Ids go through segment, which throws invalidURL for "", "." and "..", so such a call
 * fails before anything is sent.
 */
#include "InviteLinks.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

QString scenePath(const QString& sceneId, const char* tail) {
    // Only the scene id is encoded here. The tail is appended as written, so one that ends in "/"
    // must be followed by an id the caller has put through segment.
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QLatin1String(tail);
}

struct LinksAnswer {
    std::vector<InviteLink> links;

    TK_RECORD(LinksAnswer, TK_FIELD(links, required))
};

struct LinkAnswer {
    InviteLink link;

    TK_RECORD(LinkAnswer, TK_FIELD(link, required))
};

struct WaitingAnswer {
    std::vector<JoinRequest> waiting;

    TK_RECORD(WaitingAnswer, TK_FIELD(waiting, required))
};

struct ApprovalBody {
    bool requiresApproval = false;

    // The key is spelled out because body writes keys as declared and would otherwise send
    // "requiresApproval".
    TK_RECORD(ApprovalBody, TK_FIELD_AS(requiresApproval, "requires_approval", required))
};

} // namespace

QCoro::Task<std::vector<InviteLink>> fetchInviteLinks(APIService& api, QString sceneId) {
    const auto answer = co_await api.sendSettingsRequest<LinksAnswer>(
        api.makeSettingsRequest(QByteArrayLiteral("GET"), scenePath(sceneId, "/invite-links")));
    co_return answer.links;
}

QCoro::Task<InviteLink> createInviteLink(APIService& api, QString sceneId) {
    APIRequest request =
        api.makeSettingsRequest(QByteArrayLiteral("POST"), scenePath(sceneId, "/invite-links"));
    // The new link takes no settings from the caller, so the body is an empty JSON object.
    request.setJSONBody(QByteArrayLiteral("{}"));
    const auto answer = co_await api.sendSettingsRequest<LinkAnswer>(std::move(request));
    co_return answer.link;
}

QCoro::Task<void> updateInviteLink(APIService& api, QString sceneId, QString linkId, bool requiresApproval) {
    APIRequest request = api.makeSettingsRequest(QByteArrayLiteral("PATCH"),
                                                 scenePath(sceneId, "/invite-links/") + segment(linkId));
    request.setJSONBody(body(ApprovalBody{requiresApproval}));
    co_await api.sendSettingsRequestBody(std::move(request));
}

QCoro::Task<void> deleteInviteLink(APIService& api, QString sceneId, QString linkId) {
    co_await api.sendSettingsRequestBody(api.makeSettingsRequest(
        QByteArrayLiteral("DELETE"), scenePath(sceneId, "/invite-links/") + segment(linkId)));
}

QCoro::Task<std::vector<JoinRequest>> fetchJoinRequests(APIService& api, QString sceneId) {
    const auto answer = co_await api.sendSettingsRequest<WaitingAnswer>(
        api.makeSettingsRequest(QByteArrayLiteral("GET"), scenePath(sceneId, "/join-requests")));
    co_return answer.waiting;
}

QCoro::Task<void> answerJoinRequest(APIService& api, QString sceneId, QString requestId, bool approve) {
    // The decision is the last part of the path and the request has no body: declining "r1" in
    // scene "s1" posts to "/api/scenes/s1/join-requests/r1/decline".
    const QString path = scenePath(sceneId, "/join-requests/") + segment(requestId) +
                         (approve ? QStringLiteral("/approve") : QStringLiteral("/decline"));
    co_await api.sendSettingsRequestBody(api.makeSettingsRequest(QByteArrayLiteral("POST"), path));
}

} // namespace tarvik::api
