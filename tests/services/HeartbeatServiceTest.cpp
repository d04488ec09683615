// The device heartbeat against the fake server: the first beat at once, ticks on the clock, account
// switches, missing tokens and the warning for refused beats.

#include "services/device/DeviceHeartbeatService.h"
#include "services/device/HostFacts.h"
#include "support/routes/ServiceTestFixture.h"

#include "api/APIService.h"

namespace tarvik::services::test {
namespace {

const QString kBeat = QStringLiteral("/api/assets/:id/heartbeat");

class HeartbeatServiceTest : public ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        heartbeat = std::make_unique<DeviceHeartbeatService>(*api, clock);
    }
    void TearDown() override {
        heartbeat.reset();
        ServiceFixture::TearDown();
    }
    // Lets replies that are under way arrive.
    static void settle() {
        tarvik::testing::waitUntil([] { return false; }, 300ms);
    }
    std::vector<model::LogEntry> warnings() const {
        return logs->matching(QStringLiteral("Heartbeat failed"));
    }

    std::unique_ptr<DeviceHeartbeatService> heartbeat;
};

TEST_F(HeartbeatServiceTest, StartSendsAtOnceAndThenEveryMinute) {
    EXPECT_FALSE(heartbeat->hasTimer());
    heartbeat->start(QStringLiteral("mac-1"));
    EXPECT_TRUE(heartbeat->hasTimer());
    const auto first = server.waitForRequest("POST", kBeat);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->param(QStringLiteral("id")), QStringLiteral("mac-1"));
    EXPECT_EQ(first->header("Authorization"), "Bearer " + auth.validToken());
    EXPECT_EQ(first->header("Content-Type"), "application/json");
    EXPECT_FALSE(first->hasHeader("X-Tarvik-Client"));

    const auto body = bodyOf(*first);
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(body.at("hostname"), boost::json::value(localHostName().toStdString()));
    EXPECT_TRUE(body.at("osVersion").is_string());
    EXPECT_FALSE(body.at("chip").as_string().empty());
    EXPECT_TRUE(body.at("uptime").is_int64()); // whole seconds, never a fraction

    clock.advance(59s);
    settle();
    EXPECT_EQ(server.requestsTo("POST", kBeat).size(), 1);
    clock.advance(1s);
    EXPECT_EQ(server.waitForRequests("POST", kBeat, 2).size(), 2);
    clock.advance(60s);
    EXPECT_EQ(server.waitForRequests("POST", kBeat, 3).size(), 3);
}

TEST_F(HeartbeatServiceTest, AfterAnAccountSwitchTheNextBeatGoesToTheNewServer) {
    TokenAuth otherAuth;
    StorageBucket otherBucket;
    FakeServer other;
    ServiceRoutes otherRoutes(otherAuth, otherBucket);
    ASSERT_TRUE(other.start());
    otherRoutes.install(other);

    heartbeat->start(QStringLiteral("mac-1"));
    ASSERT_TRUE(server.waitForRequest("POST", kBeat));

    env.serverURL = other.baseUrl().toString();
    env.token = QString::fromUtf8(otherAuth.validToken());
    clock.advance(60s);
    const auto moved = other.waitForRequest("POST", kBeat);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->param(QStringLiteral("id")), QStringLiteral("mac-1"));
    EXPECT_EQ(moved->header("Authorization"), "Bearer " + otherAuth.validToken());
    settle();
    EXPECT_EQ(server.requestsTo("POST", kBeat).size(), 1);
    EXPECT_TRUE(warnings().empty());
    other.stop();
}

TEST_F(HeartbeatServiceTest, WithoutATokenTicksSendNothingAndKeepGoing) {
    env.token.reset();
    heartbeat->start(QStringLiteral("mac-1"));
    clock.advance(60s);
    settle();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(heartbeat->hasTimer());

    env.token = QString::fromUtf8(auth.validToken());
    clock.advance(60s);
    EXPECT_TRUE(server.waitForRequest("POST", kBeat));
}

TEST_F(HeartbeatServiceTest, OnlyRefusalsAreLogged) {
    struct Case {
        const char* name;
        Response reply;
        std::optional<QString> warning;
    };
    const std::vector<Case> cases{
        {"200", Response::json({{"ok", true}}), std::nullopt},
        {"204", Response::empty(204), QStringLiteral("Heartbeat failed with status 204")},
        {"500", Response::error(500, QStringLiteral("down")),
         QStringLiteral("Heartbeat failed with status 500")},
        {"no answer", Response::dropConnection(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const std::size_t before = warnings().size();
        server.respond("POST", kBeat, c.reply);
        heartbeat->start(QStringLiteral("mac-1"));
        ASSERT_TRUE(server.waitForRequest("POST", kBeat));
        if (c.warning) {
            ASSERT_TRUE(tarvik::testing::waitUntil([&] { return warnings().size() == before + 1; }));
            const auto entry = warnings().back();
            EXPECT_EQ(entry.message, *c.warning);
            EXPECT_EQ(entry.level, model::LogLevel::warn);
            EXPECT_EQ(entry.source, QStringLiteral("DeviceHeartbeat"));
        } else {
            settle();
            EXPECT_EQ(warnings().size(), before);
        }
    }
}

TEST_F(HeartbeatServiceTest, ARestartReplacesTheAssetAndTheTicks) {
    heartbeat->start(QStringLiteral("old"));
    heartbeat->start(QStringLiteral("a/b"));
    EXPECT_EQ(server.waitForRequests("POST", kBeat, 2).size(), 2);
    server.clearRequests();
    clock.advance(60s);
    const auto beats = server.waitForRequests("POST", kBeat, 2, 500ms);
    ASSERT_EQ(beats.size(), 1); // one timer, not two
    EXPECT_EQ(beats.front().rawPath, QByteArray("/api/assets/a%2Fb/heartbeat"));
}

TEST_F(HeartbeatServiceTest, NothingIsSentBeforeStartOrToABadAddress) {
    auto none = finish(heartbeat->sendHeartbeat());
    EXPECT_FALSE(none->error);
    env.serverURL = QStringLiteral("no address");
    heartbeat->start(QStringLiteral("mac-1"));
    settle();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(HeartbeatCpuBrand, ReadsTheBrandLineOfCpuinfo) {
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8650U CPU @ "
         "1.90GHz\n",
         QStringLiteral("Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz")},
        {"processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t: Raspberry Pi 4\n",
         QStringLiteral("BCM2835")},
        {"system type\t\t: MT7621\ncpu model\t\t: MIPS 1004Kc V2.15\n", QStringLiteral("MIPS 1004Kc V2.15")},
        {"model name\t:\nprocessor\t: 0\n", QString()},
        {"", QString()},
    };
    for (const auto& [cpuinfo, brand] : cases)
        EXPECT_EQ(cpuBrandFrom(cpuinfo), brand) << cpuinfo.toStdString();
    EXPECT_FALSE(cpuBrandString().isEmpty());
}

} // namespace
} // namespace tarvik::services::test
