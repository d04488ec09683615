/*
 * Starts jobs, manages their schedules on the server and turns a job answer into a conversation. A
 * network call describes itself as a Route, builds its request from that with makeRequest and
 * passes both to run, the one place where HTTP statuses become errors. The JSON bodies and the
 * conversions back come from static functions that use no service state, so they can be called
 * without a network. A job with a schedule leaves the normal path early and becomes a
 * subscription.
 */
#include "JobsService.h"

#include "model/coding/CodingJSON.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/workspace/ISODateFormatter.h"
#include "model/workspace/Job.h"

#include <QUrl>

namespace tarvik::services {

namespace {

// Not owned: setShared only stores the pointer, so whoever sets it must keep the service alive or
// set null first. Null until then.
JobsService* g_shared = nullptr;

QByteArray jsonBytes(const boost::json::value& body) {
    return model::JSONEncoder::serialize(body);
}

} // namespace

// Only a reference is kept, so the transport must outlive the service and its running calls.
JobsService::JobsService(api::APIService& transport)
    : m_transport(transport) {}

JobsService* JobsService::shared() {
    return g_shared;
}
void JobsService::setShared(JobsService* service) {
    g_shared = service;
}

// Only the id is encoded; prefix and suffix are joined as they stand. The id "sub_7" with the
// suffix "/trigger" gives "/api/subscriptions/sub_7/trigger".
QString JobsService::idPath(const QString& prefix, const QString& id, const QString& suffix) {
    // Ids become one path segment: a "/", "?" or ".." inside an id must not reach another endpoint.
    const auto segment = api::idPathSegment(id);
    if (!segment)
        throw ServiceError::invalidURL();
    return prefix + *segment + suffix;
}

// The path is appended directly to the server address, so it has to start with "/". A caller that
// sends a body adds it to the returned request.
api::APIRequest JobsService::makeRequest(const Route& route, const QString& token) const {
    const auto url = api::webURL(m_transport.environment().currentServerURL() + route.path);
    if (!url)
        throw ServiceError::invalidURL();
    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = route.method;
    return request;
}

// Route and request are taken by value because the coroutine can be suspended while sending; its
// frame then holds its own copies, whatever happens to the caller's.
QCoro::Task<api::HTTPReply> JobsService::run(Route route, api::APIRequest request) {
    std::optional<api::HTTPReply> answer = co_await m_transport.sendHTTP(std::move(request));
    if (!answer)
        throw ServiceError::invalidResponse();
    api::HTTPReply reply = std::move(*answer);

    // The order of the checks matters. 401 means unauthorized on every route, while 404 and 402
    // get their own errors only where the route asks for them; on other routes they fall through
    // to serverError with the body's text.
    const int status = reply.status;
    if (status == 401)
        throw ServiceError::unauthorized();
    if (route.extra == Extra::notFound && status == 404)
        throw ServiceError::notFound();
    if (route.extra == Extra::usageLimit && status == 402) {
        // Whatever the body holds, the answer is the usage limit; an unreadable body gives the defaults.
        std::optional<UsageLimitResponse> limit;
        try {
            limit = model::sharedJSONDecoder().decode<UsageLimitResponse>(reply.body);
        } catch (const model::DecodingError&) {
        }
        if (!limit)
            throw ServiceError::usageLimitReached(QStringLiteral("free"), 0, QString());
        // Each absent field falls back on its own: a decoded limit with the plan "pro" and nothing
        // else reports "pro", 0 cents and an empty reset time.
        throw ServiceError::usageLimitReached(limit->plan.value_or(QStringLiteral("free")),
                                              limit->remainingCents.value_or(0),
                                              limit->resetsAt.value_or(QString()));
    }
    if (api::isSuccess(route.success, status))
        co_return reply;
    throw ServiceError::serverError(status, ServiceError::bodyText(reply.body));
}

// --- job creation --------------------------------------------------------------------------------

boost::json::object JobsService::responsesBody(const NewJob& job, const QString& sceneId) {
    // The binding names every field of NewJob by position, so adding a field stops this from
    // compiling until it is handled here, and reordering fields needs the same change here. The
    // scene comes from the parameter, and createJob deals with the schedule.
    const auto& [input, ignoredScene, fileUrls, fileRefs, model, reasoningEffort, selectedAssetIds, anchors,
                 ignoredSchedule] = job;
    // From here `model` is also a local name, but a name before "::" is looked up only among
    // namespaces and types, so this still finds the namespace.
    const auto& encoder = model::plainJSONEncoder();
    boost::json::object body;
    body["scene_id"] = encoder.encodeValue(sceneId);
    body["input"] = encoder.encodeValue(input);
    body["stream"] = false;
    if (model)
        body["model"] = encoder.encodeValue(*model);
    if (reasoningEffort && !reasoningEffort->isEmpty())
        body["reasoning"] = boost::json::object{{"effort", encoder.encodeValue(*reasoningEffort)}};
    if (!selectedAssetIds.empty())
        body["selected_asset_ids"] = encoder.encodeValue(selectedAssetIds);
    // References win over plain URLs: with both given, only the references are sent. With neither,
    // "files" is left out altogether.
    if (!fileRefs.empty()) {
        boost::json::array files;
        for (const auto& ref : fileRefs)
            files.push_back(ref.asDictionary());
        body["files"] = std::move(files);
    } else if (!fileUrls.empty()) {
        boost::json::array files;
        for (const auto& url : fileUrls)
            files.push_back(boost::json::object{{"url", encoder.encodeValue(url)}});
        body["files"] = std::move(files);
    }
    if (anchors && !anchors->empty())
        body["anchors"] = encoder.encodeValue(*anchors);
    return body;
}

// Returns the id of either a job or a subscription, depending on whether a schedule is given;
// deleteSchedule later tells the two apart by the "sub_" prefix. A job without a scene fails
// before anything is sent.
QCoro::Task<QString> JobsService::createJob(NewJob job, QString token) {
    if (!job.sceneId)
        throw ServiceError::invalidURL();
    if (job.schedule) {
        // Only the scene, the input and the schedule go on to the subscription; the other fields
        // of the job are not passed.
        const QString id = co_await createSubscription(*job.sceneId, job.input, *job.schedule, token);
        co_return id;
    }

    const Route route{QByteArrayLiteral("POST"), QStringLiteral("/v1/responses"),
                      api::SuccessStatus::anySuccess, Extra::usageLimit};
    api::APIRequest request = makeRequest(route, token);
    request.setJSONBody(jsonBytes(responsesBody(job, *job.sceneId)));
    const api::HTTPReply reply = co_await run(route, std::move(request));
    // The id is read from the header alone and the body is not looked at, so a success status
    // without the header still fails.
    const auto jobId = reply.header(QByteArrayLiteral("X-Tarvik-Job-Id"));
    if (!jobId || jobId->isEmpty())
        throw ServiceError::invalidResponse();
    co_return QString::fromUtf8(*jobId);
}

// --- schedules -----------------------------------------------------------------------------------

QString JobsService::cronForInterval(qint64 seconds) {
    if (seconds < 3600)
        return QStringLiteral("*/%1 * * * *").arg(seconds < 60 ? 1 : seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("0 */%1 * * *").arg(seconds / 3600);
    if (seconds < 2 * 86400)
        return QStringLiteral("0 9 * * *");
    return QStringLiteral("0 9 */%1 * *").arg(seconds / 86400);
}

QString JobsService::streamForCreate(const SchedulePayload& schedule) {
    if (schedule.cron && !schedule.cron->isEmpty())
        return QStringLiteral("timer:") + *schedule.cron;
    return QStringLiteral("timer:") + cronForInterval(schedule.intervalSeconds.value_or(3600));
}

// Unlike streamForCreate this has no default. Nothing is returned when the payload names neither a
// cron nor an interval, so that updateBody leaves the stream out instead of sending an hourly one.
std::optional<QString> JobsService::streamForUpdate(const SchedulePayload& schedule) {
    if (schedule.cron) {
        const QString trimmed = schedule.cron->trimmed();
        if (!trimmed.isEmpty())
            return QStringLiteral("timer:") + trimmed;
    }
    if (!schedule.intervalSeconds)
        return std::nullopt;
    return QStringLiteral("timer:") + cronForInterval(*schedule.intervalSeconds);
}

// Collects just the settings that are present; when there are none the result is nothing, so
// callers omit the "schedule" key rather than send an empty object. Cron and interval may both
// appear, although the stream is built from the cron first.
std::optional<boost::json::object> JobsService::scheduleObject(const SchedulePayload& schedule) {
    const auto& encoder = model::plainJSONEncoder();
    boost::json::object object;
    if (schedule.cron) {
        const QString trimmed = schedule.cron->trimmed();
        if (!trimmed.isEmpty())
            object["cron"] = encoder.encodeValue(trimmed);
    }
    if (schedule.intervalSeconds)
        object["interval_seconds"] = static_cast<std::int64_t>(*schedule.intervalSeconds);
    if (schedule.anchors && !schedule.anchors->empty())
        object["anchors"] = encoder.encodeValue(*schedule.anchors);
    if (schedule.runAs && !schedule.runAs->isEmpty())
        object["run_as"] = encoder.encodeValue(*schedule.runAs);
    if (object.empty())
        return std::nullopt;
    return object;
}

boost::json::object JobsService::subscriptionBody(const QString& sceneId, const QString& prompt,
                                                  const SchedulePayload& schedule) {
    const auto& encoder = model::plainJSONEncoder();
    boost::json::object run;
    // The payload's own prompt takes precedence over the one passed in, which is the job's input
    // when createJob calls.
    run["prompt"] = encoder.encodeValue(schedule.prompt.value_or(prompt));
    if (auto object = scheduleObject(schedule))
        run["schedule"] = std::move(*object);
    boost::json::object body;
    body["scene_id"] = encoder.encodeValue(sceneId);
    body["stream"] = encoder.encodeValue(streamForCreate(schedule));
    body["graders"] = boost::json::array();
    body["run"] = std::move(run);
    body["enabled"] = schedule.enabled;
    return body;
}

// Builds a partial change: what is not given is left out of the body.
boost::json::object JobsService::updateBody(const std::optional<QString>& prompt,
                                            const std::optional<SchedulePayload>& schedule) {
    const auto& encoder = model::plainJSONEncoder();
    boost::json::object body;
    if (schedule) {
        if (auto stream = streamForUpdate(*schedule))
            body["stream"] = encoder.encodeValue(*stream);
    }
    // The explicit prompt replaces the payload's even when it is blank; there is no second
    // fallback after this choice.
    const std::optional<QString> runPrompt = prompt ? prompt : (schedule ? schedule->prompt : std::nullopt);
    // The whole "run" depends on a prompt that is not blank. A payload with the cron "0 8 * * *"
    // and no prompt sends "stream" and "enabled" only, and its schedule object stays out.
    if (runPrompt && !runPrompt->trimmed().isEmpty()) {
        boost::json::object run;
        run["prompt"] = encoder.encodeValue(*runPrompt);
        if (schedule) {
            if (auto object = scheduleObject(*schedule))
                run["schedule"] = std::move(*object);
        }
        body["run"] = std::move(run);
    }
    if (schedule)
        body["enabled"] = schedule->enabled;
    return body;
}

// The top-level state and the run's prompt override what the schedule object says.
model::ScheduleConfig JobsService::scheduleFromSubscription(const SubscriptionRecord& subscription) {
    model::ScheduleConfig config = subscription.schedule.value_or(model::ScheduleConfig{});
    if (subscription.enabled)
        config.enabled = *subscription.enabled;
    if (subscription.prompt)
        config.prompt = subscription.prompt;
    // A schedule object without cron or interval: the timer stream still names the cron.
    const QString timer = QStringLiteral("timer:");
    // "timer:0 9 * * *" gives the cron "0 9 * * *". A stream with another prefix is ignored, and a
    // cron or interval already present is kept.
    if (!config.cron && !config.intervalSeconds && subscription.stream &&
        subscription.stream->startsWith(timer))
        config.cron = subscription.stream->mid(timer.size());
    return config;
}

QCoro::Task<QString> JobsService::createSubscription(QString sceneId, QString prompt,
                                                     SchedulePayload schedule, QString token) {
    const Route route{QByteArrayLiteral("POST"), QStringLiteral("/api/subscriptions"),
                      api::SuccessStatus::anySuccess, Extra::none};
    api::APIRequest request = makeRequest(route, token);
    request.setJSONBody(jsonBytes(subscriptionBody(sceneId, prompt, schedule)));
    const api::HTTPReply reply = co_await run(route, std::move(request));
    // A success whose body does not decode still fails here, even though the server has answered
    // the create with a success status.
    co_return model::sharedJSONDecoder().decode<SubscriptionResponse>(reply.body).subscription.id;
}

QCoro::Task<model::ScheduleConfig> JobsService::updateSchedule(QString subscriptionId,
                                                               std::optional<QString> prompt,
                                                               std::optional<SchedulePayload> schedule,
                                                               QString token) {
    const Route route{QByteArrayLiteral("PATCH"),
                      idPath(QStringLiteral("/api/subscriptions/"), subscriptionId), api::SuccessStatus::ok,
                      Extra::notFound};
    api::APIRequest request = makeRequest(route, token);
    request.setJSONBody(jsonBytes(updateBody(prompt, schedule)));
    const api::HTTPReply reply = co_await run(route, std::move(request));
    // The 200 says the server took the change. Where the answer describes the subscription, that is
    // what the server now holds (a pause it did not take must not show as paused); otherwise the
    // schedule is the one that was sent.
    std::optional<SubscriptionRecord> subscription;
    // The change has already been accepted, so an unreadable body must not turn the call into a
    // failure.
    try {
        subscription = model::sharedJSONDecoder().decode<SubscriptionResponse>(reply.body).subscription;
    } catch (const model::DecodingError&) {
    }
    // A subscription without "enabled" does not tell whether it is paused, so it counts as no
    // description.
    if (subscription && subscription->enabled)
        co_return scheduleFromSubscription(*subscription);
    co_return scheduleFromRequest(schedule);
}

// The payload's anchors and run-as value are not copied into the result.
model::ScheduleConfig JobsService::scheduleFromRequest(const std::optional<SchedulePayload>& schedule) {
    model::ScheduleConfig config;
    if (schedule) {
        config.cron = schedule->cron;
        config.intervalSeconds = schedule->intervalSeconds;
        config.enabled = schedule->enabled;
        config.prompt = schedule->prompt;
    }
    return config;
}

QCoro::Task<std::vector<model::TKDate>> JobsService::previewSchedule(std::optional<QString> cron,
                                                                     std::optional<qint64> intervalSeconds,
                                                                     qint64 count, QString token) {
    const Route route{QByteArrayLiteral("POST"), QStringLiteral("/api/schedule/preview"),
                      api::SuccessStatus::anySuccess, Extra::none};
    api::APIRequest request = makeRequest(route, token);
    boost::json::object body;
    body["count"] = static_cast<std::int64_t>(count);
    if (cron)
        body["cron"] = model::plainJSONEncoder().encodeValue(*cron);
    if (intervalSeconds)
        body["interval_seconds"] = static_cast<std::int64_t>(*intervalSeconds);
    request.setJSONBody(jsonBytes(body));
    const api::HTTPReply reply = co_await run(route, std::move(request));
    const PreviewResponse preview = model::sharedJSONDecoder().decode<PreviewResponse>(reply.body);
    std::vector<model::TKDate> dates;
    // Entries that do not parse are skipped, so the result can be shorter than the server's list;
    // an absent list gives an empty result.
    for (const QString& text : preview.runs.value_or(std::vector<QString>{}))
        if (const auto date = model::sharedISOFormatter().date(text))
            dates.push_back(*date);
    co_return dates;
}

QCoro::Task<void> JobsService::triggerSchedule(QString subscriptionId, QString token) {
    const Route route{
        QByteArrayLiteral("POST"),
        idPath(QStringLiteral("/api/subscriptions/"), subscriptionId, QStringLiteral("/trigger")),
        api::SuccessStatus::anySuccess, Extra::none};
    api::APIRequest request = makeRequest(route, token);
    request.setJSONBody(QByteArrayLiteral("{}"));
    // The reply is dropped; a failure still reaches the caller as the exception run throws.
    co_await run(route, std::move(request));
}

QCoro::Task<void> JobsService::deleteSchedule(QString id, QString token) {
    // The prefix test picks the endpoint: "sub_12" goes to subscriptions, "12" to jobs.
    const QString prefix = id.startsWith(QLatin1String("sub_")) ? QStringLiteral("/api/subscriptions/")
                                                                : QStringLiteral("/api/jobs/");
    const Route route{QByteArrayLiteral("DELETE"), idPath(prefix, id), api::SuccessStatus::ok,
                      Extra::notFound};
    co_await run(route, makeRequest(route, token));
}

// --- job look-up ---------------------------------------------------------------------------------

QCoro::Task<JobResponse> JobsService::fetchJob(QString jobId, QString token) {
    const Route route{QByteArrayLiteral("GET"), idPath(QStringLiteral("/api/jobs/"), jobId),
                      api::SuccessStatus::ok, Extra::notFound};
    const api::HTTPReply reply = co_await run(route, makeRequest(route, token));
    co_return model::sharedJSONDecoder().decode<JobResponse>(reply.body);
}

QCoro::Task<std::optional<QString>> JobsService::fetchJobPrompt(QString jobId, QString token) {
    const JobResponse response = co_await fetchJob(std::move(jobId), std::move(token));
    // The search ends at the first user message even if it has no content; the result is then
    // nothing, and later messages are not tried.
    for (const auto& message : response.messages)
        if (message.role == QLatin1String("user"))
            co_return message.content;
    co_return std::nullopt;
}

// Messages keep the server's order. One `now` serves the whole conversion, so all times that fall
// back to it are equal.
model::Conversation JobsService::toConversation(const JobResponse& response, const QString& fallbackSceneId,
                                                model::TKDate now) {
    // Server times read in both ISO forms; only a missing or unreadable time becomes `now`.
    model::Conversation c;
    for (const auto& data : response.messages) {
        model::Message m;
        m.id = data.id;
        m.serverMessageId = data.id;
        m.role =
            data.role == QLatin1String("user") ? model::MessageRole::user : model::MessageRole::assistant;
        m.content = data.content.value_or(QString());
        m.timestamp = model::Job::parseDate(data.createdAt, now);
        m.fileUrls = data.fileUrls.value_or(std::vector<QString>{});
        c.messages.push_back(std::move(m));
    }
    const JobData& job = response.job;
    const qint64 input = job.totalInputTokens.value_or(0);
    const qint64 output = job.totalOutputTokens.value_or(0);
    // Usage is set only when at least one count is above zero; otherwise the cost is left out too.
    // 1200 input and 300 output tokens give a total of 1500.
    if (input > 0 || output > 0)
        c.tokenUsage = model::TokenUsage{input, output, input + output, job.totalCost.value_or(0)};
    c.id = job.id;
    c.title = job.title;
    c.sceneId = job.sceneId ? job.sceneId : std::optional<QString>(fallbackSceneId);
    const model::TKDate created = model::Job::parseDate(job.createdAt, now);
    c.createdAt = created;
    // Both times come from the job's creation; its completion time is not used.
    c.updatedAt = created;
    c.runStatus = job.status;
    return c;
}

// Builds the label from its last letter to its first.
QString letterLabel(qint64 index) {
    QString label;
    qint64 n = index;
    for (;;) {
        label.prepend(QChar(u'A' + static_cast<char16_t>(n % 26)));
        if (n <= 25)
            return label;
        // The minus one is needed because no letter stands for an empty place: "A" is 0 as a last
        // letter but counts as one in front. For 27, 27 % 26 gives "B", then 27 / 26 - 1 is 0 and
        // gives "A", so "AB"; 701 gives "ZZ" and 702 "AAA".
        n = n / 26 - 1;
    }
}

} // namespace tarvik::services
