// The jobs service against the fake workspace server: requests, reply classification, the usage
// limit, schedules kept as subscriptions and job look-ups.

#include "services/jobs/JobsService.h"
#include "support/routes/ServiceTestFixture.h"

#include "api/APIService.h"

namespace tarvik::services::test {
namespace {

using Kind = JobsServiceError::Kind;

// Google Test builds a new fixture object for each test, so an overridden route or a recorded
// request in one test can't reach the next. A test calls an operation, hands the task to finish
// and checks two sides: the outcome, which holds a value or an error, and the requests the fake
// server recorded.
class JobsServiceTest : public ServiceFixture {
  protected:
    // The base set-up comes first because the service is built from *api, which has to exist by
    // then.
    void SetUp() override {
        ServiceFixture::SetUp();
        jobs = std::make_unique<JobsService>(*api);
    }

    // The two optionals choose the path through createJob: no scene is refused, a schedule leads
    // to a subscription, and a scene alone leads to a plain job start. The returned task still has
    // to go through finish.
    QCoro::Task<QString> startJob(std::optional<QString> sceneId,
                                  std::optional<SchedulePayload> schedule = {}) {
        NewJob job;
        job.input = QStringLiteral("Summarise the week");
        job.sceneId = std::move(sceneId);
        job.model = QStringLiteral("agent-1");
        job.schedule = std::move(schedule);
        return jobs->createJob(std::move(job), token());
    }

    // A template, since the operations answer different value types. The result is empty when the
    // error has another type, so ASSERT_TRUE on it checks the type before a test reads the kind.
    template <class O> static std::optional<JobsServiceError> serviceError(const O& outcome) {
        return outcome->template errorAs<JobsServiceError>();
    }

    std::unique_ptr<JobsService> jobs;
};

TEST_F(JobsServiceTest, StartsAJobAndAnswersTheIdFromTheHeader) {
    auto outcome = finish(startJob(QStringLiteral("scene-1")));
    // ASSERT rather than EXPECT, because the next line dereferences the value. The error text is
    // only put together when the check fails.
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    EXPECT_EQ(*outcome->value, QStringLiteral("job_1"));

    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/responses"));
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(requests.size(), 1);
    const Request& r = requests.front();
    EXPECT_EQ(r.header("Authorization"), "Bearer " + auth.validToken());
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // A job start carries neither of these headers; adding them to all requests would show up
    // here.
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(r.hasHeader("X-Tarvik-Timezone"));
    const auto body = bodyOf(r);
    // Compared as a JSON value, so the string "false" would not pass for the boolean.
    EXPECT_EQ(body.at("stream"), boost::json::value(false));
    EXPECT_EQ(body.at("scene_id"), boost::json::value("scene-1"));
}

// Runs both the plain and the scheduled path, since a missing scene has to be refused on each with
// the same error.
TEST_F(JobsServiceTest, WithoutASceneNothingIsSent) {
    for (const bool scheduled : {false, true}) {
        // An optional holding a default payload still counts as a schedule being passed, unlike
        // nullopt.
        auto outcome = finish(startJob(
            std::nullopt, scheduled ? std::optional<SchedulePayload>(SchedulePayload{}) : std::nullopt));
        ASSERT_TRUE(serviceError(outcome));
        EXPECT_EQ(serviceError(outcome)->kind(), Kind::invalidURL);
        EXPECT_EQ(serviceError(outcome)->errorDescription(), QStringLiteral("Invalid server URL"));
    }
    // Checked after the loop so that it covers both rounds: the refusal is made locally and isn't
    // a server's answer.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(JobsServiceTest, AnUnparsableServerAddressIsInvalidURL) {
    // The address changes after SetUp has already built the service, so the test relies on it
    // being read at call time and not kept from construction.
    env.serverURL = QStringLiteral("not a url");
    auto outcome = finish(startJob(QStringLiteral("scene-1")));
    ASSERT_TRUE(serviceError(outcome));
    EXPECT_EQ(serviceError(outcome)->kind(), Kind::invalidURL);
    EXPECT_EQ(server.requestCount(), 0);
}

// Covers two rules of the scheduled path: the schedule's own prompt wins over the job's input,
// which is used only when the schedule has none, and fields that belong to a plain job stay out of
// the subscription.
TEST_F(JobsServiceTest, AScheduledJobBecomesASubscriptionWithoutTheJobOnlyKeys) {
    SchedulePayload withoutPrompt;
    withoutPrompt.intervalSeconds = 900;
    // A copy, so the two schedules differ in the prompt alone.
    SchedulePayload withPrompt = withoutPrompt;
    withPrompt.prompt = QStringLiteral("Check the inbox");

    for (const auto& [schedule, prompt] :
         {std::pair{withoutPrompt, "Summarise the week"}, std::pair{withPrompt, "Check the inbox"}}) {
        // Each round expects exactly one subscription request, so those of the round before have
        // to go.
        server.clearRequests();
        NewJob job;
        job.input = QStringLiteral("Summarise the week");
        job.sceneId = QStringLiteral("scene-1");
        // The file URL, model, reasoning effort, asset ids and anchors are filled in so that their
        // absence from the body below proves something.
        job.fileUrls = {QStringLiteral("https://f/x")};
        job.model = QStringLiteral("agent-1");
        job.reasoningEffort = QStringLiteral("high");
        job.selectedAssetIds = {QStringLiteral("c1")};
        job.anchors =
            std::vector<model::AnchorRef>{{QStringLiteral("c1"), std::nullopt, std::nullopt, std::nullopt}};
        job.schedule = schedule;
        auto outcome = finish(jobs->createJob(std::move(job), token()));
        ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
        // The prefix matters beyond this test: deleteSchedule goes by it to choose between the
        // subscription and the job route.
        EXPECT_TRUE(outcome->value->startsWith(QStringLiteral("sub_")));
        EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/responses")).isEmpty());

        const auto requests = server.requestsTo("POST", QStringLiteral("/api/subscriptions"));
        ASSERT_EQ(requests.size(), 1);
        const auto body = bodyOf(requests.front());
        EXPECT_EQ(
            boost::json::serialize(body),
            std::string(
                R"({"scene_id":"scene-1","stream":"timer:*/15 * * * *","graders":[],"run":{"prompt":")") +
                prompt + R"(","schedule":{"interval_seconds":900}},"enabled":true})");
    }
}

// Goes through the replies a plain job start can get and the error kind each turns into. A 404 is
// a serverError here, while a job look-up reports it as notFound.
TEST_F(JobsServiceTest, RepliesToAJobStart) {
    struct Case {
        const char* name;
        Response reply;
        Kind kind;
        // The fields from here on have defaults, so a row names only what its kind uses. For a 402
        // with plan only, that means 0 cents and an empty reset time are expected.
        int status = 0;
        QString body{};
        QString plan{};
        qint64 cents = 0;
        QString resetsAt{};
    };
    // The job id is taken from the header alone; one in the body doesn't replace it. A 402 payload
    // is used whole or not at all: without "error", or with "5" as a string for the cents, the
    // plan falls back to "free" although the body says "pro". A body that isn't UTF-8 reads "no
    // body", while an empty one stays empty.
    const std::vector<Case> cases{
        {.name = "200 with a job but no header",
         .reply = Response::json({{"id", "job_9"}}),
         .kind = Kind::invalidResponse},
        {.name = "201 with an empty header",
         .reply = Response::json(201, {{"id", "job_9"}}).withHeader("X-Tarvik-Job-Id", ""),
         .kind = Kind::invalidResponse},
        {.name = "402 with plan only",
         .reply = Response::json(402, {{"error", "limit"}, {"plan", "pro"}}),
         .kind = Kind::usageLimitReached,
         .plan = QStringLiteral("pro")},
        {.name = "402 with the whole payload",
         .reply = Response::json(402, {{"error", "limit"},
                                       {"plan", "team"},
                                       {"remaining_cents", 42},
                                       {"resetsAt", "2025-07-01T00:00:00Z"},
                                       {"isByok", false}}),
         .kind = Kind::usageLimitReached,
         .plan = QStringLiteral("team"),
         .cents = 42,
         .resetsAt = QStringLiteral("2025-07-01T00:00:00Z")},
        {.name = "402 with an empty body",
         .reply = Response::empty(402),
         .kind = Kind::usageLimitReached,
         .plan = QStringLiteral("free")},
        {.name = "402 without error",
         .reply = Response::json(402, {{"plan", "pro"}}),
         .kind = Kind::usageLimitReached,
         .plan = QStringLiteral("free")},
        {.name = "402 with a mistyped field",
         .reply = Response::json(402, {{"error", "x"}, {"plan", "pro"}, {"remainingCents", "5"}}),
         .kind = Kind::usageLimitReached,
         .plan = QStringLiteral("free")},
        {.name = "404 is a server error",
         .reply = Response::error(404, QStringLiteral("nope")),
         .kind = Kind::serverError,
         .status = 404,
         .body = QStringLiteral(R"({"error":"nope"})")},
        {.name = "500 whose body is not UTF-8",
         .reply = Response::bytes(500, QByteArray("\xff\xfe\xfa", 3), "text/plain"),
         .kind = Kind::serverError,
         .status = 500,
         .body = QStringLiteral("no body")},
        {.name = "500 with an empty body",
         .reply = Response::empty(500),
         .kind = Kind::serverError,
         .status = 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the reply set by the round before, so each row sees its own.
        server.respond("POST", QStringLiteral("/v1/responses"), c.reply);
        auto outcome = finish(startJob(QStringLiteral("scene-1")));
        const auto error = serviceError(outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        // Status and body are compared for server errors only, and the usage fields for usage
        // limits only. For invalidResponse the kind is all that is checked.
        if (c.kind == Kind::serverError) {
            EXPECT_EQ(error->status(), c.status);
            EXPECT_EQ(error->body(), c.body);
            // The status is filled in before the body is appended, so a percent sign in a body
            // can't be taken for a placeholder. The 404 row gives: Server error (404):
            // {"error":"nope"}.
            EXPECT_EQ(error->errorDescription(),
                      QStringLiteral("Server error (%1): ").arg(c.status) + c.body);
        }
        if (c.kind == Kind::usageLimitReached) {
            EXPECT_EQ(error->plan(), c.plan);
            EXPECT_EQ(error->remainingCents(), c.cents);
            EXPECT_EQ(error->resetsAt(), c.resetsAt);
            // The text is the same whichever plan, amount or reset time came with the reply.
            EXPECT_EQ(error->errorDescription(),
                      QStringLiteral(
                          "You've used your monthly compute allowance. Top up your balance to continue."));
        }
    }
}

TEST_F(JobsServiceTest, A401IsReportedAndNotRetried) {
    // Brings about the 401: the token is sent but no longer accepted.
    auth.expireAll();
    auto outcome = finish(startJob(QStringLiteral("scene-1")));
    ASSERT_TRUE(serviceError(outcome));
    EXPECT_EQ(serviceError(outcome)->kind(), Kind::unauthorized);
    EXPECT_EQ(serviceError(outcome)->errorDescription(), QStringLiteral("Please log in to use this feature"));
    // The three counts together rule out a retry: one request went out, no token was refreshed and
    // no renewal was asked for.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/responses")).size(), 1);
    EXPECT_EQ(auth.refreshCount(), 0);
    EXPECT_EQ(env.renewals, 0);
}

TEST_F(JobsServiceTest, AnUnreachableServerPassesTheTransferFailureOn) {
    server.respond("POST", QStringLiteral("/v1/responses"), Response::dropConnection());
    auto outcome = finish(startJob(QStringLiteral("scene-1")));
    // The lower layer's error arrives with its own type and is not wrapped in a JobsServiceError,
    // so callers have to handle both.
    EXPECT_TRUE(outcome->errorAs<api::TransferError>());
}

// The answer to an update is the state in the server's reply, not an echo of what was sent. Three
// updates show it: a pause that is taken, an update with nothing in it, and a pause the server
// doesn't apply.
TEST_F(JobsServiceTest, PauseAndResumeReportWhatTheServerHolds) {
    SchedulePayload schedule;
    schedule.cron = QStringLiteral("0 9 * * 1");
    schedule.prompt = QStringLiteral("Weekly digest");
    // The prompt is given twice, as the argument "typed" and inside the schedule. The one in the
    // schedule wins, as the read of "Weekly digest" after the pause shows.
    auto created = finish(
        jobs->createSubscription(QStringLiteral("scene-1"), QStringLiteral("typed"), schedule, token()));
    ASSERT_TRUE(created->value) << api::describeError(created->error).toStdString();
    const QString id = *created->value;

    // Only the enabled flag is set, so the cron and prompt found in the answer can't have come
    // from this payload.
    SchedulePayload pause;
    pause.enabled = false;
    auto paused = finish(jobs->updateSchedule(id, std::nullopt, pause, token()));
    ASSERT_TRUE(paused->value) << api::describeError(paused->error).toStdString();
    EXPECT_FALSE(paused->value->enabled);
    EXPECT_EQ(paused->value->cron, QStringLiteral("0 9 * * 1"));
    EXPECT_EQ(paused->value->prompt, QStringLiteral("Weekly digest"));
    // Looked up by route pattern, so the id given by the server needn't be known here.
    const auto patch = server.requestsTo("PATCH", QStringLiteral("/api/subscriptions/:id"));
    ASSERT_EQ(patch.size(), 1);
    // Fields that aren't set are left out and not sent as null.
    EXPECT_EQ(patch.front().body, QByteArray(R"({"enabled":false})"));

    // An update that carries no schedule leaves the pause in place, and says so.
    auto untouched = finish(jobs->updateSchedule(id, std::nullopt, std::nullopt, token()));
    ASSERT_TRUE(untouched->value);
    EXPECT_FALSE(untouched->value->enabled);
    // The list now holds both PATCH requests, so back() is the one without a schedule.
    EXPECT_EQ(server.requestsTo("PATCH", QStringLiteral("/api/subscriptions/:id")).back().body,
              QByteArray("{}"));

    // A server that does not take the pause: the answer shows the schedule still running.
    server.respond("PATCH", QStringLiteral("/api/subscriptions/:id"),
                   Response::json({{"subscription",
                                    {{"id", id.toStdString()},
                                     {"enabled", true},
                                     {"stream", "timer:*/5 * * * *"},
                                     {"run", {{"prompt", "p"}}}}}}));
    auto refused = finish(jobs->updateSchedule(id, std::nullopt, pause, token()));
    ASSERT_TRUE(refused->value);
    EXPECT_TRUE(refused->value->enabled);
    // The cron is the reply's stream without its "timer:" prefix.
    EXPECT_EQ(refused->value->cron, QStringLiteral("*/5 * * * *"));
}

// Pairs with the test above: when a successful reply says nothing usable about the state, the
// answer is built from the schedule that was sent, and the call still succeeds.
TEST_F(JobsServiceTest, AnUpdateAnswerWithoutTheSubscriptionStateIsTheScheduleSent) {
    SchedulePayload pause;
    // The spaces at both ends are deliberate input: the answer has to give the text back
    // untrimmed.
    pause.cron = QStringLiteral(" 0 9 * * 1 ");
    pause.enabled = false;
    pause.prompt = QStringLiteral("Digest");
    // Set so that its absence from the answer can be seen; runAs is not carried over from the
    // schedule sent.
    pause.runAs = QStringLiteral("agent");
    // The server took the change each time (200); its body says nothing usable about the state.
    const Response answers[] = {
        Response::json({{"ok", true}}),
        Response::json({{"subscription", {{"id", "sub_1"}}}}),
        Response::bytes(200, "", "text/plain"),
        Response::html(200, "<p>done</p>"),
    };
    // In turn: JSON without a subscription, a subscription with only an id, an empty body and a
    // body that isn't JSON. All four have to lead to the same answer.
    for (const auto& answer : answers) {
        server.respond("PATCH", QStringLiteral("/api/subscriptions/:id"), answer);
        // The argument "other" loses to the schedule's own prompt, "Digest".
        auto outcome =
            finish(jobs->updateSchedule(QStringLiteral("sub_1"), QStringLiteral("other"), pause, token()));
        ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
        EXPECT_FALSE(outcome->value->enabled);
        EXPECT_EQ(outcome->value->cron, QStringLiteral(" 0 9 * * 1 "));
        EXPECT_EQ(outcome->value->prompt, QStringLiteral("Digest"));
        EXPECT_EQ(outcome->value->intervalSeconds, std::nullopt);
        EXPECT_EQ(outcome->value->runAs, std::nullopt);

        // With no schedule sent there is nothing to give back, so the answer is a default
        // ScheduleConfig. The prompt argument "p" doesn't find its way into it.
        auto bare =
            finish(jobs->updateSchedule(QStringLiteral("sub_1"), QStringLiteral("p"), std::nullopt, token()));
        ASSERT_TRUE(bare->value);
        EXPECT_EQ(*bare->value, tarvik::model::ScheduleConfig{});
    }
}

// Creating has no fallback as updating does: the id is the result, and without it the caller
// couldn't pause or delete the subscription. One body has no subscription, the other a
// subscription without an id.
TEST_F(JobsServiceTest, CreateAnswerWithoutSubscriptionIdIsADecodingError) {
    for (const auto& body :
         {boost::json::value{{"ok", true}}, boost::json::value{{"subscription", {{"x", 1}}}}}) {
        server.respond("POST", QStringLiteral("/api/subscriptions"), Response::json(201, body));
        auto outcome =
            finish(jobs->createSubscription(QStringLiteral("s"), QStringLiteral("p"), {}, token()));
        EXPECT_TRUE(outcome->errorAs<model::DecodingError>()) << boost::json::serialize(body);
    }
}

// The operations differ in which statuses count as success and in whether a 404 means notFound, so
// a change to shared status handling has to hold for all the rows here.
TEST_F(JobsServiceTest, SuccessStatusesAndNotFoundPerOperation) {
    routes.addJob(QStringLiteral("job_7"), {});
    // Each operation against each status: the kind it fails with, or success.
    enum class Op { fetch, update, remove, trigger, preview };
    // Reduces operations with different value types to their error, so that one table can serve
    // them; null means success. The exception_ptr is returned by value and keeps the exception
    // alive after the outcome is gone.
    auto run = [&](Op op) -> std::exception_ptr {
        switch (op) {
        case Op::fetch:
            return finish(jobs->fetchJob(QStringLiteral("job_7"), token()))->error;
        case Op::update:
            return finish(jobs->updateSchedule(QStringLiteral("sub_7"), QStringLiteral("p"), std::nullopt,
                                               token()))
                ->error;
        case Op::remove:
            return finish(jobs->deleteSchedule(QStringLiteral("sub_7"), token()))->error;
        case Op::trigger:
            return finish(jobs->triggerSchedule(QStringLiteral("sub_7"), token()))->error;
        case Op::preview:
            return finish(jobs->previewSchedule(std::nullopt, 60, 3, token()))->error;
        }
        // A new Op without a case above would end here and count as a success.
        return {};
    };
    struct Case {
        Op op;
        const char* method;
        const char* pattern;
        int status;
        std::optional<Kind> kind; // nothing: success
    };
    // Fetch, update and remove treat a 204 as a server error, while trigger accepts it and preview
    // accepts a 201. A 404 is notFound for the first three and a plain serverError for trigger and
    // preview.
    const std::vector<Case> cases{
        {Op::fetch, "GET", "/api/jobs/:id", 204, Kind::serverError},
        {Op::update, "PATCH", "/api/subscriptions/:id", 204, Kind::serverError},
        {Op::remove, "DELETE", "/api/subscriptions/:id", 204, Kind::serverError},
        {Op::fetch, "GET", "/api/jobs/:id", 404, Kind::notFound},
        {Op::update, "PATCH", "/api/subscriptions/:id", 404, Kind::notFound},
        {Op::remove, "DELETE", "/api/subscriptions/:id", 404, Kind::notFound},
        {Op::trigger, "POST", "/api/subscriptions/:id/trigger", 404, Kind::serverError},
        {Op::preview, "POST", "/api/schedule/preview", 404, Kind::serverError},
        {Op::trigger, "POST", "/api/subscriptions/:id/trigger", 204, std::nullopt},
        {Op::preview, "POST", "/api/schedule/preview", 201, std::nullopt},
        {Op::remove, "DELETE", "/api/subscriptions/:id", 200, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.status));
        // A 204 has no body; the other successes carry an empty runs list, which preview can
        // decode; the rest get an error body.
        const Response reply = c.status == 204  ? Response::empty(204)
                               : c.status < 300 ? Response::json(c.status, {{"runs", boost::json::array()}})
                                                : Response::error(c.status, QStringLiteral("missing"));
        server.respond(c.method, QString::fromLatin1(c.pattern), reply);
        const std::exception_ptr error = run(c.op);
        // An expected success ends the round here, since there is no exception to look into.
        if (!c.kind) {
            EXPECT_FALSE(error) << api::describeError(error).toStdString();
            continue;
        }
        ASSERT_TRUE(error);
        // An exception_ptr can't be inspected directly, so it is thrown again. The catch-all turns
        // an unexpected type into a failure with its text and lets the remaining rows run.
        try {
            std::rethrow_exception(error);
        } catch (const JobsServiceError& e) {
            EXPECT_EQ(e.kind(), *c.kind);
            // The empty body leaves nothing after the colon and space.
            if (c.status == 204) {
                EXPECT_EQ(e.errorDescription(), QStringLiteral("Server error (204): "));
            }
            if (*c.kind == Kind::notFound) {
                EXPECT_EQ(e.errorDescription(), QStringLiteral("Job not found"));
            }
        } catch (...) {
            ADD_FAILURE() << "not a JobsServiceError: " << api::describeError(error).toStdString();
        }
    }
}

// The prefix is matched with case: "sub_" goes to the subscription route, while "SUB_1" is treated
// as a job id like "job_2".
TEST_F(JobsServiceTest, DeleteChoosesThePathByThePrefix) {
    routes.addJob(QStringLiteral("SUB_1"), {});
    routes.addJob(QStringLiteral("job_2"), {});
    auto created = finish(jobs->createSubscription(QStringLiteral("s"), QStringLiteral("p"), {}, token()));
    ASSERT_TRUE(created->value);
    // The indexes into deletes below depend on this order.
    for (const QString& id : {*created->value, QStringLiteral("SUB_1"), QStringLiteral("job_2")}) {
        auto outcome = finish(jobs->deleteSchedule(id, token()));
        EXPECT_FALSE(outcome->error) << id.toStdString() << ": "
                                     << api::describeError(outcome->error).toStdString();
    }
    // Filters by method and not by route, because the requests are spread over two routes and
    // their order has to be kept.
    QList<Request> deletes;
    for (const auto& r : server.requests())
        if (r.method == "DELETE")
            deletes.append(r);
    ASSERT_EQ(deletes.size(), 3);
    EXPECT_EQ(deletes[0].path, QStringLiteral("/api/subscriptions/") + *created->value);
    EXPECT_EQ(deletes[1].path, QStringLiteral("/api/jobs/SUB_1"));
    EXPECT_EQ(deletes[2].path, QStringLiteral("/api/jobs/job_2"));
    // A delete has no body and so names no content type either, unlike a trigger, which sends an
    // empty object.
    EXPECT_TRUE(deletes[0].body.isEmpty());
    EXPECT_FALSE(deletes[0].hasHeader("Content-Type"));
}

// An id is escaped so that it stays one path segment: each "/" becomes %2F and "?" becomes %3F, so
// the id can't climb to another route or start a query.
TEST_F(JobsServiceTest, IdsStayInsideTheirPathSegment) {
    routes.addJob(QStringLiteral("a/../b?x"), {});
    auto outcome = finish(jobs->deleteSchedule(QStringLiteral("a/../b?x"), token()));
    EXPECT_FALSE(outcome->error) << api::describeError(outcome->error).toStdString();
    const auto request = server.requestsTo("DELETE", QStringLiteral("/api/jobs/:id"));
    ASSERT_EQ(request.size(), 1);
    // The raw path is compared because the escapes are the point of the check.
    EXPECT_EQ(request.front().rawPath, QByteArray("/api/jobs/a%2F..%2Fb%3Fx"));

    // Escaping can't help here, as dots are ordinary characters in a URL and ".." would still mean
    // the parent path. Such an id is refused instead.
    auto dotDot = finish(jobs->fetchJob(QStringLiteral(".."), token()));
    ASSERT_TRUE(serviceError(dotDot));
    EXPECT_EQ(serviceError(dotDot)->kind(), Kind::invalidURL);
}

TEST_F(JobsServiceTest, TriggerSendsAnEmptyObject) {
    auto created = finish(jobs->createSubscription(QStringLiteral("s"), QStringLiteral("p"), {}, token()));
    ASSERT_TRUE(created->value);
    // The id has to come from a created subscription, since this test leaves the trigger route's
    // own reply in place.
    auto outcome = finish(jobs->triggerSchedule(*created->value, token()));
    EXPECT_FALSE(outcome->error);
    const auto r = server.waitForRequest("POST", QStringLiteral("/api/subscriptions/:id/trigger"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, QByteArray("{}"));
    EXPECT_EQ(r->header("Content-Type"), "application/json");
}

TEST_F(JobsServiceTest, PreviewKeepsOnlyTimesWithFractionalSeconds) {
    // Of the three times only the first is kept. The second is valid but has no fractional
    // seconds, and "tomorrow" isn't a time; both are dropped without failing the call.
    server.respond(
        "POST", QStringLiteral("/api/schedule/preview"),
        Response::json({{"runs", {"2025-06-02T09:00:00.250Z", "2025-06-03T09:00:00Z", "tomorrow"}}}));
    auto outcome = finish(jobs->previewSchedule(QString(), std::nullopt, 3, token()));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    ASSERT_EQ(outcome->value->size(), 1u);
    EXPECT_EQ(model::formatISO8601(outcome->value->front(), true),
              QStringLiteral("2025-06-02T09:00:00.250Z"));
    const auto r = server.requestsTo("POST", QStringLiteral("/api/schedule/preview"));
    // An empty cron that was passed is sent as "", while the interval that wasn't passed is left
    // out.
    EXPECT_EQ(r.front().body, QByteArray(R"({"count":3,"cron":""})"));

    // A reply without a runs key means no times and is not a decoding error.
    server.respond("POST", QStringLiteral("/api/schedule/preview"), Response::json(boost::json::object{}));
    outcome = finish(jobs->previewSchedule(std::nullopt, 60, 3, token()));
    ASSERT_TRUE(outcome->value);
    EXPECT_TRUE(outcome->value->empty());
}

// Wraps a job in the reply's outer shape. The messages key is written even when the list is empty,
// because a reply without it doesn't decode.
boost::json::value jobReply(boost::json::object job, boost::json::array messages = {}) {
    return boost::json::object{{"job", std::move(job)}, {"messages", std::move(messages)}};
}

// Draws the line between what a job reply may lack and what it must have: id aside, each required
// field of the base is removed in turn and has to fail the decode.
TEST_F(JobsServiceTest, JobRepliesDecodeOrFail) {
    const boost::json::object base{
        {"id", "job_1"}, {"userId", "u1"}, {"status", "done"}, {"createdAt", "2025-01-02T03:04:05.000Z"}};
    // This helper and the next work on copies of the base, so one case can't affect another.
    auto without = [&](const char* key) {
        boost::json::object o = base;
        o.erase(key);
        return o;
    };
    auto with = [&](const char* key, boost::json::value v) {
        boost::json::object o = base;
        o[key] = std::move(v);
        return o;
    };
    struct Case {
        const char* name;
        boost::json::value reply;
        bool decodes;
    };
    // A null optional field counts as absent, but one of the wrong type, such as the string "3"
    // for a cost, fails the whole reply. So does a single message without a role. The last row is
    // written by hand, since jobReply can't leave out the messages.
    const std::vector<Case> cases{
        {"the least job", jobReply(base), true},
        {"no userId", jobReply(without("userId")), false},
        {"no status", jobReply(without("status")), false},
        {"no createdAt", jobReply(without("createdAt")), false},
        {"null optional", jobReply(with("title", nullptr)), true},
        {"mistyped optional", jobReply(with("totalCost", "3")), false},
        {"message without role", jobReply(base, {{{"id", "m"}, {"createdAt", "x"}}}), false},
        {"no messages key", boost::json::object{{"job", base}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registers the same id each round, so the new reply has to take the place of the old one.
        routes.addJob(QStringLiteral("job_1"), c.reply);
        auto outcome = finish(jobs->fetchJob(QStringLiteral("job_1"), token()));
        if (c.decodes)
            EXPECT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
        else
            EXPECT_TRUE(outcome->errorAs<model::DecodingError>());
    }
}

// Mixes snake_case and camelCase keys, even between messages of one reply, since both spellings
// have to decode. The result is then turned into a conversation to show how the gaps in a reply
// are filled.
TEST_F(JobsServiceTest, ASnakeCaseJobBecomesAConversation) {
    routes.addJob(
        QStringLiteral("job_1"),
        jobReply({{"id", "job_1"},
                  {"title", "Digest"},
                  {"user_id", "u1"},
                  {"status", "running"},
                  {"total_input_tokens", 0},
                  {"total_output_tokens", 5},
                  {"created_at", "2025-01-02T03:04:05Z"},
                  {"schedule", {{"cron", "0 9 * * *"}}}},
                 {{{"id", "m1"},
                   {"role", "user"},
                   {"content", "hi"},
                   {"created_at", "2025-01-02T03:04:06.500Z"},
                   {"file_urls", {"https://f/1"}}},
                  {{"id", "m2"}, {"role", "USER"}, {"createdAt", "2025-01-02T03:04:07Z"}},
                  {{"id", "m3"}, {"role", "assistant"}, {"content", "hello"}, {"createdAt", "bad"}}}));
    auto outcome = finish(jobs->fetchJob(QStringLiteral("job_1"), token()));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    EXPECT_EQ(outcome->value->job.schedule->cron, QStringLiteral("0 9 * * *"));

    // A fixed time unlike any in the reply, so that a fallback to it can be told from a time the
    // server sent.
    const model::TKDate now = model::TKDate::fromReference(1000);
    const model::Conversation c =
        JobsService::toConversation(*outcome->value, QStringLiteral("fallback"), now);
    EXPECT_EQ(c.id, QStringLiteral("job_1"));
    EXPECT_EQ(c.title, QStringLiteral("Digest"));
    // The reply names no scene, so the one passed to the conversion is used.
    EXPECT_EQ(c.sceneId, QStringLiteral("fallback"));
    EXPECT_EQ(c.runStatus, QStringLiteral("running"));
    // A server time without fractional seconds is still the server's time, not the conversion's.
    EXPECT_EQ(formatISO8601(c.createdAt, false), QStringLiteral("2025-01-02T03:04:05Z"));
    // The reply has no separate time of change, so the creation time serves for both.
    EXPECT_EQ(c.updatedAt, c.createdAt);
    ASSERT_TRUE(c.tokenUsage);
    // Input 0, output 5, their sum 5, and cost 0 because the reply gives none.
    EXPECT_EQ(*c.tokenUsage, (model::TokenUsage{0, 5, 5, 0}));

    ASSERT_EQ(c.messages.size(), 3u);
    EXPECT_EQ(c.messages[0].role, model::MessageRole::user);
    // The role was sent as "USER". Only the exact "user" counts as the user; this spelling becomes
    // the assistant.
    EXPECT_EQ(c.messages[1].role, model::MessageRole::assistant);
    EXPECT_EQ(c.messages[2].role, model::MessageRole::assistant);
    EXPECT_EQ(c.messages[0].id, QStringLiteral("m1"));
    // The server's id is kept in both fields.
    EXPECT_EQ(c.messages[0].serverMessageId, QStringLiteral("m1"));
    EXPECT_EQ(c.messages[0].fileUrls, std::vector<QString>{QStringLiteral("https://f/1")});
    EXPECT_EQ(formatISO8601(c.messages[0].timestamp, true), QStringLiteral("2025-01-02T03:04:06.500Z"));
    // The message came without content, which becomes an empty text. Qt's comparison treats a null
    // and an empty string alike.
    EXPECT_EQ(c.messages[1].content, QString());
    EXPECT_EQ(formatISO8601(c.messages[1].timestamp, false), QStringLiteral("2025-01-02T03:04:07Z"));
    // Only an unreadable time falls back to the time of the conversion.
    EXPECT_EQ(c.messages[2].timestamp, now);
}

// Needs no fixture, because toConversation is static and works on a reply filled in by hand.
TEST(JobsToConversation, TokenUsageOnlyWhenACountIsAboveZero) {
    JobResponse r;
    r.job.id = QStringLiteral("j");
    r.job.sceneId = QStringLiteral("own");
    r.job.createdAt = QStringLiteral("2025-01-02T03:04:05.125Z");
    struct Case {
        std::optional<qint64> in, out;
        std::optional<double> cost;
        std::optional<model::TokenUsage> usage;
    };
    // A cost alone gives no usage, nor do zero or negative counts. One count above zero is enough:
    // 0 and 5 give a total of 5 with cost 0, and 100 and 20 give 120 with the cost taken over.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, 1.0, std::nullopt},
        {0, 0, 1.0, std::nullopt},
        {-3, 0, std::nullopt, std::nullopt},
        {0, 5, std::nullopt, model::TokenUsage{0, 5, 5, 0}},
        {100, 20, 0.0125, model::TokenUsage{100, 20, 120, 0.0125}},
    };
    for (const auto& c : cases) {
        // The reply is shared between the rows, so all three fields are set each round, including
        // those that go back to empty.
        r.job.totalInputTokens = c.in;
        r.job.totalOutputTokens = c.out;
        r.job.totalCost = c.cost;
        const auto conversation = JobsService::toConversation(r, QStringLiteral("fallback"));
        EXPECT_EQ(conversation.tokenUsage, c.usage);
        // The job's own scene wins over the fallback.
        EXPECT_EQ(conversation.sceneId, QStringLiteral("own"));
        EXPECT_EQ(formatISO8601(conversation.createdAt, true), QStringLiteral("2025-01-02T03:04:05.125Z"));
    }
}

// The first message with the role "user" decides, even when it has no content: the search doesn't
// go on to a later one.
TEST_F(JobsServiceTest, ThePromptIsTheFirstUserMessage) {
    // The time "t" isn't readable, yet the reply decodes, because times are kept as text until the
    // conversion.
    const boost::json::object job{{"id", "j"}, {"userId", "u"}, {"status", "done"}, {"createdAt", "t"}};
    struct Case {
        const char* name;
        boost::json::array messages;
        // Empty means the job has no prompt, which is a successful answer. That is why the loop
        // first checks that the outcome has a value and only then compares the optional inside it.
        std::optional<QString> prompt;
    };
    // An assistant message ahead of the user's is passed over, and "User" with a capital doesn't
    // match.
    const std::vector<Case> cases{
        {"first user message",
         {{{"id", "1"}, {"role", "assistant"}, {"content", "a"}, {"createdAt", "t"}},
          {{"id", "2"}, {"role", "user"}, {"content", "do it"}, {"createdAt", "t"}}},
         QStringLiteral("do it")},
        {"first user message has no content",
         {{{"id", "1"}, {"role", "user"}, {"createdAt", "t"}},
          {{"id", "2"}, {"role", "user"}, {"content", "later"}, {"createdAt", "t"}}},
         std::nullopt},
        {"only other roles",
         {{{"id", "1"}, {"role", "User"}, {"content", "x"}, {"createdAt", "t"}}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        routes.addJob(QStringLiteral("j"), jobReply(job, c.messages));
        auto outcome = finish(jobs->fetchJobPrompt(QStringLiteral("j"), token()));
        ASSERT_TRUE(outcome->value) << c.name;
        EXPECT_EQ(*outcome->value, c.prompt) << c.name;
    }
}

} // namespace
} // namespace tarvik::services::test
