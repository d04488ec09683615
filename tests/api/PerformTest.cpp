/*
 * Drives APIService against an in-process server and checks what goes over the wire, what the
 * caller gets back and what is logged. finish runs a call to its end, while start leaves it
 * running so that a test can act in between; gates hold a reply on the server until the test opens
 * them, which fixes the order of concurrent calls. Logged durations and the watchdog follow the
 * manual clock, so a duration reads 0ms unless a test advances it, but transfer time-outs run in
 * real time. OriginTest adds a second server as the foreign origin.
 */
#include "APITestSupport.h"

#include "api/ReplyHandling.h"
#include "model/async/Launch.h"
#include "model/coding/Coding.h"

#include <atomic>

namespace tarvik::api::test {
namespace {

using Level = model::LogLevel;

class PerformTest : public APIServiceFixture {
  protected:
    // A route that answers the statuses in turn, the last one from then on.
    void script(const QString& path, std::vector<int> statuses) {
        // The counter is shared by the copies of the handler, and it is atomic because handlers
        // run apart from the test's thread: a handler can block on a gate while the test goes on.
        auto calls = std::make_shared<std::atomic<int>>(0);
        server.route("GET", path, [calls, statuses](const Request&) {
            // fetch_add gives the count before this call, and min holds it at the last entry. With
            // {401, 403} the calls get index 0, 1, 1 and so 401, 403, 403. The list must not be
            // empty, or the index would be -1.
            const int i = std::min<int>(calls->fetch_add(1), static_cast<int>(statuses.size()) - 1);
            return Response::json(statuses[static_cast<std::size_t>(i)], {{"answer", i}});
        });
    }
    std::shared_ptr<Outcome<HTTPReply>> get(const QString& path) {
        return finish(service->perform(service->makeRequest(url(path))));
    }
};

// --- headers of the five roads -----------------------------------------------------------------

struct RoadCase {
    const char* name;
    // The base is handed in for the roads that need a full URL or a server text; the two settings
    // roads leave it unused and build their requests from a path.
    std::function<QCoro::Task<void>(APIService&, const QUrl& base)> call;
    std::optional<QByteArray> client; // expected "X-Tarvik-Client", nullopt = absent
    bool timezone;
    std::optional<QByteArray> authorization; // "Bearer <token>"; "<valid>" = the environment's token
    // Compared as a prefix because the multipart type ends in a boundary whose tail the test does
    // not know.
    std::optional<QByteArray> contentTypePrefix;
};

TEST_F(PerformTest, EachRoadSendsExactlyItsHeaders) {
    server.setFallback([](const Request&) { return Response::json(200, {{"ok", true}}); });
    const QByteArray client = APIService::clientVersion().toUtf8();
    const std::vector<RoadCase> cases = {
        {"perform",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             co_await s.perform(s.makeRequest(b.resolved(QUrl(QStringLiteral("/api/a")))));
         },
         client, true, QByteArray("<valid>"), std::nullopt},
        {"send",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             co_await s.send(s.makeRequest(b.resolved(QUrl(QStringLiteral("/api/b")))));
         },
         client, true, QByteArray("<valid>"), std::nullopt},
        {"perform with a JSON body",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             auto r = s.makeRequest(b.resolved(QUrl(QStringLiteral("/api/c"))));
             r.method = "POST";
             r.setJSONBody("{}");
             co_await s.perform(r);
         },
         client, true, QByteArray("<valid>"), QByteArray("application/json")},
        {"account credentials",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             // This road takes the server and the token as arguments, so the header must carry
             // other-account even though the environment holds a token of its own.
             co_await s.sendWithCredentials("GET", QStringLiteral("/api/me/arrivals"), b.toString(),
                                            QStringLiteral("other-account"));
         },
         client, true, QByteArray("Bearer other-account"), std::nullopt},
        {"account credentials with a body",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             co_await s.sendWithCredentials("POST", QStringLiteral("/api/me/arrivals/x/seen"), b.toString(),
                                            QStringLiteral("other-account"), QByteArray("{}"));
         },
         client, true, QByteArray("Bearer other-account"), QByteArray("application/json")},
        {"settings",
         [](APIService& s, const QUrl&) -> QCoro::Task<void> {
             co_await s.sendSettingsRequestBody(
                 s.makeSettingsRequest("PATCH", QStringLiteral("/api/scenes/w1/brand")));
         },
         std::nullopt, true, QByteArray("<valid>"), std::nullopt},
        {"settings multipart",
         [](APIService& s, const QUrl&) -> QCoro::Task<void> {
             std::vector<MultipartPart> parts; // (no braced lists inside coroutines: GCC 12 miscompiles them)
             parts.emplace_back(MultipartField{QStringLiteral("a"), QStringLiteral("b")});
             co_await s.sendSettingsRequestBody(
                 s.makeMultipartRequest(QStringLiteral("/api/scenes/w1/logo"), parts));
         },
         std::nullopt, true, QByteArray("<valid>"), QByteArray("multipart/form-data; boundary=tarvik-")},
        {"service client",
         [](APIService& s, const QUrl& b) -> QCoro::Task<void> {
             // makeServiceRequest is static and gets its token passed in. The request goes through
             // the same send as the second case, yet carries neither client nor time zone header,
             // so those come from how a request is made and not from send.
             co_await s.send(APIService::makeServiceRequest(b.resolved(QUrl(QStringLiteral("/api/logs"))),
                                                            QStringLiteral("svc-token")));
         },
         std::nullopt, false, QByteArray("Bearer svc-token"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's request list is emptied for each case, so that the single request checked
        // below is the one this road sent.
        server.clearRequests();
        // The base URL is a temporary that the coroutine holds by reference. It lives until the
        // end of this full expression, so the call has to finish within it; starting the call here
        // and waiting for it on a later line would leave the reference dangling.
        auto done = finish(c.call(*service, server.baseUrl()));
        ASSERT_TRUE(done->done);
        EXPECT_FALSE(done->error) << describeError(done->error).toStdString();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        const Request& r = requests.front();
        EXPECT_EQ(r.header("X-Tarvik-Client"), c.client);
        EXPECT_EQ(r.hasHeader("X-Tarvik-Timezone"), c.timezone);
        if (c.timezone) {
            EXPECT_EQ(r.header("X-Tarvik-Timezone"), APIService::timeZoneIdentifier().toUtf8());
        }
        // The placeholder is swapped for the environment's token here, while "Bearer
        // other-account" and "Bearer svc-token" are compared as written.
        const auto expectedAuth =
            c.authorization == QByteArray("<valid>") ? "Bearer " + auth.validToken() : c.authorization;
        EXPECT_EQ(r.header("Authorization"), expectedAuth);
        const auto contentType = r.header("Content-Type");
        EXPECT_EQ(contentType.has_value(), c.contentTypePrefix.has_value());
        if (contentType && c.contentTypePrefix) {
            EXPECT_TRUE(contentType->startsWith(*c.contentTypePrefix)) << contentType->toStdString();
        }
    }
    // Only the standard road logs.
    EXPECT_EQ(logs->matching(QStringLiteral("[APIService] [")).size(), 2u);
}

TEST_F(PerformTest, ClientVersionIsTheProgramsOrTheBuiltVersion) {
    // The test program sets no version of its own: the library's built version stands in.
    EXPECT_EQ(APIService::clientVersion(), QStringLiteral("ios/" TARVIK_VERSION));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    EXPECT_EQ(APIService::clientVersion(), QStringLiteral("ios/2.5.1"));
    // The version belongs to the whole process, so it is cleared again, or later tests would send
    // ios/2.5.1. The EXPECT lines above do not return early, so a failed check still gets here.
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(PerformTest, NoStoredTokenMeansNoAuthorizationHeader) {
    env.token.reset();
    server.respond("GET", QStringLiteral("/api/a"), Response::json(200, {{"ok", true}}));
    auto out = get(QStringLiteral("/api/a"));
    ASSERT_TRUE(out->value);
    EXPECT_FALSE(server.requests().front().hasHeader("Authorization"));
}

// --- statuses and log lines --------------------------------------------------------------------

TEST_F(PerformTest, EveryStatusButA401IsReturnedAndLoggedByItsLevel) {
    struct Case {
        int status;
        Level level;
    };
    // The level changes between 304 and 400: success and redirect statuses are logged as debug,
    // client and server errors as warnings. None of them is thrown, so the caller has to look at
    // the status itself.
    for (const Case c : {Case{200, Level::debug}, Case{201, Level::debug}, Case{304, Level::debug},
                         Case{400, Level::warn}, Case{404, Level::warn}, Case{500, Level::warn}}) {
        SCOPED_TRACE(c.status);
        const QString path = QStringLiteral("/api/status/%1").arg(c.status);
        server.respond("GET", path,
                       c.status == 304 ? Response::empty(304) : Response::json(c.status, {{"s", c.status}}));
        auto out = get(path);
        ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
        EXPECT_EQ(out->value->status, c.status);
        // Each status has its own path, so matching by path finds the line of this case alone in a
        // log that grows over the whole loop.
        const auto lines = logs->matching(path);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message,
                  QStringLiteral("[APIService] [GET] %1 \u2192 %2 0ms").arg(path).arg(c.status));
        EXPECT_EQ(lines[0].level, c.level);
        EXPECT_EQ(lines[0].source, QStringLiteral("API"));
    }
    EXPECT_EQ(auth.refreshCount(), 0);
}

TEST_F(PerformTest, RequestWithoutMethodIsSentAndLoggedAsGET) {
    server.respond("GET", QStringLiteral("/api/m"), Response::json(200, {{"ok", true}}));
    auto out = get(QStringLiteral("/api/m"));
    ASSERT_TRUE(out->value);
    EXPECT_EQ(server.requests().front().method, QByteArray("GET"));
    // The request was made without a method, so the log must name the GET that was really sent and
    // not show empty brackets.
    EXPECT_EQ(logs->matching(QStringLiteral("[GET] /api/m")).size(), 1u);
}

TEST_F(PerformTest, LogLinesCarryNoToken) {
    server.setFallback([](const Request&) { return Response::json(200, {{"ok", true}}); });
    // The values of token and X-Amz-Signature become *** in the line, while the names and the
    // harmless scene=s1 stay readable.
    auto out = get(QStringLiteral("/api/download?token=SECRET1&X-Amz-Signature=SECRET2&scene=s1"));
    ASSERT_TRUE(out->value);
    const auto lines = logs->messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              QStringLiteral(
                  "[APIService] [GET] /api/download?token=***&X-Amz-Signature=***&scene=s1 \u2192 200 0ms"));
    // The bearer token travels in a header and not in the URL, so masking the query would not
    // cover it; this checks that it is not logged either.
    for (const auto& line : lines)
        EXPECT_FALSE(line.contains(QString::fromUtf8(auth.validToken())));
}

// --- 401, renewal and retry --------------------------------------------------------------------

TEST_F(PerformTest, AnExpiredTokenIsRenewedOnceAndTheRequestRetried) {
    server.route("GET", QStringLiteral("/api/me"), auth.protect([](const Request&) {
        return Response::json(200, {{"me", 1}});
    }));
    // Expires the token on the server's side only. The environment still holds it, so the first
    // request goes out with it and is answered 401.
    auth.expire(auth.validToken());
    auto out = get(QStringLiteral("/api/me"));
    ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
    EXPECT_EQ(out->value->status, 200);
    EXPECT_EQ(out->value->body, QByteArray(R"({"me":1})"));
    // A body comes with room behind it, so that its decode reads it where it lies.
    EXPECT_TRUE(tarvik::model::hasReadPadding(out->value->body));
    EXPECT_EQ(auth.refreshCount(), 1);

    const auto sent = server.requestsTo("GET", QStringLiteral("/api/me"));
    ASSERT_EQ(sent.size(), 2);
    // validToken still names the first token after the renewal, so it stands for the old one here,
    // and the new one is read from the environment.
    EXPECT_EQ(sent[0].bearerToken(), auth.validToken());
    EXPECT_EQ(sent[1].bearerToken(), env.token->toUtf8());
    EXPECT_NE(sent[1].bearerToken(), auth.validToken());
    // The retry keeps the other headers of the request.
    EXPECT_EQ(sent[1].header("X-Tarvik-Client"), APIService::clientVersion().toUtf8());

    // The whole log is compared, so a further line would fail the test. The 401 gets a line of its
    // own without a duration, and the retry's line is marked as such.
    EXPECT_EQ(logs->messages(),
              (std::vector<QString>{
                  QStringLiteral("[APIService] [GET] /api/me \u2192 401, refreshing token..."),
                  QStringLiteral("[APIService] [GET] /api/me \u2192 200 (retry) 0ms"),
              }));
}

TEST_F(PerformTest, TheRetryResendsTheMethodAndBody) {
    server.route("POST", QStringLiteral("/api/orgs"), auth.protect([](const Request&) {
        return Response::json(201, {{"id", "o1"}});
    }));
    auth.expire(auth.validToken());
    auto request = service->makeRequest(url(QStringLiteral("/api/orgs")));
    request.method = "POST";
    request.setJSONBody(R"({"name":"Studio"})");
    auto out = finish(service->perform(request));
    ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
    EXPECT_EQ(out->value->status, 201);
    // Both attempts reached the route. The second must bring the body and its content type again,
    // or the server would get an empty POST after a renewal.
    const auto sent = server.requestsTo("POST", QStringLiteral("/api/orgs"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].body, QByteArray(R"({"name":"Studio"})"));
    EXPECT_EQ(sent[1].header("Content-Type"), QByteArray("application/json"));
}

TEST_F(PerformTest, RenewalOutcomes) {
    struct Case {
        const char* name;
        std::vector<int> answers; // of the route, in turn
        bool renewalFails;
        std::optional<int> status; // the reply the caller gets; nullopt = unauthorized
        int sent;                  // requests that reached the route
        std::size_t lines;
    };
    // Traced for the second row: the first 401 starts a renewal, the retry gets 401 again, and the
    // call ends as unauthorized after two requests and two lines. In the third row the renewal is
    // refused, so the scripted 200 is not reached and one request with one line remains.
    const std::vector<Case> cases = {
        {"retry answers 403", {401, 403}, false, 403, 2, 2},
        {"retry answers 401 again", {401, 401}, false, std::nullopt, 2, 2},
        {"renewal fails", {401, 200}, true, std::nullopt, 1, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path per case gives each its own answer counter, request list and log lines, all
        // of which are found by path below.
        const QString path = QStringLiteral("/api/case/%1").arg(++n);
        script(path, c.answers);
        if (c.renewalFails)
            auth.failNextRefresh(Response::error(401, QStringLiteral("Unauthorized")));
        // The count runs on over the cases, so the difference is checked. A refused renewal counts
        // as well, which is why the third case also expects 1.
        const int refreshesBefore = auth.refreshCount();
        auto out = get(path);
        ASSERT_TRUE(out->done);
        if (c.status) {
            ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
            EXPECT_EQ(out->value->status, *c.status);
        } else {
            const auto error = out->errorAs<APIError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), APIError::Kind::unauthorized);
            EXPECT_EQ(error->errorDescription(), QStringLiteral("Session expired. Please sign in again."));
        }
        EXPECT_EQ(auth.refreshCount() - refreshesBefore, 1) << "one renewal, never a second";
        EXPECT_EQ(server.requestsTo("GET", path).size(), c.sent);
        const auto lines = logs->matching(path);
        EXPECT_EQ(lines.size(), c.lines);
        // The lines of a call that met a 401 stay at debug, even the one for a 403 on the retry,
        // whereas a 404 or 500 as first answer is logged as a warning.
        for (const auto& line : lines)
            EXPECT_EQ(line.level, Level::debug) << line.message.toStdString();
    }
}

TEST_F(PerformTest, WithoutATokenA401EndsInUnauthorized) {
    env.token.reset();
    server.route("GET", QStringLiteral("/api/me"),
                 auth.protect([](const Request&) { return Response::json(200, {}); }));
    auto out = get(QStringLiteral("/api/me"));
    const auto error = out->errorAs<APIError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::unauthorized);
    // The environment is asked for a renewal even though it holds no token, and it is asked once;
    // the call then ends instead of looping on the 401.
    EXPECT_EQ(env.renewals, 1);
}

TEST_F(PerformTest, ConcurrentUnauthorizedAnswersShareOneRenewal) {
    auto refreshGate = server.gate();
    // Takes the place of the normal renewal route so that the renewal can be held. The gate comes
    // before handleRefresh, so no new token exists until the test opens it.
    server.route("POST", QStringLiteral("/auth/refresh"), [this, refreshGate](const Request& r) {
        refreshGate->wait();
        return auth.handleRefresh(r);
    });
    server.route("GET", QStringLiteral("/api/one"), auth.protect([](const Request&) {
        return Response::json(200, {{"n", 1}});
    }));
    server.route("GET", QStringLiteral("/api/two"), auth.protect([](const Request&) {
        return Response::json(200, {{"n", 2}});
    }));
    auth.expire(auth.validToken());

    auto one = start(service->perform(service->makeRequest(url(QStringLiteral("/api/one")))));
    auto two = start(service->perform(service->makeRequest(url(QStringLiteral("/api/two")))));
    // Both 401s have arrived while the first renewal is held on the server.
    ASSERT_TRUE(refreshGate->waitForWaiters(1));
    // The gate may open only after both calls have seen their 401. Opened earlier, the first
    // renewal could be over before the second 401 came in, and that call would find a new token
    // instead of joining a running renewal.
    ASSERT_TRUE(
        testing::waitUntil([&] { return logs->matching(QStringLiteral("refreshing token")).size() == 2; }));
    refreshGate->open();
    ASSERT_TRUE(waitFor(one));
    ASSERT_TRUE(waitFor(two));
    ASSERT_TRUE(one->value && two->value);
    EXPECT_EQ(one->value->status, 200);
    EXPECT_EQ(two->value->status, 200);
    // One renewal counted on the server and one in the environment: the second call neither sent
    // its own nor asked for it, yet its retry below carries the new token.
    EXPECT_EQ(auth.refreshCount(), 1);
    EXPECT_EQ(env.renewals, 1);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/api/two")).back().bearerToken(), env.token->toUtf8());
}

TEST_F(PerformTest, CallsWaitingOnARenewalEndWhenTheServiceGoes) {
    auto refreshGate = server.gate();
    server.route("POST", QStringLiteral("/auth/refresh"), [this, refreshGate](const Request& r) {
        refreshGate->wait();
        return auth.handleRefresh(r);
    });
    server.route("GET", QStringLiteral("/api/one"), auth.protect([](const Request&) {
        return Response::json(200, {{"n", 1}});
    }));
    auth.expire(auth.validToken());

    auto leader = start(service->perform(service->makeRequest(url(QStringLiteral("/api/one")))));
    auto joiner = start(service->perform(service->makeRequest(url(QStringLiteral("/api/one")))));
    ASSERT_TRUE(refreshGate->waitForWaiters(1));
    // Both calls must be waiting on the renewal before the service goes, one having started it and
    // one having joined it. Without this wait the second could still be in its first transfer,
    // which the next test covers.
    ASSERT_TRUE(
        testing::waitUntil([&] { return logs->matching(QStringLiteral("refreshing token")).size() == 2; }));
    service.reset(); // while the renewal is still out
    // The server's handler is still blocked at the gate after the service has gone, so the gate is
    // opened to let it return.
    refreshGate->open();
    ASSERT_TRUE(waitFor(leader));
    ASSERT_TRUE(waitFor(joiner));
    // The call that started the renewal and the one that joined it end alike, as cancelled and not
    // as unauthorized: the session was not refused, the service went away.
    for (const auto& outcome : {leader, joiner}) {
        const auto error = outcome->errorAs<TransferError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), TransferError::Kind::cancelled);
    }
    clock.advance(1h); // the watchdogs of both calls
    // Zero running launches shows that no coroutine was left suspended for good when the service
    // was destroyed.
    EXPECT_EQ(model::runningLaunches(), 0u);
}

TEST_F(PerformTest, ACallInFlightEndsWhenTheServiceGoes) {
    // Destroying the service destroys its replies; the waiting call still resumes and ends.
    auto gate = server.gate();
    server.route("GET", QStringLiteral("/api/slow"), [gate](const Request&) {
        gate->wait();
        return Response::json(200, {{"n", 1}});
    });
    auto call = start(service->perform(service->makeRequest(url(QStringLiteral("/api/slow")))));
    ASSERT_TRUE(gate->waitForWaiters(1));
    // The request has reached the server, as the waiter at the gate shows, so the service is
    // destroyed with a transfer truly under way.
    service.reset();
    gate->open();
    ASSERT_TRUE(waitFor(call));
    EXPECT_TRUE(call->errorAs<TransferError>());
    clock.advance(1h);
    EXPECT_EQ(model::runningLaunches(), 0u);
}

TEST_F(PerformTest, A401AfterAnotherCallRenewedRetriesWithoutRenewingAgain) {
    const QByteArray old = auth.validToken();
    auto gate = server.gate();
    // The first answer is held until another call has renewed the token.
    server.route("GET", QStringLiteral("/api/slow"), [this, gate](const Request& r) {
        // The token is judged after the wait, not on arrival. That turns a request that arrived
        // with a valid token into a 401 once the token has expired in the meantime. The gate stays
        // open, so the retry passes straight through.
        gate->wait();
        return auth.accepts(r) ? Response::json(200, {{"slow", true}})
                               : Response::error(401, QStringLiteral("Unauthorized"));
    });
    server.route("GET", QStringLiteral("/api/fast"),
                 auth.protect([](const Request&) { return Response::json(200, {}); }));
    auto slow = start(service->perform(service->makeRequest(url(QStringLiteral("/api/slow")))));
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Expiry has to come after the slow request is at the gate and before the fast one starts, so
    // that the fast call does the renewal while the slow one still waits with the old token.
    auth.expire(old);
    auto fast = finish(service->perform(service->makeRequest(url(QStringLiteral("/api/fast")))));
    ASSERT_TRUE(fast->value);
    ASSERT_EQ(auth.refreshCount(), 1);
    gate->open();
    ASSERT_TRUE(waitFor(slow));
    ASSERT_TRUE(slow->value) << describeError(slow->error).toStdString();
    EXPECT_EQ(slow->value->status, 200);
    // Still 1: the slow call's 401 belonged to a token already replaced, so it retried with the
    // new one. Renewing again would give 2.
    EXPECT_EQ(auth.refreshCount(), 1);
}

// --- watchdog ----------------------------------------------------------------------------------

TEST_F(PerformTest, StillPendingLineAfterTenSecondsOnly) {
    auto gate = server.gate();
    server.route("GET", QStringLiteral("/api/held"), [gate](const Request&) {
        gate->wait();
        return Response::json(200, {{"ok", true}});
    });
    auto quick = finish(service->perform(service->makeRequest(url(QStringLiteral("/api/quick")))));
    EXPECT_EQ(model::runningLaunches(), 0u); // the quick call's watchdog ended with it
    auto held = start(service->perform(service->makeRequest(url(QStringLiteral("/api/held")))));
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Nine seconds stay below the limit of ten, so nothing may be logged yet; the next three bring
    // the total to 12 and pass it.
    clock.advance(9s);
    EXPECT_TRUE(logs->matching(QStringLiteral("still pending")).empty());
    clock.advance(3s);
    gate->open();
    ASSERT_TRUE(waitFor(held));
    // A long advance after the call has ended gives a watchdog that was still asleep the chance to
    // log; the count of two lines below shows that it does not.
    clock.advance(1h);
    const auto lines = logs->matching(QStringLiteral("/api/held"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message,
              QStringLiteral("[APIService] [GET] /api/held \u2192 still pending after 10s"));
    EXPECT_EQ(lines[0].level, Level::warn);
    // The duration is the clock's own sum, 9 s and 3 s, giving 12000ms. The pending line neither
    // ended the call nor restarted its count.
    EXPECT_EQ(lines[1].message, QStringLiteral("[APIService] [GET] /api/held \u2192 200 12000ms"));
    // The call that had ended logged nothing more when its watchdog woke.
    EXPECT_EQ(logs->matching(QStringLiteral("/api/quick")).size(), 1u);
}

// --- transfer failures -------------------------------------------------------------------------

TEST_F(PerformTest, TimeOutAndCancelAreToldApart) {
    auto gate = server.gate();
    server.route("GET", QStringLiteral("/api/held"), [gate](const Request&) {
        gate->wait();
        return Response::json(200, {});
    });

    auto request = service->makeRequest(url(QStringLiteral("/api/held")));
    // This limit runs in real time, since the manual clock is not moved in this test, and it is
    // kept short so that the test does not wait long.
    request.timeout = 300ms;
    auto timedOut = finish(service->perform(request));
    const auto timeout = timedOut->errorAs<TransferError>();
    ASSERT_TRUE(timeout) << describeError(timedOut->error).toStdString();
    EXPECT_EQ(timeout->kind(), TransferError::Kind::timedOut);

    model::CancellationToken cancel;
    auto cancelled = start(service->perform(service->makeRequest(url(QStringLiteral("/api/held"))), cancel));
    // The timed-out request is already in the list, so a size of 2 means that the second one has
    // arrived. Cancelling before that could end the call without a transfer to cancel.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return server.requestsTo("GET", QStringLiteral("/api/held")).size() == 2; }));
    cancel.cancel();
    ASSERT_TRUE(waitFor(cancelled));
    const auto cancelError = cancelled->errorAs<TransferError>();
    ASSERT_TRUE(cancelError);
    EXPECT_EQ(cancelError->kind(), TransferError::Kind::cancelled);
    // Callers drop the cancel silently and report the time-out.
    EXPECT_TRUE(isCancellation(cancelled->error));
    EXPECT_FALSE(isCancellation(timedOut->error));
    EXPECT_FALSE(isCancellation(std::make_exception_ptr(APIError::invalidResponse())));
    // Neither call got its answer, but both handlers still wait on the server and are let go here.
    gate->open();

    // The lines come in the order in which the calls ended. Only their beginnings are compared,
    // which leaves the elapsed time open.
    const auto lines = logs->matching(QStringLiteral("/api/held"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        lines[0].message.startsWith(QStringLiteral("[APIService] [GET] /api/held \u2192 failed after ")))
        << lines[0].message.toStdString();
    EXPECT_TRUE(
        lines[1].message.startsWith(QStringLiteral("[APIService] [GET] /api/held \u2192 cancelled after ")))
        << lines[1].message.toStdString();
    EXPECT_EQ(lines[1].level, Level::warn);
}

// A hostile or broken server: replies larger than the call's bound, endless ones, and one that
// trickles in so slowly that the time-out without progress never ends it.
TEST_F(PerformTest, RepliesPastTheirBoundEndTheCall) {
    const QByteArray big(96 * 1024, 'x');
    server.respond("GET", QStringLiteral("/api/big"), Response::bytes(200, big, "text/plain"));
    auto endless = server.eventStream(QStringLiteral("/api/endless"));
    struct Case {
        const char* name;
        const char* path;
        std::function<void()> feed; // sends the body after the request is in
    };
    const Case cases[] = {
        {"declared length past the bound", "/api/big", [] {}},
        {"endless body without a length", "/api/endless",
         [&] {
             // The stream can take data only once the client is connected. Then 64 chunks of 4096
             // bytes, 262144 in all, go out: 16 chunks fill the bound of 65536 exactly and the
             // 17th goes past it.
             ASSERT_TRUE(endless->waitForClient());
             for (int i = 0; i < 64; ++i)
                 endless->sendRaw(QByteArray(4096, 'y'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = service->makeRequest(url(QString::fromLatin1(c.path)));
        request.maxBodyBytes = 64 * 1024;
        // start and not finish, because the endless case sends its body while the call is running;
        // finish would wait for a reply that nobody feeds.
        auto out = start(service->perform(request));
        c.feed();
        ASSERT_TRUE(waitFor(out));
        const auto error = out->errorAs<TransferError>();
        ASSERT_TRUE(error) << describeError(out->error).toStdString();
        // The kind is failed and not cancelled. Callers drop a cancel silently, and a reply that
        // was too large has to be reported.
        EXPECT_EQ(error->kind(), TransferError::Kind::failed);
        EXPECT_EQ(error->errorDescription(),
                  QStringLiteral("The reply was too large (more than 65536 bytes)."));
    }
    endless->close();

    // Within its bound the same reply is read whole.
    auto request = service->makeRequest(url(QStringLiteral("/api/big")));
    // The bound is set to the exact size of the body, 98304 bytes, so a reply that just reaches
    // its bound still counts as within it.
    request.maxBodyBytes = big.size();
    auto fits = finish(service->perform(request));
    ASSERT_TRUE(fits->value) << describeError(fits->error).toStdString();
    EXPECT_EQ(fits->value->body, big);
}

// The same bound for replies read outside the client (pictures, fonts).
TEST_F(PerformTest, AReplyReadAlonePastItsBoundIsAborted) {
    server.respond("GET", QStringLiteral("/img/big"),
                   Response::bytes(200, QByteArray(96 * 1024, 'p'), "image/png"));
    server.respond("GET", QStringLiteral("/img/small"),
                   Response::bytes(200, QByteArray(1024, 'p'), "image/png"));
    auto endless = server.eventStream(QStringLiteral("/img/endless"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply, LaterDeleter> stream(
        network.get(QNetworkRequest(url(QStringLiteral("/img/endless")))));
    // Attached before the event loop runs again, so no data can arrive unwatched. The returned
    // flag is shared with the watch and is read after the reply has finished.
    const auto streamTooLarge = abortPast(stream.get(), 64 * 1024);
    ASSERT_TRUE(endless->waitForClient());
    for (int i = 0; i < 32; ++i)
        endless->sendRaw(QByteArray(4096, 'y'));
    ASSERT_TRUE(testing::waitUntil([&] { return stream->isFinished(); }));
    // Qt reports OperationCanceledError for any aborted reply, so the error alone does not tell
    // why it ended; the flag says that the size was the reason.
    EXPECT_TRUE(*streamTooLarge);
    EXPECT_EQ(stream->error(), QNetworkReply::OperationCanceledError);
    endless->close();
    // The two sizes lie on either side of the bound: 96 KiB is aborted, and 1 KiB finishes with
    // the flag still false.
    for (const auto& [path, aborted] : {std::pair{"/img/big", true}, std::pair{"/img/small", false}}) {
        std::unique_ptr<QNetworkReply, LaterDeleter> reply(
            network.get(QNetworkRequest(url(QString::fromLatin1(path)))));
        const auto tooLarge = abortPast(reply.get(), 64 * 1024);
        ASSERT_TRUE(testing::waitUntil([&] { return reply->isFinished(); })) << path;
        EXPECT_EQ(*tooLarge, aborted) << path;
    }
}

TEST_F(PerformTest, ADripFedReplyEndsAtTheCallsDeadline) {
    auto drip = server.eventStream(QStringLiteral("/api/drip"));
    auto request = service->makeRequest(url(QStringLiteral("/api/drip")));
    request.deadline = 400ms; // the time-out without progress (60 s) never passes
    auto out = start(service->perform(request));
    ASSERT_TRUE(drip->waitForClient());
    // One byte counts as progress but does not complete the reply, so the call can end only
    // through its deadline, which progress does not extend.
    drip->sendRaw("{");
    ASSERT_TRUE(waitFor(out));
    const auto error = out->errorAs<TransferError>();
    ASSERT_TRUE(error) << describeError(out->error).toStdString();
    EXPECT_EQ(error->kind(), TransferError::Kind::timedOut);
    drip->close();
}

TEST_F(PerformTest, ARefusedConnectionIsThrownUnchanged) {
    // Starting a server and stopping it gives an address on which nothing listens any more. The
    // URL is taken while it runs, since the port is known only then.
    FakeServer closed;
    ASSERT_TRUE(closed.start());
    const QUrl target = closed.url(QStringLiteral("/api/x"));
    closed.stop();
    auto out = finish(service->perform(service->makeRequest(target)));
    const auto error = out->errorAs<TransferError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TransferError::Kind::failed);
    // perform passes the transfer error on as it is. The "Network error" wording is added when the
    // error is described, not by wrapping it here.
    EXPECT_FALSE(out->errorAs<APIError>());
    ASSERT_EQ(logs->matching(QStringLiteral("failed after")).size(), 1u);
}

TEST_F(PerformTest, ADroppedConnectionIsATransferFailure) {
    server.respond("GET", QStringLiteral("/api/drop"), Response::dropConnection());
    auto out = get(QStringLiteral("/api/drop"));
    EXPECT_TRUE(out->errorAs<TransferError>());
}

TEST_F(PerformTest, NonWebSchemesAreNotHTTPAndNeverFetched) {
    APIRequest request = service->makeRequest(QUrl(QStringLiteral("file:///etc/hostname")));
    auto out = finish(service->perform(request));
    const auto error = out->errorAs<APIError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIError::Kind::invalidResponse);
    // The check is on the request as makeRequest built it: the token was already withheld there,
    // before perform looked at the scheme.
    EXPECT_FALSE(request.header("Authorization")) << "no token for a foreign origin";
    const auto lines = logs->matching(QStringLiteral("ERR (not HTTP)"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Level::debug);
}

// --- the token and other origins ---------------------------------------------------------------

class OriginTest : public PerformTest {
  protected:
    void SetUp() override {
        PerformTest::SetUp();
        // The second server answers any path, so a test has to set a route only where the foreign
        // answer matters. If it cannot start, the ASSERT fails and the test body does not run.
        ASSERT_TRUE(foreign.start());
        foreign.setFallback([](const Request&) { return Response::bytes(200, "foreign", "text/plain"); });
    }
    void TearDown() override {
        foreign.stop();
        PerformTest::TearDown();
    }
    FakeServer foreign;
};

TEST_F(OriginTest, TheBearerTokenGoesOnlyToTheServersOwnOrigin) {
    // Same host, other port: another origin.
    auto out = finish(service->downloadData(foreign.url(QStringLiteral("/bundle.zip")).toString()));
    ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
    EXPECT_EQ(*out->value, QByteArray("foreign"));
    // The token alone is held back from the other port; the client header checked next still goes
    // along.
    EXPECT_FALSE(foreign.requests().front().hasHeader("Authorization"));
    EXPECT_TRUE(foreign.requests().front().hasHeader("X-Tarvik-Client"));
}

TEST_F(OriginTest, RedirectsToAnotherOriginDropTheAuthorization) {
    // The absolute URL in the Location header leads to the other port, while /api/here further
    // down redirects with a plain path and so stays on the server's own origin.
    const QByteArray target = foreign.url(QStringLiteral("/landing")).toEncoded();
    server.respond("GET", QStringLiteral("/api/away"), Response::empty(302).withHeader("Location", target));
    server.respond("GET", QStringLiteral("/api/here"),
                   Response::empty(307).withHeader("Location", "/api/final"));
    server.respond("GET", QStringLiteral("/api/final"), Response::json(200, {{"final", true}}));

    auto away = get(QStringLiteral("/api/away"));
    ASSERT_TRUE(away->value) << describeError(away->error).toStdString();
    EXPECT_EQ(away->value->status, 200);
    EXPECT_EQ(away->value->body, QByteArray("foreign"));
    ASSERT_EQ(foreign.requests().size(), 1);
    EXPECT_FALSE(foreign.requests().front().hasHeader("Authorization"));
    // The first hop did carry the token, so it was dropped at the redirect and was not missing
    // from the start.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/api/away")).front().hasHeader("Authorization"));

    auto here = get(QStringLiteral("/api/here"));
    ASSERT_TRUE(here->value);
    EXPECT_EQ(here->value->status, 200);
    // The redirect within the same origin keeps the token, or a protected target behind it would
    // answer 401.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/api/final")).front().bearerToken(),
              auth.validToken());
}

TEST_F(OriginTest, A401FromAnotherOriginRenewsNothing) {
    foreign.respond("GET", QStringLiteral("/x"), Response::error(401, QStringLiteral("no")));
    // Asked directly, and reached through a redirect from the server's own origin: the 401 comes
    // from the foreign origin either way.
    server.respond(
        "GET", QStringLiteral("/api/away"),
        Response::empty(302).withHeader("Location", foreign.url(QStringLiteral("/x")).toEncoded()));
    // The first text is a full URL on the foreign server; the second is a path that is resolved
    // against the server's own address and gets its 401 one redirect later.
    for (const QString& text : {foreign.url(QStringLiteral("/x")).toString(), QStringLiteral("/api/away")}) {
        SCOPED_TRACE(text.toStdString());
        auto out = finish(service->downloadData(text));
        const auto error = out->errorAs<APIError>();
        ASSERT_TRUE(error);
        // An unauthorized error would tell the user that the session had expired, although the
        // server that holds the session refused nothing.
        EXPECT_EQ(error->kind(), APIError::Kind::invalidResponse) << "a 401 like any other status";
        // The count stays 0 through both rounds: a foreign 401 says nothing about the token, so it
        // must not trigger a renewal.
        EXPECT_EQ(auth.refreshCount(), 0);
    }
}

} // namespace
} // namespace tarvik::api::test
