/*
 * Runs the scene stream service against a fake server over real connections, while its delays run
 * on a manual clock. Network steps are therefore awaited with waitUntil and the waitFor helpers,
 * and delays pass when a test calls advance(). Most behaviour is observed through counters in the
 * fixture (pulses, probes, renewals), the captured log and the requests the server recorded. A
 * test has to see the service asleep on the clock before it advances, or the time passes before
 * the wait has begun. Some tests skip the network and hand lines straight to readEvent().
 */
#include "services/live/SceneStreamService.h"

#include "LiveTestSupport.h"
#include "model/core/Clock.h"
#include "support/CapturedLog.h"
#include "support/FakeServer.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using tarvik::model::LogLevel;
using tarvik::model::ManualClock;
using tarvik::services::live::SceneStreamService;
using tarvik::testing::CapturedLog;
using tarvik::testing::EventStream;
using tarvik::testing::FakeServer;
using tarvik::testing::FakeStreamEnvironment;
using tarvik::testing::ReportedNetworkMonitor;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Holds the service together with the fakes it points to. The service keeps pointers to the
// environment and the clock, so it must be gone before they are.
class SceneStreamTest : public ::testing::Test {
  protected:
    // The server has to be started before its address is read, and the log sink is in place before
    // the service exists, so that its first lines are captured as well.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        environment.serverURL = server.baseUrl().toString();
        stream = server.eventStream(q("/api/scenes/:id/stream"));
        log = std::make_shared<CapturedLog>();
        tarvik::model::setLogSink(log);
        service = std::make_unique<SceneStreamService>(options());
        service->setOnPulse([this] { ++pulses; });
    }
    void TearDown() override {
        // Destroyed first, while the clock, the environment and the log are still there for
        // whatever its destructor does. The sink goes afterwards, so lines logged on the way out
        // still land in this test's log.
        service.reset();
        tarvik::model::setLogSink(nullptr);
    }

    SceneStreamService::Options options() {
        SceneStreamService::Options o;
        o.environment = &environment;
        o.clock = &clock;
        // Stands in for the check whether the server can be reached. `serverAnswers` is read at
        // each call, so a test can change the answer during a run.
        o.probe = [this]() -> QCoro::Task<bool> {
            ++probes;
            co_return serverAnswers;
        };
        // Ownership passes to the service, and the fixture keeps a QPointer to report through.
        // That pointer is null until the service asks for a monitor, and becomes null again when
        // the monitor is destroyed.
        o.makeMonitor = [this] {
            auto m = std::make_unique<ReportedNetworkMonitor>();
            monitor = m.get();
            return m;
        };
        return o;
    }

    std::size_t count(const QString& text) const { return log->matching(text).size(); }
    // Waits for at least `times` matches. A test that needs an exact number has to check count()
    // as well.
    bool waitForLine(const QString& text, std::size_t times = 1) {
        return waitUntil([&] { return count(text) >= times; });
    }
    // True once the service is waiting on the manual clock, which is the moment advance() can end
    // that wait.
    bool waitForSleeper() {
        return waitUntil([&] { return clock.sleeperCount() > 0; });
    }

    FakeServer server;
    std::shared_ptr<EventStream> stream;
    FakeStreamEnvironment environment;
    ManualClock clock;
    std::shared_ptr<CapturedLog> log;
    std::unique_ptr<SceneStreamService> service;
    QPointer<ReportedNetworkMonitor> monitor;
    bool serverAnswers = true;
    int probes = 0;
    int pulses = 0;
};

TEST_F(SceneStreamTest, ConnectsWithTheHeadAndOnlyItsTwoHeaders) {
    // The id has a slash and a blank, and the head a plus sign. Each must be percent-encoded to
    // arrive unchanged: a bare slash would split the path segment, and a bare plus may be read as
    // a blank.
    service->connect(q("scene/1 a"), q("h+1"));
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    EXPECT_TRUE(service->hasConnectedOnce());
    EXPECT_EQ(service->sceneIdText(), q("scene/1 a"));

    const auto request = stream->connectRequests().front();
    EXPECT_EQ(request.param(q("id")), q("scene/1 a"));
    EXPECT_EQ(request.queryValue(q("head")), q("h+1"));
    EXPECT_EQ(request.header("Accept").value_or(""), "text/event-stream");
    EXPECT_EQ(request.header("Authorization").value_or(""), "Bearer tok-1");
}

// An empty head is treated like a missing one, so no `head` parameter appears, and without a token
// there is no Authorization header either.
TEST_F(SceneStreamTest, AnEmptyHeadAndNoTokenLeaveTheirPartsOut) {
    environment.token.reset();
    service->connect(q("s1"), q(""));
    ASSERT_TRUE(stream->waitForClient());
    const auto request = stream->connectRequests().front();
    EXPECT_FALSE(request.target.contains("head"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(SceneStreamTest, AnIdThatCannotBeAPathSegmentNeverConnects) {
    // ".." would be resolved as a step up in the path and address something else. The check for no
    // sleepers shows that the loop has ended and is not waiting to try again.
    service->connect(q(".."), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(stream->waitForClient(1, 300ms));
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(SceneStreamTest, EventsOnTheWireAreDebouncedIntoOnePulse) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));

    stream->sendData(R"({"type":"pulse","extra":{"cells":[1,2]}})");
    ASSERT_TRUE(waitUntil([&] { return service->isPulsePending(); }));
    clock.advance(100ms);
    stream->sendData(R"({"kind":"delta"})");
    // Two sleepers mean that the second event has been read, and that the first event's wait stays
    // on the clock after being overtaken. The second event came at 100 ms, so the pulse is due at
    // 400 ms: the first wait runs out at 300 ms without one, 399 ms is still quiet, and the next
    // millisecond brings it.
    ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 2; }));
    clock.advance(299ms);
    EXPECT_EQ(pulses, 0);
    clock.advance(1ms);
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(count(q("[SceneStream] pulse → loadScene (debounced)")), 1u);
    EXPECT_TRUE(service->jobs().empty());
    EXPECT_TRUE(service->consoleLines().empty());
}

// One line as the service gets it, without its line break, and the outcome expected of it.
struct EventCase {
    const char* name;
    QByteArray line;
    bool pulses;
    const char* warning; // part of the logged decode error, or nullptr for no line
};

class SceneStreamEventTest : public SceneStreamTest, public ::testing::WithParamInterface<EventCase> {};

// Needs no connection, as readEvent() takes the line directly. Advancing 300 ms covers the whole
// debounce, so a pulse that was going to come has come.
TEST_P(SceneStreamEventTest, ReadsOneLine) {
    const EventCase& c = GetParam();
    service->readEvent(c.line);
    clock.advance(300ms);
    EXPECT_EQ(pulses, c.pulses ? 1 : 0);
    const auto warnings = log->messages(LogLevel::warn);
    if (c.warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings.front().startsWith(q("[SceneStream] SSE decode error: ")))
            << warnings.front().toStdString();
        EXPECT_TRUE(warnings.front().contains(QString::fromUtf8(c.warning)))
            << warnings.front().toStdString();
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

// `type` is looked at first and `kind` is used when `type` is missing or null. A `type` that is
// present but not text is an error even beside a valid `kind`. Names are matched by case, and a
// line that does not begin with "data: ", blank included, is passed over without a warning. The
// two empty-object cases check two parts of the same log line. The first field becomes the test's
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SceneStreamEventTest,
    ::testing::Values(
        EventCase{"pulse", R"(data: {"type":"pulse"})", true, nullptr},
        EventCase{"kindDelta", R"(data: {"kind":"delta"})", true, nullptr},
        EventCase{"nullTypeKindSnapshot", R"(data: {"type":null,"kind":"snapshot"})", true, nullptr},
        EventCase{"caseDiffers", R"(data: {"type":"Pulse"})", false, nullptr},
        EventCase{"otherType", R"(data: {"type":"job_update"})", false, nullptr},
        EventCase{"noBlank", R"(data:{"type":"pulse"})", false, nullptr},
        EventCase{"eventName", "event: pulse", false, nullptr},
        EventCase{"comment", ": keep-alive", false, nullptr}, EventCase{"empty", "", false, nullptr},
        EventCase{"emptyObject", "data: {}", false, "Expected either type or kind"},
        EventCase{"emptyObjectRaw", "data: {}", false, "raw JSON (first 500 chars): {}"},
        EventCase{"numberTypeBeatsKind", R"(data: {"type":1,"kind":"pulse"})", false, "type"},
        EventCase{"notJSON", "data: {\"type\":", false, "raw JSON (first 500 chars): {\"type\":"},
        EventCase{"notAnObject", "data: [1]", false, "raw JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneStreamTest, ALongFailingPayloadIsLoggedWithItsFirst500Characters) {
    // Eight characters of opening and 792 of filler make 800, which is not valid JSON. The log
    // line must end after 8 + 492 of them; finding 501 in a row would mean the cut came too late.
    const QByteArray payload = "{\"type\":" + QByteArray(792, 'x');
    ASSERT_EQ(payload.size(), 800);
    service->readEvent("data: " + payload);
    const auto warnings = log->messages(LogLevel::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings.front().endsWith(QString::fromUtf8(payload.left(500))));
    EXPECT_FALSE(warnings.front().contains(QString::fromUtf8(payload.left(501))));
}

TEST_F(SceneStreamTest, BurstsGiveOnePulseAndSpacedEventsOneEach) {
    // Events at 0, 100 and 200 ms leave the clock at 300. The last one sets the due time, 200 +
    // 300 = 500 ms, so 499 is still quiet.
    for (int i = 0; i < 3; ++i) {
        service->readEvent(R"(data: {"type":"pulse"})");
        clock.advance(100ms);
    }
    EXPECT_EQ(pulses, 0);
    clock.advance(199ms);
    EXPECT_EQ(pulses, 0);
    clock.advance(1ms); // 500 ms after the first event
    EXPECT_EQ(pulses, 1);

    for (int i = 0; i < 2; ++i) {
        service->readEvent(R"(data: {"type":"snapshot"})");
        clock.advance(400ms);
    }
    // 400 ms apart is longer than the debounce, so neither event overtakes the other: two more
    // pulses on top of the first.
    EXPECT_EQ(pulses, 3);
}

// The pulse was due at 300 ms and stop() came at 100. Its log line must be missing too, not just
// the callback.
TEST_F(SceneStreamTest, StopWithinTheDebounceCallsNothing) {
    service->readEvent(R"(data: {"type":"pulse"})");
    clock.advance(100ms);
    service->stop();
    clock.advance(500ms);
    EXPECT_EQ(pulses, 0);
    EXPECT_EQ(count(q("pulse → loadScene")), 0u);
}

TEST_F(SceneStreamTest, ADestroyedServiceIsNeverCalledBack) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    service->readEvent(R"(data: {"type":"pulse"})");
    // Leaves both an open stream and a pending debounce behind. Advancing the clock runs that wait
    // to its end, and what wakes up must not touch the destroyed service.
    service.reset();
    clock.advance(1s);
    EXPECT_EQ(pulses, 0);
    EXPECT_TRUE(stream->waitForNoClient());
}

// Drives the loop through `failures` refused connections and gives the waits it logged.
std::vector<QString> reconnectLines(const CapturedLog& log) {
    // Reads the debug lines logged so far, in the log's order, and cuts off their common start:
    // "[SceneStream] Reconnecting in 2s (attempt 2)" becomes "2s (attempt 2)".
    std::vector<QString> out;
    for (const auto& m : log.messages(LogLevel::debug))
        if (m.startsWith(QStringLiteral("[SceneStream] Reconnecting in ")))
            out.push_back(m.mid(QStringLiteral("[SceneStream] Reconnecting in ").size()));
    return out;
}

TEST_F(SceneStreamTest, WithThePathUpWaitsStayShort) {
    stream->refuse(500);
    service->connect(q("s1"), std::nullopt);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(waitForSleeper()) << i;
        // Longer than any of these waits, so one step ends whichever is pending.
        clock.advance(30s);
    }
    const auto lines = reconnectLines(*log);
    // At least five, because the loop goes on after the last step and may have logged another
    // wait.
    ASSERT_GE(lines.size(), 5u);
    // While the path is up the count starts over after the second attempt, so the waits alternate
    // between 1 and 2 seconds.
    const std::vector<QString> expected{q("1s (attempt 1)"), q("2s (attempt 2)"), q("1s (attempt 1)"),
                                        q("2s (attempt 2)"), q("1s (attempt 1)")};
    EXPECT_EQ(std::vector<QString>(lines.begin(), lines.begin() + 5), expected);
    EXPECT_GE(count(q("[SceneStream] HTTP 500")), 5u);
}

TEST_F(SceneStreamTest, WithThePathDownWaitsGrowTo30Seconds) {
    stream->refuse(500);
    service->connect(q("s1"), std::nullopt);
    // The monitor exists from connect() on, and this also guards the call below against a null
    // pointer.
    ASSERT_TRUE(monitor);
    monitor->report(false);
    QCoreApplication::processEvents();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(waitForSleeper()) << i;
        // Reported down again after each wait so no wake-up intervenes.
        clock.advance(30s);
    }
    const auto lines = reconnectLines(*log);
    ASSERT_GE(lines.size(), 7u);
    // With the path down the count keeps rising and the wait doubles: 1, 2, 4, 8, 16. The sixth
    // would be 32 seconds and is held at 30, as is the one after it.
    const std::vector<QString> expected{q("1s (attempt 1)"), q("2s (attempt 2)"),  q("4s (attempt 3)"),
                                        q("8s (attempt 4)"), q("16s (attempt 5)"), q("30s (attempt 6)"),
                                        q("30s (attempt 7)")};
    EXPECT_EQ(std::vector<QString>(lines.begin(), lines.begin() + 7), expected);
}

TEST_F(SceneStreamTest, AWaitLastsItsDelayUnlessThePathComesBack) {
    stream->refuse(500);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(waitForSleeper());
    ASSERT_TRUE(stream->waitForRefusals(1));
    // The probe comes after the wait and before the next connection, so none may have run at 999
    // ms.
    clock.advance(999ms);
    EXPECT_EQ(probes, 0);
    clock.advance(1ms);
    ASSERT_TRUE(stream->waitForRefusals(2));

    // Down, then back: the pending wait ends at once.
    ASSERT_TRUE(waitForSleeper());
    monitor->report(false);
    // Lets the service take in the loss before the path returns, so that it sees a change from
    // down to up.
    QCoreApplication::processEvents();
    monitor->report(true);
    ASSERT_TRUE(waitForLine(q("[SceneStream] Network path restored, waking retry")));
    // The clock has not moved since the second refusal, so it was the restored path that ended the
    // 2 second wait.
    EXPECT_TRUE(stream->waitForRefusals(3));
}

TEST_F(SceneStreamTest, AnUnreachableServerIsPolledEveryFiveSeconds) {
    serverAnswers = false;
    stream->refuse(500);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(waitForSleeper());
    // Ends the first retry wait. The probe then fails, and polling takes the place of the
    // connection attempt.
    clock.advance(1s);
    ASSERT_TRUE(
        waitForLine(q("[SceneStream] Server unreachable (captive portal?), polling until reachable")));
    EXPECT_EQ(probes, 1);
    // Probe 1 ran after the retry wait. Each round adds one after exactly 5 seconds, so the count
    // reaches 4, while the line about the unreachable server is logged just once.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitForSleeper());
        clock.advance(4999ms);
        EXPECT_EQ(probes, 1 + i);
        clock.advance(1ms);
        EXPECT_EQ(probes, 2 + i);
    }
    EXPECT_EQ(count(q("Server unreachable")), 1u);

    serverAnswers = true;
    // Both the probe and the stream must be ready before the clock moves, as a successful probe
    // leads straight to a connection.
    stream->accept();
    ASSERT_TRUE(waitForSleeper());
    clock.advance(5s);
    ASSERT_TRUE(waitForLine(q("[SceneStream] Server reachable again, reconnecting")));
    EXPECT_TRUE(stream->waitForClient());
}

// stop() does not take the wait off the clock. It runs out at 1 s and is followed by one probe,
// after which the loop finds itself stopped and ends: one refusal in total and no new wait in the
// following 60 seconds.
TEST_F(SceneStreamTest, StopDuringAWaitProbesOnceAndNeverReconnects) {
    stream->refuse(500);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(waitForSleeper());
    service->stop();
    clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 1);
    clock.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_EQ(stream->refusedCount(), 1);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

struct RefusalCase {
    const char* name;
    int status;
    const char* line;
};

class SceneStreamRefusalTest : public SceneStreamTest, public ::testing::WithParamInterface<RefusalCase> {};

// These statuses are final, unlike a 500: no retry wait follows. In the 401 case the environment's
// renewal fails by default, which makes it final as well. A later connect() to the same scene has
// to start a fresh loop and not be ignored as a repeat.
TEST_P(SceneStreamRefusalTest, EndsTheLoopUntilTheNextConnect) {
    stream->refuse(GetParam().status);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(waitForLine(QString::fromUtf8(GetParam().line)));
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleeperCount(), 0u);
    EXPECT_FALSE(service->isConnected());

    stream->accept();
    service->connect(q("s1"), std::nullopt);
    EXPECT_TRUE(stream->waitForClient());
}

INSTANTIATE_TEST_SUITE_P(Statuses, SceneStreamRefusalTest,
                         ::testing::Values(RefusalCase{"forbidden", 403, "[SceneStream] Auth failed (403)"},
                                           RefusalCase{"notFound", 404, "[SceneStream] Scene not found"},
                                           RefusalCase{"unauthorized", 401,
                                                       "[SceneStream] Auth failed (401)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneStreamTest, A401RenewsTheSignInOnceAndReconnectsWithTheNewToken) {
    // Changes the token and opens the server in one go, so the next attempt works just if it reads
    // the token again. The clock is never advanced, so the reconnection comes without a wait.
    environment.renew = [this] {
        environment.token = q("tok-2");
        stream->accept();
        return true;
    };
    stream->refuse(401);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    EXPECT_EQ(environment.renewals, 1);
    EXPECT_EQ(stream->connectRequests().back().header("Authorization").value_or(""), "Bearer tok-2");
}

TEST_F(SceneStreamTest, ASecond401InARowEndsTheLoop) {
    // The renewal reports success but the server keeps refusing. A renewal is tried once, and the
    // second 401 in a row ends the loop; otherwise the two would go round without a pause.
    environment.renew = [] { return true; };
    stream->refuse(401);
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(waitForLine(q("[SceneStream] Auth failed (401)"), 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(environment.renewals, 1);
    EXPECT_EQ(stream->refusedCount(), 2);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(SceneStreamTest, ACleanEndReconnectsAndCallsOnReconnect) {
    int reconnects = 0;
    service->setOnReconnect([&] { ++reconnects; });
    service->connect(q("s1"), q("h1"));
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    // The first connection is not a reconnection, so the callback stays quiet until the second
    // one.
    EXPECT_EQ(reconnects, 0);

    stream->close();
    ASSERT_TRUE(waitForLine(q("[SceneStream] Reconnecting in 1s (attempt 1)")));
    EXPECT_FALSE(service->isConnected());
    clock.advance(1s);
    ASSERT_TRUE(stream->waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return reconnects == 1; }));
    // The head given to connect() is kept and sent again.
    EXPECT_EQ(stream->connectRequests().back().queryValue(q("head")), q("h1"));
}

TEST_F(SceneStreamTest, ABrokenStreamIsALostConnection) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    // Unlike a clean close this is logged as a lost connection, but the retry that follows is the
    // same.
    stream->breakConnection();
    ASSERT_TRUE(waitForLine(q("[SceneStream] Connection lost: ")));
    EXPECT_TRUE(waitForLine(q("[SceneStream] Reconnecting in 1s (attempt 1)")));
}

// A stream whose server ends it inside a line was cut short on its way (a proxy), whatever the
// last chunk says.
TEST_F(SceneStreamTest, AStreamEndingInsideALineIsALostConnection) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    stream->sendRaw("data: {\"type\":");
    // The close itself is orderly; the unfinished line left in the buffer is what makes it a loss.
    stream->close();
    ASSERT_TRUE(waitForLine(q("[SceneStream] Connection lost: The stream ended inside a line")));
    EXPECT_TRUE(waitForLine(q("[SceneStream] Reconnecting in 1s (attempt 1)")));
}

TEST_F(SceneStreamTest, ALineWithoutEndIsALostConnection) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    const QByteArray chunk(64 * 1024, 'x');
    stream->sendRaw("data: ");
    // 18 chunks of 64 KiB are 1179648 bytes. With the six bytes of "data: " the line passes
    // 1048576 at the 16th chunk, so the last two are a margin. The limit keeps a line that never
    // ends from filling memory.
    for (int i = 0; i < 18; ++i) // past 1 MiB, and no line break
        stream->sendRaw(chunk);
    ASSERT_TRUE(waitForLine(q("[SceneStream] Connection lost: A line of the stream passed 1048576 bytes")));
    EXPECT_TRUE(waitForLine(q("[SceneStream] Reconnecting in 1s (attempt 1)")));
}

TEST_F(SceneStreamTest, ConnectingElsewhereClosesTheOldStreamQuietly) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));

    service->connect(q("s2"), std::nullopt);
    // Checked without waiting: connect() itself has to drop the connected state, before the new
    // stream is up.
    EXPECT_FALSE(service->isConnected());
    ASSERT_TRUE(stream->waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }));
    // The server sees the old connection go, and the log must not call it lost, since the service
    // closed it itself.
    EXPECT_TRUE(waitUntil([&] { return stream->connectedCount() == 1; }));
    EXPECT_EQ(stream->connectRequests().back().param(q("id")), q("s2"));
    EXPECT_EQ(count(q("Connection lost")), 0u);
    // hasConnectedOnce survives, so the new scene's first connection counts as a reconnection.
    EXPECT_TRUE(service->hasConnectedOnce());
}

TEST_F(SceneStreamTest, StopClosesTheStreamAndForgetsTheCallbacks) {
    service->connect(q("s1"), std::nullopt);
    ASSERT_TRUE(stream->waitForClient());
    service->stop();
    EXPECT_TRUE(stream->waitForNoClient());
    EXPECT_FALSE(service->sceneId().has_value());
    // An event read after stop() finds no callback left. Here it arrives late, whereas the earlier
    // stop test has it pending already.
    service->readEvent(R"(data: {"type":"pulse"})");
    clock.advance(1s);
    EXPECT_EQ(pulses, 0);
    EXPECT_EQ(count(q("Connection lost")), 0u);
}

TEST_F(SceneStreamTest, ConsoleLinesNotifyOnlyOnChange) {
    int changes = 0;
    QObject::connect(service.get(), &SceneStreamService::consoleLinesChanged, [&] { ++changes; });
    auto line = tarvik::model::ConsoleLine::make(q("hello"), q("stdout"), 1.5);
    service->setConsoleLines({{q("job-1"), {line}}});
    // The same contents in a new map: the comparison is by value, so the second call emits nothing
    // and the count stays at 1.
    service->setConsoleLines({{q("job-1"), {line}}});
    EXPECT_EQ(changes, 1);
}

} // namespace
