#include "services/LoggingService.h"

#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "support/FakeServer.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <thread>

using namespace std::chrono_literals;
using tarvik::model::ManualClock;
using tarvik::model::Settings;
using tarvik::model::TKDate;
using tarvik::services::LogAccountProvider;
using tarvik::services::LogDestination;
using tarvik::services::LogError;
using tarvik::services::LogFlagProvider;
using tarvik::services::LoggingService;
using tarvik::services::NetworkMonitor;
using tarvik::services::ServerConfig;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

struct FakeAccounts : LogAccountProvider {
    std::optional<QString> userId;
    std::map<QString, QString> tokens; // server address → token
    std::optional<QString> currentUserId() const override { return userId; }
    std::optional<QString> token(const LogDestination& d) const override {
        const auto it = tokens.find(d.serverURL);
        if (it == tokens.end())
            return std::nullopt;
        return it->second;
    }
};

struct FakeFlags : LogFlagProvider {
    bool on = true;
    bool debugLoggingEnabled() const override { return on; }
};

struct FakeMonitor : NetworkMonitor {
    void start() override {}
    void report(bool usable) { Q_EMIT pathChanged(usable); }
};

std::string str(const boost::json::value& v) {
    return std::string(v.as_string());
}

QStringList messagesOf(const Request& r) {
    QStringList out;
    const boost::json::value body = r.json();
    for (const auto& e : body.at("logs").as_array())
        out.append(QString::fromStdString(str(e.at("message"))));
    return out;
}

QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i < to; ++i)
        out.append(QStringLiteral("m%1").arg(i));
    return out;
}

class Logging : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.respond("POST", q("/api/logs"), Response::empty(201));
        serverURL = server.baseUrl().toString();
        settings.setText(ServerConfig::activeServerKey, serverURL);
        accounts->tokens[serverURL] = q("tok-1");
        accounts->userId = q("user-7");
        make();
    }
    void TearDown() override { service.reset(); }

    void make() {
        service.reset();
        LoggingService::Options options;
        options.sharedDefaults = &settings;
        options.clock = &clock;
        auto m = std::make_unique<FakeMonitor>();
        monitor = m.get();
        options.monitor = std::move(m);
        options.lineWriter = [this](const QString& line) {
            std::lock_guard lock(linesMutex);
            lines.append(line);
        };
        options.appVersion = q("1.2.3");
        service = std::make_unique<LoggingService>(std::move(options));
        service->startNetworkMonitor();
        service->setAccountProvider(accounts);
        service->setFlagProvider(flags);
    }
    // Lets the queueing steps of earlier log calls run.
    void settle() { QCoreApplication::processEvents(); }
    // Lets the client take in the answers of its uploads, as a quiet moment would.
    void waitForUploads() {
        QDeadlineTimer deadline(5000);
        while (service->uploadsInFlight() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        EXPECT_EQ(service->uploadsInFlight(), 0u);
    }
    void logMany(int from, int to) {
        for (int i = from; i < to; ++i)
            service->warn(QStringLiteral("m%1").arg(i), q("Test"));
        settle();
    }
    QStringList pendingMessages() const {
        QStringList out;
        for (const auto& e : service->pendingLogs())
            out.append(e.message);
        return out;
    }
    QList<Request> uploads() const { return server.requestsTo("POST", q("/api/logs")); }

    QTemporaryDir dir;
    Settings settings{dir.path(), Settings::Kind::shared};
    ManualClock clock{TKDate::fromReference(800000000.123)};
    FakeServer server;
    QString serverURL;
    std::shared_ptr<FakeAccounts> accounts = std::make_shared<FakeAccounts>();
    std::shared_ptr<FakeFlags> flags = std::make_shared<FakeFlags>();
    FakeMonitor* monitor = nullptr;
    std::mutex linesMutex;
    QStringList lines;
    std::unique_ptr<LoggingService> service;
};

} // namespace

TEST(LogMasking, RedactsTokensAndBearerCredentials) {
    const std::pair<const char*, const char*> cases[] = {
        {"GET /x?access_token=abc123&b=1", "GET /x?access_token=<redacted>&b=1"},
        {"/x?a=1&token=abc#frag", "/x?a=1&token=<redacted>#frag"},
        {"/x?Refresh_Token=xyz rest", "/x?Refresh_Token=<redacted> rest"},
        {"/x?ID_TOKEN=a.b.c", "/x?ID_TOKEN=<redacted>"},
        {"Authorization: Bearer eyJ.a-b_c~d+e/f=", "Authorization: Bearer <redacted>"},
        {"BEARER   xyz and bearer\tabc", "BEARER   <redacted> and bearer\t<redacted>"},
        {"?token=one&access_token=two", "?token=<redacted>&access_token=<redacted>"},
        // Signed storage links, passwords and keys in a query.
        {"PUT https://b.example/k?X-Amz-Credential=AKIA/x&X-Amz-Signature=9f8e&X-Amz-Expires=60",
         "PUT https://b.example/k?X-Amz-Credential=<redacted>&X-Amz-Signature=<redacted>&X-Amz-Expires=60"},
        {"/blob?sv=2020&sig=abc%2Bdef&se=1", "/blob?sv=2020&sig=<redacted>&se=1"},
        {"/login?user=a&password=hunter2", "/login?user=a&password=<redacted>"},
        {"/x?API_KEY=k1&apikey=k2", "/x?API_KEY=<redacted>&apikey=<redacted>"},
        // Basic credentials ("user:pass"), and user information in a URL.
        {"Authorization: Basic dXNlcjpwYXNz", "Authorization: Basic <redacted>"},
        {"basic YTpi and more", "basic <redacted> and more"},
        {"fetch https://me:s3cret@host.example/x", "fetch https://me:<redacted>@host.example/x"},
        {"a basic setup", "a basic setup"},
        {"Basic YWJj", "Basic YWJj"},
        {"/x?signature_version=2&passwords=1", "/x?signature_version=2&passwords=1"},
        // Not a token parameter, not a credential: left alone.
        {"/x?mytoken=abc&tokens=2", "/x?mytoken=abc&tokens=2"},
        // Outside a query: in free text, in a fragment, in JSON (also quoted inside a text).
        {"token=abc", "token=<redacted>"},
        {"login failed password=hunter2 for a", "login failed password=<redacted> for a"},
        {"(password=p1; user=a)", "(password=<redacted> user=a)"}, // the whole word goes
        {"https://h.example/cb#access_token=abc&token_type=bearer&state=s",
         "https://h.example/cb#access_token=<redacted>&token_type=bearer&state=s"},
        {R"({"token": "abc.def", "user": "a"})", R"({"token": "<redacted>", "user": "a"})"},
        {R"({"Access_Token":"x\"y","password" : "p"})",
         R"({"Access_Token":"<redacted>","password" : "<redacted>"})"},
        {R"(body "{\"token\":\"abc\",\"n\":1}")", R"(body "{\"token\":\"<redacted>\",\"n\":1}")"},
        {R"({"token": "", "tokens": "t", "mytoken": "m", "token": 5})",
         R"({"token": "", "tokens": "t", "mytoken": "m", "token": 5})"},
        {"my_password=x mytoken=y x-token=z", "my_password=x mytoken=y x-token=z"},
        {"cfg.token=z", "cfg.token=<redacted>"},
        // Written with a colon, under the names OAuth and programs use, in an Authorization header of
        // any scheme, and inside an address percent-encoded in another one.
        {"login password: hunter2 for a", "login password: <redacted> for a"},
        {"password:hunter2", "password:<redacted>"},
        {"POST /oauth/token client_secret=s3cr3t&code=1",
         "POST /oauth/token client_secret=<redacted>&code=1"},
        {R"({"accessToken": "a.b.c", "refreshToken": "r1", "user": "a"})",
         R"({"accessToken": "<redacted>", "refreshToken": "<redacted>", "user": "a"})"},
        {R"({\"clientSecret\":\"cs\"})", R"({\"clientSecret\":\"<redacted>\"})"},
        {"/cb?refreshToken=r1&idToken=i1&x=1", "/cb?refreshToken=<redacted>&idToken=<redacted>&x=1"},
        {"Authorization: Token abc123", "Authorization: Token <redacted>"},
        {"authorization: abc123, next", "authorization: <redacted>, next"},
        {R"({"Authorization": "Token abc"})", R"({"Authorization": "<redacted>"})"},
        {"GET /login?next=%2Fcb%3Ftoken%3Dabc%252Bdef%26state%3D1",
         "GET /login?next=%2Fcb%3Ftoken%3D<redacted>%26state%3D1"},
        {"next=https%3A%2F%2Fh%2Fcb%23access_token%3Dxyz",
         "next=https%3A%2F%2Fh%2Fcb%23access_token%3D<redacted>"},
        {"next=%2Fcb%3Fa%3D1%26Password%3Dp", "next=%2Fcb%3Fa%3D1%26Password%3D<redacted>"},
        {"next=%2Fcb%3Fmytoken%3Dm%26tokens%3D2", "next=%2Fcb%3Fmytoken%3Dm%26tokens%3D2"},
        {"tokens: 3, mytoken: 4", "tokens: 3, mytoken: 4"},
        {"/x?token=&b=1", "/x?token=&b=1"},
        {"bearer", "bearer"},
        {"no secrets here", "no secrets here"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(tarvik::services::redactSecrets(q(in)), q(out)) << in;
}

TEST(LogFlag, CurrentWorldDecidesElseAnyWorld) {
    using tarvik::services::FeatureFlags;
    const FeatureFlags on{{q("debugLogging"), true}};
    const FeatureFlags off{{q("debugLogging"), false}};
    const FeatureFlags other{{q("somethingElse"), true}};
    struct Case {
        const char* name;
        std::optional<FeatureFlags> current;
        std::vector<FeatureFlags> worlds;
        bool expected;
    };
    const Case cases[] = {
        {"current on", on, {off}, true},
        {"current off, another on", off, {on}, false},
        {"current without the flag", other, {on}, false},
        {"no current, one of many on", std::nullopt, {other, off, on}, true},
        {"no current, none on", std::nullopt, {other, off}, false},
        {"nothing at all", std::nullopt, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvik::services::debugLoggingEnabled(c.current, c.worlds), c.expected) << c.name;
}

TEST_F(Logging, LineFormat) {
    service->debug(q("hello"), q("T"));
    service->info(q("plain"), q("T"));
    service->warn(q("careful"), q("T"));
    service->error(q("failed"),
                   LogError{q("Error Domain=x Code=3 ?token=s3cret"), q("Nice text"), std::nullopt}, q("T"));
    service->error(q("failed bare"), std::nullopt, q("T"));
    const char* expected[] = {
        R"(\[INFO\] \[DEBUG\] hello)", R"(\[INFO\] plain)",
        R"(\[WARN\] careful)",         R"(\[ERROR\] failed - Error Domain=x Code=3 \?token=<redacted>)",
        R"(\[ERROR\] failed bare)",
    };
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QRegularExpression re(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.123\] )") + q(expected[i]) +
                                    QStringLiteral("$"));
        EXPECT_TRUE(re.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }

    // A name from outside stays on its line: no forged line, no escape sequence for a terminal.
    lines.clear();
    service->warn(q("Cannot read a\n[12:00:00.000] [ERROR] forged \x1b[2J\u202Eexe.txt"), q("T"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(q("Cannot read a\\n[12:00:00.000] [ERROR] forged \\x1b[2J\\u202eexe.txt")))
        << lines[0].toStdString();
}

TEST(LogEscaping, ControlCharactersOfNamesAreEscaped) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"plain name.txt", "plain name.txt"},
        {u"caf\u00e9 \U0001F600", "caf\u00e9 \U0001F600"},
        {u"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
        {u"\x1b[31mred\x7f\x85", "\\x1b[31mred\\x7f\\x85"},
        {u"back\\slash", "back\\\\slash"},
        {u"sep\u2028ara\u2029tor \u2066iso\u2069", "sep\\u2028ara\\u2029tor \\u2066iso\\u2069"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(tarvik::model::escapedForLog(QString::fromUtf16(in)), QString::fromUtf8(out)) << out;
    EXPECT_EQ(tarvik::model::escapedControlCharacters(q("a\\b\nc")), q("a\\b\\nc"));
}

TEST_F(Logging, FlagDecidesWhatIsQueued) {
    flags->on = false;
    service->warn(q("w"), q("T"));
    service->info(q("i"), q("T"));
    service->debug(q("d"), q("T"));
    service->error(q("e"), std::nullopt, q("T"));
    settle();
    EXPECT_EQ(lines.size(), 4) << "every level is written";
    EXPECT_EQ(pendingMessages(), QStringList{q("e")});

    flags->on = true;
    service->debug(q("d2 Bearer abc.def"), q("T"));
    settle();
    const auto pending = service->pendingLogs();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].level, tarvik::services::LogLevel::info);
    EXPECT_EQ(pending[1].message, q("[DEBUG] d2 Bearer <redacted>"));
}

TEST_F(Logging, UploadedEntryShape) {
    service->error(
        q("upload failed: https://h/x?access_token=zz"),
        LogError{q("full description"), q("The operation failed ?token=abc"), q("{reason = \"Bearer qq\"}")},
        q("SceneStream"),
        {{q("sceneId"), q("s1")},
         {q("orgId"), q("o1")},
         {q("conversationId"), q("c1")},
         {q("other"), q("x")}});
    settle();
    accounts->userId.reset();
    service->warn(q("plain"), q("API"));
    settle();
    service->flush();
    const auto request = server.waitForRequest("POST", q("/api/logs"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(request->bearerToken(), QByteArray("tok-1"));

    const auto logs = request->json().at("logs").as_array();
    ASSERT_EQ(logs.size(), 2u);
    const auto& first = logs[0].as_object();
    EXPECT_EQ(str(first.at("level")), "error");
    EXPECT_EQ(str(first.at("message")), "upload failed: https://h/x?access_token=<redacted>");
    EXPECT_EQ(str(first.at("error")), "The operation failed ?token=<redacted>");
    EXPECT_EQ(str(first.at("stack")), "{reason = \"Bearer <redacted>\"}");
    EXPECT_EQ(str(first.at("timestamp")), "2026-05-09T06:13:20Z");
    const auto& context = first.at("context").as_object();
    EXPECT_EQ(str(context.at("userId")), "user-7");
    EXPECT_EQ(str(context.at("sceneId")), "s1");
    EXPECT_EQ(str(context.at("orgId")), "o1");
    EXPECT_EQ(str(context.at("conversationId")), "c1");
    EXPECT_EQ(str(context.at("view")), "SceneStream");
    EXPECT_EQ(str(context.at("device")), "macOS");
    EXPECT_EQ(str(context.at("appVersion")), "1.2.3");
    EXPECT_EQ(str(context.at("buildNumber")), "unknown");
    EXPECT_TRUE(context.contains("osVersion"));
    EXPECT_EQ(context.size(), 9u) << "metadata keys other than the three ids are not used";

    const auto& second = logs[1].as_object();
    EXPECT_EQ(str(second.at("level")), "warn");
    EXPECT_FALSE(second.contains("error"));
    EXPECT_FALSE(second.contains("stack"));
    EXPECT_FALSE(second.at("context").as_object().contains("userId")) << "nobody signed in";
    EXPECT_FALSE(second.at("context").as_object().contains("sceneId"));
}

TEST_F(Logging, TenthEntryUploadsAtOnce) {
    logMany(0, 9);
    EXPECT_EQ(service->pendingLogs().size(), 9u);
    EXPECT_EQ(server.requestCount(), 0);
    logMany(9, 10);
    const auto requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]), numbered(0, 10));
    EXPECT_TRUE(service->pendingLogs().empty());
}

TEST_F(Logging, SmallQueueWaitsForThirtyQuietSeconds) {
    logMany(0, 9);
    clock.advance(29s);
    EXPECT_EQ(service->pendingLogs().size(), 9u) << "not yet";
    clock.advance(1s);
    auto requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]), numbered(0, 9));
    waitForUploads();

    // Each entry postpones the upload again.
    server.clearRequests();
    logMany(20, 21);
    clock.advance(20s);
    logMany(21, 22);
    clock.advance(20s);
    EXPECT_EQ(pendingMessages(), numbered(20, 22));
    clock.advance(10s);
    requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]), numbered(20, 22));
}

TEST_F(Logging, TenthEntryJustBeforeTheTimerUploadsAllTen) {
    logMany(0, 9);
    clock.advance(29s);
    logMany(9, 10);
    auto requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]).size(), 10);
    clock.advance(5s); // the old timer runs out over an empty queue
    settle();
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Logging, OfflineEntriesWaitForTheReconnection) {
    monitor->report(false);
    logMany(0, 30);
    clock.advance(60s);
    settle();
    EXPECT_EQ(service->pendingLogs().size(), 30u);
    EXPECT_EQ(server.requestCount(), 0);

    monitor->report(true);
    auto requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]), numbered(0, 30)) << "one request with everything";

    // A usable path after a usable one is no reconnection.
    server.clearRequests();
    logMany(40, 42);
    monitor->report(true);
    settle();
    EXPECT_EQ(service->pendingLogs().size(), 2u);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Logging, OfflineQueueKeepsTheNewestHundred) {
    monitor->report(false);
    logMany(0, 130);
    EXPECT_EQ(pendingMessages(), numbered(30, 130));
    monitor->report(true);
    const auto requests = server.waitForRequests("POST", q("/api/logs"), 1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]), numbered(30, 130));
}

TEST_F(Logging, WithoutATokenEverythingIsDropped) {
    accounts->tokens.clear();
    service->error(q("e1"), std::nullopt, q("T"));
    logMany(0, 3);
    clock.advance(30s);
    settle();
    EXPECT_TRUE(service->pendingLogs().empty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Logging, FailedBatchGoesBackAheadOfNewEntries) {
    auto gate = server.gate();
    server.route("POST", q("/api/logs"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("down"));
    });
    logMany(0, 10);
    ASSERT_TRUE(gate->waitForWaiters(1));
    logMany(10, 13);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return service->pendingLogs().size() == 13; }));
    EXPECT_EQ(pendingMessages(), numbered(0, 13));
    EXPECT_EQ(server.requestCount(), 1) << "no new flush is scheduled for the failed batch";
}

TEST_F(Logging, FailedBatchIsDroppedWhenAHundredWait) {
    auto gate = server.gate();
    std::atomic<bool> answered = false;
    server.route("POST", q("/api/logs"), [gate, &answered](const Request&) {
        gate->wait();
        answered = true;
        return Response::error(500, q("down"));
    });
    logMany(0, 10);
    ASSERT_TRUE(gate->waitForWaiters(1));
    monitor->report(false);
    logMany(10, 110);
    EXPECT_EQ(service->pendingLogs().size(), 100u);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    // The failed batch would show up at the front within moments; it must not.
    EXPECT_FALSE(waitUntil([&] { return service->pendingLogs().size() > 100; }, 500ms));
    EXPECT_EQ(pendingMessages(), numbered(10, 110));

    server.respond("POST", q("/api/logs"), Response::empty(201));
    server.clearRequests();
    monitor->report(true);
    const auto request = server.waitForRequest("POST", q("/api/logs"));
    ASSERT_TRUE(request);
    EXPECT_EQ(messagesOf(*request), numbered(10, 110));
}

TEST_F(Logging, AFailedBatchPutBackKeepsTheQueueWithinAHundred) {
    auto gate = server.gate();
    server.route("POST", q("/api/logs"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("down"));
    });
    monitor->report(false);
    logMany(0, 100);
    monitor->report(true); // the hundred leave in one batch
    ASSERT_TRUE(gate->waitForWaiters(1));
    monitor->report(false);
    logMany(100, 199); // 99 wait beside the batch in flight
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return service->uploadsInFlight() == 0; }));
    settle();
    // The batch went back ahead of the newer entries, and the oldest beyond a hundred went.
    EXPECT_EQ(pendingMessages(), numbered(99, 199));
}

TEST_F(Logging, TheDestinationIsKeptUntilItsKeysChange) {
    FakeServer other;
    ASSERT_TRUE(other.start());
    other.respond("POST", q("/api/logs"), Response::empty(201));
    const QString otherURL = other.baseUrl().toString();
    accounts->tokens[otherURL] = q("tok-2");

    // Another writer of the file: this object hears of it only when it reads the file again.
    Settings elsewhere{dir.path(), Settings::Kind::shared};
    elsewhere.setText(ServerConfig::activeServerKey, otherURL);
    service->error(q("before the re-read"), std::nullopt, q("T"));
    settings.reload();
    service->error(q("after the re-read"), std::nullopt, q("T"));
    settle();
    service->flush();

    const auto first = server.waitForRequest("POST", q("/api/logs"));
    const auto second = other.waitForRequest("POST", q("/api/logs"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(messagesOf(*first), QStringList{q("before the re-read")});
    EXPECT_EQ(messagesOf(*second), QStringList{q("after the re-read")});
}

TEST_F(Logging, TransportErrorPutsTheBatchBack) {
    server.route("POST", q("/api/logs"), [](const Request&) { return Response::dropConnection(); });
    logMany(0, 10);
    ASSERT_TRUE(server.waitForRequest("POST", q("/api/logs")));
    ASSERT_TRUE(waitUntil([&] { return service->pendingLogs().size() == 10; }));
    EXPECT_EQ(pendingMessages(), numbered(0, 10));

    // 200 is not the success status of this endpoint either.
    server.respond("POST", q("/api/logs"), Response::empty(200));
    server.clearRequests();
    service->flush();
    ASSERT_TRUE(server.waitForRequest("POST", q("/api/logs")));
    ASSERT_TRUE(waitUntil([&] { return service->pendingLogs().size() == 10; }));
}

TEST_F(Logging, EntriesGoToTheServerTheyWereLoggedUnder) {
    FakeServer other;
    ASSERT_TRUE(other.start());
    other.respond("POST", q("/api/logs"), Response::empty(201));
    const QString otherURL = other.baseUrl().toString();
    accounts->tokens[otherURL] = q("tok-2");

    service->error(q("under first 1"), std::nullopt, q("T"));
    service->error(q("under first 2"), std::nullopt, q("T"));
    settings.setText(ServerConfig::activeServerKey, otherURL); // the user switches server
    settings.setText(ServerConfig::activeAccountKey, otherURL + q("|u2"));
    service->error(q("under second"), std::nullopt, q("T"));
    settle();
    service->flush();

    const auto first = server.waitForRequest("POST", q("/api/logs"));
    const auto second = other.waitForRequest("POST", q("/api/logs"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(messagesOf(*first), (QStringList{q("under first 1"), q("under first 2")}));
    EXPECT_EQ(first->bearerToken(), QByteArray("tok-1"));
    EXPECT_EQ(messagesOf(*second), QStringList{q("under second")});
    EXPECT_EQ(second->bearerToken(), QByteArray("tok-2"));
}

TEST_F(Logging, UnusableServerAddressLosesTheBatch) {
    for (const char* address : {"not a url", "ftp://files.example", "https://"}) {
        SCOPED_TRACE(address);
        settings.setText(ServerConfig::activeServerKey, q(address));
        accounts->tokens[q(address)] = q("tok-x");
        service->error(q("e"), std::nullopt, q("T"));
        settle();
        service->flush();
        settle();
        EXPECT_TRUE(service->pendingLogs().empty());
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Logging, TimerUploadGivesWayToANewEntry) {
    auto gate = server.gate();
    server.route("POST", q("/api/logs"), [gate](const Request&) {
        gate->wait();
        return Response::empty(201);
    });
    logMany(0, 2);
    clock.advance(30s);
    ASSERT_TRUE(gate->waitForWaiters(1));
    logMany(2, 3); // cancels the upload the timer started
    ASSERT_TRUE(waitUntil([&] { return service->pendingLogs().size() == 3; }));
    EXPECT_EQ(pendingMessages(), numbered(0, 3));
    gate->open();
}

TEST_F(Logging, ProbeServer) {
    struct Case {
        const char* name;
        std::optional<Response> answer;
        bool expected;
    };
    const Case cases[] = {
        {"200", Response::empty(200), true},
        {"204", Response::empty(204), false},
        {"503", Response::empty(503), false},
        {"dropped", Response::dropConnection(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("HEAD", q("/health"), *c.answer);
        std::optional<bool> result;
        auto task = [&]() -> QCoro::Task<void> { result = co_await service->probeServer(); };
        task();
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected);
    }
    const auto probe = server.requestsTo("HEAD", q("/health"));
    ASSERT_FALSE(probe.isEmpty());
    EXPECT_FALSE(probe.front().hasHeader("Authorization"));

    settings.setText(ServerConfig::activeServerKey, q("not a url"));
    std::optional<bool> result;
    auto task = [&]() -> QCoro::Task<void> { result = co_await service->probeServer(); };
    task();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

TEST_F(Logging, ServesAsTheProcessSinkFromAnyThread) {
    EXPECT_EQ(tarvik::model::logSink().get(), static_cast<tarvik::model::LogSink*>(service.get()));
    tarvik::model::logError(q("[APIService] failed Bearer abc"), q("boom"), q("API"));
    std::thread([] { tarvik::model::logInfo(q("[Worker] from a thread"), q("Worker")); }).join();
    settle();
    {
        std::lock_guard lock(linesMutex);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(q("[ERROR] [APIService] failed Bearer <redacted> - boom")));
        EXPECT_TRUE(lines[1].endsWith(q("[INFO] [Worker] from a thread")));
    }
    EXPECT_EQ(pendingMessages(),
              (QStringList{q("[APIService] failed Bearer <redacted>"), q("[Worker] from a thread")}));
    service.reset();
    EXPECT_EQ(tarvik::model::logSink(), nullptr);
}
