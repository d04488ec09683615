/*
 * Builds the JSON body of a content report, sends it through the API service and turns a refusal
 * into an exception. Success returns nothing, so a caller learns of failure only by awaiting the
 * task.
 */
#include "ContentReport.h"

#include "api/APIService.h"
#include "model/coding/Coding.h"
#include "model/coding/WireHelpers.h"

#include <boost/json.hpp>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {
boost::json::string text(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(utf8.constData(), std::size_t(utf8.size()));
}
} // namespace

// The report is taken by value so that it lives in the coroutine's own frame; api is only a
// reference and must outlive the task.
QCoro::Task<void> reportContent(api::APIService& api, ContentReport report) {
    const QString note = report.note.trimmed();
    QString problem = u"Content report ("_s + report.reason + u")"_s;
    // With reason "Spam", a note of only blanks gives "Content report (Spam)", and " ad " gives
    // "Content report (Spam): ad".
    if (!note.isEmpty())
        problem += u": "_s + note;
    boost::json::object body;
    body["problem"] = text(problem);
    body["scene_id"] = text(report.sceneId);
    body["scope"] = "platform";
    if (report.jobId)
        body["target"] = boost::json::object{{"job_id", text(*report.jobId)}};

    api::APIRequest request = api.makeRequest(api.serverURL(u"/api/issues"_s));
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(model::JSONEncoder::serialize(body));
    const api::HTTPReply reply = co_await api.perform(std::move(request));
    if (reply.status < 200 || reply.status > 299)
        throw api::APIError::serverError(model::refusalMessage(reply.body, reply.status));
}

} // namespace tarvik::kit
