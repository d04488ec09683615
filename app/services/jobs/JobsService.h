#pragma once

#include "api/APIRequest.h"
#include "model/coding/TKDate.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/FileRef.h"
#include "model/workspace/ScheduleConfig.h"
#include "services/jobs/JobRecords.h"
#include "services/jobs/JobsServiceError.h"
#include "services/jobs/SchedulePayload.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {

// The client that starts jobs, keeps scheduled jobs (the server holds them as subscriptions) and
// reads one job with its messages. It builds its own requests: the bearer token the caller passes
// and a 60 s time-out, no client or time-zone header, nothing logged, no renewal after a 401,
// nothing retried. It keeps no state between calls; any number of calls may be in flight.
//
// Every network call fails with JobsServiceError, or passes a transfer failure (api::TransferError)
// or a decoding failure (model::DecodingError) on unchanged.
// What a new job is made of.
struct NewJob {
    QString input;
    std::optional<QString> sceneId;
    std::vector<QString> fileUrls; // used when there are no file references
    std::vector<model::FileRef> fileRefs;
    std::optional<QString> model;
    std::optional<QString> reasoningEffort;
    std::vector<QString> selectedAssetIds;
    std::optional<std::vector<model::AnchorRef>> anchors;
    std::optional<SchedulePayload> schedule; // a subscription instead of a single run
};

class JobsService {
  public:
    using ServiceError = JobsServiceError;

    // Requests go through `transport`'s shared session; its environment gives the server address,
    // read anew for every request.
    explicit JobsService(api::APIService& transport);

    static JobsService* shared();
    static void setShared(JobsService* service);

    // --- job creation ----------------------------------------------------------------------------
    // Without a schedule: POST "/v1/responses" and the new job's id from "X-Tarvik-Job-Id". With one:
    // a subscription (createSubscription) with `input` as the prompt, and its id.
    QCoro::Task<QString> createJob(NewJob job, QString token);
    // The body of POST "/v1/responses" for the job in `sceneId`.
    static boost::json::object responsesBody(const NewJob& job, const QString& sceneId);

    // --- schedules -------------------------------------------------------------------------------
    QCoro::Task<QString> createSubscription(QString sceneId, QString prompt, SchedulePayload schedule,
                                            QString token);
    // PATCH "/api/subscriptions/<id>"; exactly 200 succeeds. The result is the schedule as the
    // server answered it, or the one that was sent when the answer holds no subscription state.
    QCoro::Task<model::ScheduleConfig> updateSchedule(QString subscriptionId, std::optional<QString> prompt,
                                                      std::optional<SchedulePayload> schedule, QString token);
    QCoro::Task<std::vector<model::TKDate>> previewSchedule(std::optional<QString> cron,
                                                            std::optional<qint64> intervalSeconds,
                                                            qint64 count, QString token);
    QCoro::Task<void> triggerSchedule(QString subscriptionId, QString token);
    // An id beginning with "sub_" is a subscription; any other id a job.
    QCoro::Task<void> deleteSchedule(QString id, QString token);

    // The bodies of the create and update calls.
    static boost::json::object subscriptionBody(const QString& sceneId, const QString& prompt,
                                                const SchedulePayload& schedule);
    static boost::json::object updateBody(const std::optional<QString>& prompt,
                                          const std::optional<SchedulePayload>& schedule);

    static QString cronForInterval(qint64 seconds);
    static QString streamForCreate(const SchedulePayload& schedule);
    static std::optional<QString> streamForUpdate(const SchedulePayload& schedule);
    static std::optional<boost::json::object> scheduleObject(const SchedulePayload& schedule);
    // The schedule a subscription answer describes.
    static model::ScheduleConfig scheduleFromSubscription(const SubscriptionRecord& subscription);
    // The schedule an update sent: the payload's cron, interval, enabled and prompt (enabled alone
    // without a payload).
    static model::ScheduleConfig scheduleFromRequest(const std::optional<SchedulePayload>& schedule);

    // --- job look-up -----------------------------------------------------------------------------
    QCoro::Task<JobResponse> fetchJob(QString jobId, QString token);
    // The content of the first message whose role is exactly "user"; nothing without one.
    QCoro::Task<std::optional<QString>> fetchJobPrompt(QString jobId, QString token);
    // Times that do not parse (with fractional seconds) become `now`.
    static model::Conversation toConversation(const JobResponse& response, const QString& fallbackSceneId,
                                              model::TKDate now = model::TKDate::systemNow());

  private:
    enum class Extra { none, notFound, usageLimit };
    struct Route {
        QByteArray method;
        QString path; // already encoded
        api::SuccessStatus success;
        Extra extra;
    };

    // The request of every call; invalidURL when the address does not parse.
    api::APIRequest makeRequest(const Route& route, const QString& token) const;
    // Sends and classifies: 401, the extra statuses, the success rule, else serverError.
    QCoro::Task<api::HTTPReply> run(Route route, api::APIRequest request);
    // "<prefix><id>" with the id as one encoded path segment; invalidURL for ids that cannot be one.
    static QString idPath(const QString& prefix, const QString& id, const QString& suffix = {});

    api::APIService& m_transport;
};

// The label of a position counted from zero, as spreadsheet columns: "A" … "Z", "AA", "AB", …
// `index` must not be negative.
QString letterLabel(qint64 index);

} // namespace tarvik::services
