/*
 * Runs a UserStreamService against a fake server's event stream and checks when it connects, how
 * long it waits before another try and when it reloads the world list. The service's waits run on
 * a manual clock, while network traffic arrives through the event loop. The tests therefore
 * alternate between waiting for the service to reach a state and advancing the clock past its next
 * deadline. The account comes from the settings and the token from the environment; results show
 * in the load counter, the stream's connection counts and the captured log.
 */
#include "services/live/UserStreamService.h"

#include "LiveTestSupport.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "support/CapturedLog.h"
#include "support/FakeServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tarvik::model::LogLevel;
using tarvik::model::ManualClock;
using tarvik::model::Settings;
using tarvik::services::ServerConfig;
using tarvik::services::live::UserStreamService;
using tarvik::testing::CapturedLog;
using tarvik::testing::EventStream;
using tarvik::testing::FakeServer;
using tarvik::testing::FakeStreamEnvironment;
using tarvik::testing::waitUntil;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

class UserStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body but still run TearDown, which copes
        // with a service that was not yet created.
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(server.start());
        environment.serverURL = server.baseUrl().toString();
        stream = server.eventStream(q("/api/me/stream"));
        settings = std::make_unique<Settings>(folder.path(), Settings::Kind::shared);
        // The account has to be stored before a test calls start, because the service reads it
        // from these settings.
        setAccount(q("https://a.example|u1"));
        log = std::make_shared<CapturedLog>();
        tarvik::model::setLogSink(log);
        UserStreamService::Options o;
        // The environment, settings and clock are handed over as plain pointers into the fixture,
        // so they must outlive the service.
        o.environment = &environment;
        o.sharedDefaults = settings.get();
        o.clock = &clock;
        // A QCoro task runs at once up to its first suspension, so the counter has already gone up
        // when this call returns.
        o.loadWorldList = [this]() -> QCoro::Task<void> {
            ++loads;
            co_return;
        };
        service = std::make_unique<UserStreamService>(std::move(o));
    }
    void TearDown() override {
        // The service goes first, while the log sink and the objects it points to still exist.
        service.reset();
        tarvik::model::setLogSink(nullptr);
    }

    void setAccount(const QString& id) { settings->setText(ServerConfig::activeAccountKey, id); }
    void hello() { stream->sendData(R"({"type":"hello"})"); }
    // Tests call this before advancing the clock: an advance made before the service has begun its
    // sleep would not count towards that sleep.
    bool waitForSleeper() {
        return waitUntil([&] { return clock.sleeperCount() > 0; });
    }

    QTemporaryDir folder;
    FakeServer server;
    std::shared_ptr<EventStream> stream;
    FakeStreamEnvironment environment;
    ManualClock clock;
    std::unique_ptr<Settings> settings;
    std::shared_ptr<CapturedLog> log;
    std::unique_ptr<UserStreamService> service;
    int loads = 0;
};

TEST_F(UserStreamTest, TwoStartsForOneAccountOpenOneConnectionAndHelloLoadsNothing) {
    service->start();
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    hello();
    QCoreApplication::processEvents();
    // No sleeper may appear, since a pending load would show up as one. The 300 ms here are real
    // time, and the check uses them up whenever it succeeds, so they are kept short.
    EXPECT_FALSE(waitUntil([&] { return clock.sleeperCount() > 0; }, 300ms));
    clock.advance(1s);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(stream->connectionCount(), 1);
    const auto request = stream->connectRequests().front();
    EXPECT_EQ(request.header("Authorization").value_or(""), "Bearer tok-1");
    EXPECT_EQ(request.header("Accept").value_or(""), "text/event-stream");
}

TEST_F(UserStreamTest, AnAccountSwitchReconnectsAndItsHelloLoadsOnceAfterTheDebounce) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    setAccount(q("https://b.example|u2"));
    environment.token = q("tok-b");
    // The same call that does nothing for an unchanged account replaces the connection here,
    // because the stored account differs.
    service->start();
    ASSERT_TRUE(stream->waitForConnections(2));
    // Two connections were made in total but one is open, so the old account's stream has been
    // closed.
    EXPECT_TRUE(waitUntil([&] { return stream->connectedCount() == 1; }));
    EXPECT_TRUE(service->catchUpOnHello());

    hello();
    ASSERT_TRUE(waitForSleeper());
    // The flag is used up by the first hello, so later hellos on this connection load nothing.
    EXPECT_FALSE(service->catchUpOnHello());
    // The debounce is 300 ms: nothing at 299, one load at 300.
    clock.advance(299ms);
    EXPECT_EQ(loads, 0);
    clock.advance(1ms);
    EXPECT_EQ(loads, 1);
    // A catch-up logs the same line as a memberships event.
    EXPECT_EQ(log->matching(q("[UserStream] memberships → refresh world list")).size(), 1u);
    EXPECT_EQ(stream->connectRequests().back().header("Authorization").value_or(""), "Bearer tok-b");
}

TEST_F(UserStreamTest, ACleanEndReconnectsAfterOneSecondAndCatchesUp) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    stream->close();
    ASSERT_TRUE(waitForSleeper());
    // An orderly end by the server waits 1 s, shorter than the 2 s after a first failure.
    clock.advance(999ms);
    EXPECT_EQ(stream->connectionCount(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(stream->waitForConnections(2));
    hello();
    ASSERT_TRUE(waitForSleeper());
    clock.advance(300ms);
    EXPECT_EQ(loads, 1);
}

TEST_F(UserStreamTest, FailuresBackOffAndACleanEndResetsTheWait) {
    stream->refuse(500);
    service->start();
    // Waits of 2, 4, 8, 16, then 30 s from the fifth failure on.
    for (int seconds : {2, 4, 8, 16, 30, 30}) {
        ASSERT_TRUE(waitForSleeper());
        const int before = stream->refusedCount();
        clock.advance(std::chrono::seconds(seconds) - 1ms);
        QCoreApplication::processEvents();
        EXPECT_EQ(stream->refusedCount(), before) << seconds;
        clock.advance(1ms);
        ASSERT_TRUE(stream->waitForRefusals(before + 1)) << seconds;
    }
    // There were seven refusals, the first attempt and six retries. The server may count the last
    // one before the service has logged it, so six lines are enough.
    EXPECT_GE(log->matching(q("[UserStream] HTTP 500")).size(), 6u);

    stream->accept();
    // The seventh refusal left the service in another 30 s wait, which has to pass before it sees
    // that the server accepts again.
    ASSERT_TRUE(waitForSleeper());
    clock.advance(30s);
    ASSERT_TRUE(stream->waitForClient());
    stream->close();
    ASSERT_TRUE(waitForSleeper());
    const int connections = stream->connectionCount();
    // One second is enough only if the clean end has reset the back-off; a wait carried over would
    // be 30 s.
    clock.advance(1s);
    EXPECT_TRUE(stream->waitForConnections(connections + 1));
}

TEST_F(UserStreamTest, AStreamThatBreaksAfter200IsAFailure) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    stream->breakConnection();
    // The response had already begun with 200, so the failure shows as a lost connection and not
    // as an HTTP status.
    ASSERT_TRUE(waitUntil([&] { return !log->matching(q("[UserStream] Connection lost: ")).empty(); }));
    ASSERT_TRUE(waitForSleeper());
    clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(stream->connectionCount(), 1); // the wait after one failure is 2 s
    clock.advance(1s);
    EXPECT_TRUE(stream->waitForConnections(2));
}

TEST_F(UserStreamTest, ALineWithoutEndIsDroppedAndTheStreamReconnectsAfterItsWait) {
    // Two lines past the longest a stream may send: one that never ends, one that ends too late.
    for (bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "ends too late" : "never ends");
        service->start();
        ASSERT_TRUE(stream->waitForClient());
        const int connections = stream->connectionCount();
        // Without this the second pass would find the first pass's message and go on too early.
        log->clear();
        // The line is 1,572,870 bytes long. Sixteen pieces of 65,536 bytes make exactly 1,048,576,
        // so the seventeenth passes the limit, long before the line end that the second pass puts
        // into the last piece.
        QByteArray huge = "data: " + QByteArray(1536 * 1024, 'x');
        if (ends)
            huge += "\n\n";
        for (qsizetype at = 0; at < huge.size(); at += 64 * 1024)
            stream->sendRaw(huge.mid(at, 64 * 1024));
        // The lambda after the assertion runs only when it fails and then lists the captured
        // messages.
        ASSERT_TRUE(waitUntil([&] { return !log->matching(q("passed 1048576 bytes")).empty(); })) << [&] {
            QStringList all;
            for (const QString& m : log->messages())
                all << m;
            return all.join(u'\n').toStdString();
        }();
        ASSERT_TRUE(waitForSleeper());
        clock.advance(1s);
        QCoreApplication::processEvents();
        EXPECT_EQ(stream->connectionCount(), connections); // the wait after one failure is 2 s
        clock.advance(1s);
        EXPECT_TRUE(stream->waitForConnections(connections + 1));
        service->stop();
        // The old connection must be gone, or the next pass's waitForClient could be satisfied by
        // it.
        ASSERT_TRUE(waitUntil([&] { return stream->connectedCount() == 0; }));
    }
}

TEST_F(UserStreamTest, RefusalsEndTheStreamUntilItIsStartedAgain) {
    for (int status : {403, 404}) {
        log->clear();
        stream->refuse(status);
        // A refused stream still counts as started for its account, so the second pass needs the
        // stop before start has any effect.
        service->stop();
        service->start();
        ASSERT_TRUE(waitUntil([&] {
            return !log->matching(QStringLiteral("[UserStream] HTTP %1 — not reconnecting").arg(status))
                        .empty();
        })) << status;
        QCoreApplication::processEvents();
        // No sleeper means that no retry is planned, unlike after a 500.
        EXPECT_EQ(clock.sleeperCount(), 0u) << status;
        service->start(); // same account: nothing
        QCoreApplication::processEvents();
        EXPECT_EQ(environment.renewals, 0);
    }
    const int refused = stream->refusedCount();
    stream->accept();
    service->stop();
    service->start();
    EXPECT_TRUE(stream->waitForClient());
    EXPECT_EQ(stream->refusedCount(), refused);
}

TEST_F(UserStreamTest, A401RenewsOnceThenStops) {
    environment.renew = [this] {
        environment.token = q("tok-2");
        return true;
    };
    stream->refuse(401);
    service->start();
    // The clock stands still in this test, so the second request follows the renewal directly and
    // not after a back-off.
    ASSERT_TRUE(waitUntil([&] { return stream->refusedCount() == 2; }));
    // The line is logged for both 401 answers, including the one that leads to a renewal.
    ASSERT_TRUE(
        waitUntil([&] { return log->matching(q("[UserStream] HTTP 401 — not reconnecting")).size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(environment.renewals, 1);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(UserStreamTest, NoTokenMeansNoConnection) {
    environment.token.reset();
    service->start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(stream->waitForClient(1, 300ms));
    // The server saw no request at all, so a missing token is noticed before anything is sent.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UserStreamTest, ABurstOfMembershipEventsGivesOneLoad) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    for (int i = 0; i < 5; ++i) {
        stream->sendData(R"({"type":"memberships","org":"w1"})");
        // Every event starts a sleep of its own and the replaced ones stay on the clock until they
        // are due, so the count grows by one each time.
        ASSERT_TRUE(waitUntil([&] { return static_cast<int>(clock.sleeperCount()) == i + 1; }));
        clock.advance(50ms);
    }
    // The fifth event came at 200 ms and is due at 500. The loop ends at 250, so this reaches 549.
    // The four earlier sleeps run out between 300 and 450 without loading.
    clock.advance(299ms);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(log->matching(q("memberships → refresh world list")).size(), 1u);
}

TEST_F(UserStreamTest, LinesThatAreNotEventsAreIgnored) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    stream->sendEvent({"memberships", {}, "{}", {}});
    // The JSON is a valid memberships message, but without a space after the colon the line is not
    // taken as one.
    stream->sendRaw("data:{\"type\":\"memberships\"}\n\n");
    stream->sendRaw("data: not json\n\n");
    // A type that is not a string is passed over without a warning, as is the unknown one below.
    stream->sendRaw("data: {\"type\":7}\n\n");
    stream->sendData(R"({"type":"unknown"})");
    EXPECT_FALSE(waitUntil([&] { return clock.sleeperCount() > 0; }, 300ms));
    EXPECT_TRUE(log->messages(LogLevel::warn).empty());
}

TEST_F(UserStreamTest, StopDuringABackOffEndsTheLoopAndDropsAPendingLoad) {
    service->start();
    ASSERT_TRUE(stream->waitForClient());
    stream->sendData(R"({"type":"memberships"})");
    ASSERT_TRUE(waitForSleeper());
    stream->close();
    // Two sleeps are now pending: the 300 ms debounce and the 1 s wait before reconnecting.
    ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 2; }));
    service->stop();
    // A minute is well past both deadlines, so either would have shown its effect by now if stop
    // had left it running.
    clock.advance(1min);
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(stream->connectionCount(), 1);
}

} // namespace
