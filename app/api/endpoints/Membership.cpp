/*
 * Reads and changes the members of a scene, files content reports and reads the account's
 * permissions, with one awaited request per call. A call builds its path, checks the reply's
 * status before it touches the body, and decodes and converts only where it has a result to hand
 * back. Ids and texts are taken by value so that they live in the coroutine frame across the
 * suspension, while the APIService is held by reference and must outlive the task. No state is
 * kept between calls.
 */
#include "Membership.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

#include "api/fetch/ServerConversion.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

QString membersPath(const QString& sceneId) {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/members");
}

QString memberPath(const QString& sceneId, const QString& memberId) {
    return membersPath(sceneId) + QLatin1Char('/') + segment(memberId);
}

std::vector<model::SceneMember> converted(const std::vector<ServerSceneMember>& members) {
    // The clock is read once for the whole list, so all members of one reply are converted against
    // the same moment.
    const model::TKDate now = model::TKDate::systemNow();
    std::vector<model::SceneMember> out;
    out.reserve(members.size());
    for (const auto& m : members)
        out.push_back(memberFromServer(m, now));
    return out;
}

struct RoleBody {
    QString role;

    TK_RECORD(RoleBody, TK_FIELD(role, required))
};

struct ReportTarget {
    QString jobId;

    TK_RECORD(ReportTarget, TK_FIELD_AS(jobId, "job_id", required))
};

struct ReportBody {
    QString problem;
    QString sceneId;
    QString scope = QStringLiteral("platform");
    // Filled only when the report names a job; a report about the scene as a whole leaves it
    // empty.
    std::optional<ReportTarget> target;

    TK_RECORD(ReportBody, TK_FIELD(problem, required), TK_FIELD_AS(sceneId, "scene_id", required),
              TK_FIELD(scope, required), TK_FIELD(target, optional))
};

} // namespace

QCoro::Task<std::vector<model::SceneMember>> fetchMembers(APIService& api, QString sceneId) {
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("GET"), membersPath(sceneId)));
    // The test is for 200 exactly, so another success status such as 204 is refused too and never
    // reaches the decoder.
    if (reply.status != 200)
        refuse(reply);
    co_return converted(decodeShared<std::vector<ServerSceneMember>>(reply.body));
}

QCoro::Task<std::vector<model::SceneMember>> fetchAudienceMembers(APIService& api, QString sceneId) {
    // The query is fixed text and needs no encoding; membersPath has already encoded the id, the
    // only variable part.
    const QString path = membersPath(sceneId) + QStringLiteral("?audience=1&inherited=1");
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("GET"), path));
    if (reply.status != 200)
        refuse(reply);
    std::vector<ServerSceneMember> people;
    // The object with "people" is tried first, and a DecodingError leads to a second reading of
    // the same bytes as a bare list. If that fails as well, its error goes to the caller. The list
    // is assigned only after a full decode, so a failed first try leaves nothing behind in it.
    try {
        people = decodeShared<AudienceResponse>(reply.body).people;
    } catch (const model::DecodingError&) {
        people = decodeShared<std::vector<ServerSceneMember>>(reply.body);
    }
    co_return converted(people);
}

QCoro::Task<std::vector<model::SceneMember>> fetchInheritedMembers(APIService& api, QString sceneId) {
    const QString path = membersPath(sceneId) + QStringLiteral("?inherited=1");
    // This goes through send, not perform as in fetchMembers, and a failure drops the reply's
    // error text. A caller that wants the server's reason can't get it from here.
    const HTTPReply reply = co_await api.send(jsonRequest(api, QByteArrayLiteral("GET"), path));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return converted(decodeShared<std::vector<ServerSceneMember>>(reply.body));
}

QCoro::Task<model::SceneMember> addMember(APIService& api, QString sceneId, model::SceneMember member) {
    const QByteArray request = body(CreateSceneMemberRequest::from(member));
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), membersPath(sceneId), request));
    if (reply.status != 201)
        refuse(reply);
    // The result is built from the reply and not from the member passed in, so whatever the server
    // filled in or changed reaches the caller.
    co_return memberFromServer(decodeShared<ServerSceneMember>(reply.body));
}

QCoro::Task<void> removeMember(APIService& api, QString sceneId, QString memberId) {
    const HTTPReply reply =
        co_await api.perform(jsonRequest(api, QByteArrayLiteral("DELETE"), memberPath(sceneId, memberId)));
    // Any success status will do and the body is not read, so 200 with a body and 204 without one
    // are the same here.
    if (!isSuccess(SuccessStatus::anySuccess, reply.status))
        refuse(reply);
}

QCoro::Task<void> blockMember(APIService& api, QString sceneId, QString memberId) {
    const QString path = memberPath(sceneId, memberId) + QStringLiteral("/block");
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), path));
    if (!isSuccess(SuccessStatus::anySuccess, reply.status))
        refuse(reply);
}

QCoro::Task<void> resendInvite(APIService& api, QString sceneId, QString memberId) {
    const QString path = memberPath(sceneId, memberId) + QStringLiteral("/resend");
    const HTTPReply reply = co_await api.perform(jsonRequest(api, QByteArrayLiteral("POST"), path));
    // Stricter than removeMember and blockMember: a 202 or 204 counts as a refusal.
    if (reply.status != 200)
        refuse(reply);
}

QCoro::Task<std::optional<model::SceneMember>> updateMemberRole(APIService& api, QString sceneId,
                                                                QString memberId, model::MemberRole role) {
    const QByteArray request = body(RoleBody{model::memberRole::rawValue(role)});
    const HTTPReply reply = co_await api.perform(
        jsonRequest(api, QByteArrayLiteral("PUT"), memberPath(sceneId, memberId), request));
    if (reply.status != 200)
        refuse(reply);
    // The role is already changed at this point, so a body without a member is no failure. The
    // caller gets nullopt and has to take it as "done, no record returned".
    const auto stored = decodeIfPresent<ServerSceneMember>(reply.body);
    co_return stored ? std::optional<model::SceneMember>(memberFromServer(*stored)) : std::nullopt;
}

QCoro::Task<void> reportContent(APIService& api, QString sceneId, std::optional<QString> jobId,
                                QString reason, QString note) {
    // With the reason "spam" and the note " bad link " the text becomes "Content report (spam):
    // bad link". A note of nothing but blanks adds neither the colon nor the text: "Content report
    // (spam)".
    QString problem = QStringLiteral("Content report (") + reason + QLatin1Char(')');
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty())
        problem += QStringLiteral(": ") + trimmed;
    ReportBody report;
    report.problem = std::move(problem);
    // The scene id travels in the body, as the path is the same for all reports, and it can be
    // moved because nothing below reads it again.
    report.sceneId = std::move(sceneId);
    if (jobId)
        report.target = ReportTarget{*jobId};
    const HTTPReply reply = co_await api.perform(
        jsonRequest(api, QByteArrayLiteral("POST"), QStringLiteral("/api/issues"), body(report)));
    if (!isSuccess(SuccessStatus::anySuccess, reply.status))
        refuse(reply);
}

QCoro::Task<PermissionsResponse> fetchPermissions(APIService& api) {
    const HTTPReply reply =
        co_await api.perform(api.makeRequest(api.serverURL(QStringLiteral("/auth/permissions"))));
    // The reply's error text is not used here: a 401 and a 500 both end as invalidResponse.
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return decodeShared<PermissionsResponse>(reply.body);
}

} // namespace tarvik::api
