#include "FakeBLEBackend.h"
#include "device/common/TaskProbe.h"

#include "device/ble/BLEAccess.h"
#include "device/ble/BLECentral.h"
#include "device/ble/BLEProvider.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::FakeBLEBackend;
using tarvik::testing::FakePeripheral;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

const QString kMeter = u"00000000-0000-0000-0000-00000000D004"_s;

JSONObject parse(const char* json) {
    return boost::json::parse(json).as_object();
}

class BLEProviderTest : public ::testing::Test, public BLECentralSource {
  protected:
    BLEProviderTest() {
        auto owned = std::make_unique<FakeBLEBackend>();
        fake = owned.get();
        fake->all[kMeter] = FakePeripheral{
            u"Meter"_s, -55, {u"181A"_s}, {{u"181A"_s, {{u"2A6E"_s, 0x02 | 0x08 | 0x04 | 0x10}}}}};
        bluetooth = std::make_unique<BLECentral>(std::move(owned), clock);
        settings.setFlag(BLEAccess::settingsKey, true);
        registerBLEProvider(kit, *this, access);
    }
    BLECentral& central() override {
        ++centralUses;
        return *bluetooth;
    }

    // Starts a call; the clock is advanced by `advance` before the result is read.
    LocalToolResult call(const QString& name, const char* json, std::chrono::milliseconds advance = 0ms) {
        auto p = probe(kit.invoke(name, parse(json), u"call-"_s + QString::number(++calls)));
        if (advance > 0ms)
            clock.advance(advance);
        EXPECT_TRUE(p->done) << name.toStdString();
        return p->done ? localResult(**p->value) : LocalToolResult{};
    }

    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    model::ManualClock clock;
    TarvikToolKit kit{clock};
    BLEAccess access{&settings};
    FakeBLEBackend* fake = nullptr;
    std::unique_ptr<BLECentral> bluetooth;
    int centralUses = 0;
    int calls = 0;
};

TEST_F(BLEProviderTest, TheProviderAndItsTools) {
    const auto manifest = kit.manifests().at(0);
    EXPECT_EQ(manifest.type, u"ios/ble"_s);
    EXPECT_EQ(manifest.displayName, u"BLE"_s);
    EXPECT_EQ(manifest.icon, u"antenna.radiowaves.left.and.right"_s);
    EXPECT_EQ(manifest.tools, (std::vector<ToolManifest>{{u"ble_scan"_s, 90},
                                                         {u"ble_connect"_s, 60},
                                                         {u"ble_read"_s, 30},
                                                         {u"ble_write"_s, 30},
                                                         {u"ble_subscribe"_s, 30},
                                                         {u"ble_notifications"_s, 30},
                                                         {u"ble_disconnect"_s, 30}}));
    EXPECT_EQ(centralUses, 0); // registering makes no central
}

TEST_F(BLEProviderTest, ScanDurationsAreClampedAndFiltersPassedOn) {
    struct Case {
        const char* input;
        std::chrono::milliseconds lasts;
    };
    for (const Case& c : {Case{"{}", 8000ms}, Case{R"({"seconds":0.2})", 1000ms},
                          Case{R"({"seconds":600})", 60000ms}, Case{R"({"seconds":5})", 5000ms}}) {
        auto p = probe(kit.invoke(u"ble_scan"_s, parse(c.input), u"scan"_s));
        clock.advance(c.lasts - 1ms);
        EXPECT_FALSE(p->done) << c.input;
        clock.advance(1ms);
        ASSERT_TRUE(p->done) << c.input;
        EXPECT_EQ(
            localResult(**p->value).output,
            uR"({"devices":[{"device_id":"00000000-0000-0000-0000-00000000D004","name":"Meter","rssi":-55,"service_uuids":["181A"]}]})"_s);
    }
    call(u"ble_scan"_s, R"({"seconds":1,"service_uuids":["180d","0000180D-0000-1000-8000-00805F9B34FB"]})",
         1s);
    EXPECT_EQ(fake->scans.back(), (QStringList{u"180D"_s, u"180D"_s}));
    call(u"ble_scan"_s, R"({"seconds":1,"service_uuids":[]})", 1s);
    EXPECT_EQ(fake->scans.back(), QStringList{});
    EXPECT_EQ(call(u"ble_scan"_s, R"({"service_uuids":["heart rate"]})"),
              LocalToolResult::failure(u"Invalid service UUID: heart rate"_s, u"invalid_input"_s));
}

TEST_F(BLEProviderTest, ConnectReadWriteSubscribeDrainAndDisconnect) {
    const QString lower = kMeter.toLower();
    const LocalToolResult connected =
        call(u"ble_connect"_s, R"({"device_id":"00000000-0000-0000-0000-00000000d004"})");
    EXPECT_EQ(
        connected.output,
        u"{\"device_id\":\""_s + lower +
            uR"(","connected":true,"services":[{"uuid":"181A","characteristics":[{"uuid":"2A6E","properties":["read","write","write-without-response","notify"]}]}]})"_s);

    fake->values[kMeter + u"|2A6E"_s] = QByteArray("\xff\x01");
    EXPECT_EQ(
        call(u"ble_read"_s, R"({"device_id":"00000000-0000-0000-0000-00000000D004","characteristic":"2a6e"})")
            .output,
        uR"({"hex":"ff01"})"_s);

    struct Write {
        const char* input;
        QByteArray bytes;
        bool withResponse;
    };
    for (const Write& w :
         {Write{R"("utf8":"hé","hex":"00")", "h\xc3\xa9", true}, Write{R"("hex":"01 ff")", "\x01\xff", true},
          Write{R"("utf8":"")", QByteArray(), true},
          Write{R"("hex":"aa","with_response":false)", "\xaa", false}}) {
        const QByteArray json =
            "{\"device_id\":\"" + kMeter.toUtf8() + "\",\"characteristic\":\"2A6E\"," + w.input + "}";
        EXPECT_EQ(call(u"ble_write"_s, json.constData()).output, uR"({"ok":true})"_s) << w.input;
        EXPECT_EQ(fake->writes.back(), std::make_pair(w.bytes, w.withResponse)) << w.input;
    }

    EXPECT_EQ(call(u"ble_subscribe"_s,
                   R"({"device_id":"00000000-0000-0000-0000-00000000D004","characteristic":"2A6E"})")
                  .output,
              uR"({"ok":true})"_s);
    EXPECT_EQ(fake->notifies.back(), std::make_pair(u"2A6E"_s, true));
    fake->events->valueNotified(kMeter, u"2A6E"_s, "A");
    fake->events->valueNotified(kMeter, u"2A6E"_s, "B");
    const LocalToolResult drained =
        call(u"ble_notifications"_s, R"({"device_id":"00000000-0000-0000-0000-00000000D004"})");
    const auto list = boost::json::parse(drained.output.toStdString()).at("notifications").as_array();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].at("utf8").as_string(), "A");
    EXPECT_EQ(list[1].at("hex").as_string(), "42");
    EXPECT_EQ(call(u"ble_notifications"_s, R"({"device_id":"00000000-0000-0000-0000-00000000D004"})").output,
              uR"({"notifications":[]})"_s);

    EXPECT_EQ(call(u"ble_disconnect"_s, R"({"device_id":"00000000-0000-0000-0000-00000000D004"})").output,
              uR"({"ok":true})"_s);
    EXPECT_FALSE(fake->all[kMeter].connected);
    EXPECT_EQ(call(u"ble_disconnect"_s, R"({"device_id":"nothing"})").output, uR"({"ok":true})"_s);
}

TEST_F(BLEProviderTest, InputIsCheckedBeforeAnyBluetoothWork) {
    for (const char* hex : {R"({"device_id":"never-seen","characteristic":"c","hex":"abc"})",
                            R"({"device_id":"never-seen","characteristic":"c","hex":"zz"})",
                            R"({"device_id":"never-seen","characteristic":"c"})"})
        EXPECT_EQ(call(u"ble_write"_s, hex),
                  LocalToolResult::failure(u"Provide either `utf8` or `hex` (valid hex string)"_s,
                                           u"invalid_input"_s));
    const LocalToolResult missing =
        call(u"ble_read"_s, R"({"device_id":"00000000-0000-0000-0000-00000000D004"})");
    EXPECT_EQ(missing.errorType, u"internal"_s);
    EXPECT_TRUE(missing.output.startsWith(u"Tool 'ble_read' failed: "_s));
    EXPECT_EQ(centralUses, 0);
    EXPECT_EQ(call(u"ble_connect"_s, R"({"device_id":"11111111-2222-3333-4444-555555555555"})"),
              LocalToolResult::failure(
                  u"Unknown device_id 11111111-2222-3333-4444-555555555555 \u2014 run ble_scan first"_s,
                  u"invalid_input"_s));
}

TEST_F(BLEProviderTest, TheFirstCallAsksThePerson) {
    settings.remove(BLEAccess::settingsKey);
    QSignalSpy asking(&access, &BLEAccess::askingChanged);
    auto first = probe(kit.invoke(u"ble_notifications"_s, parse(R"({"device_id":"x"})"), u"a"_s));
    auto second = probe(kit.invoke(u"ble_disconnect"_s, parse(R"({"device_id":"x"})"), u"b"_s));
    EXPECT_TRUE(access.asking());
    EXPECT_EQ(asking.count(), 1);
    EXPECT_FALSE(first->done || second->done);
    access.answer(false);
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(
        localResult(**first->value),
        LocalToolResult::failure(u"Bluetooth access was not allowed on this computer"_s, u"permission"_s));
    EXPECT_EQ(centralUses, 0);
    // The refusal holds for the run: nobody is asked again.
    EXPECT_EQ(call(u"ble_disconnect"_s, R"({"device_id":"x"})").errorType, u"permission"_s);
    EXPECT_FALSE(access.asking());
    EXPECT_FALSE(settings.flag(BLEAccess::settingsKey));

    BLEAccess again(&settings); // the next run asks again, and keeps an allowance
    auto asked = probe(again.request());
    EXPECT_TRUE(again.asking());
    again.answer(true);
    EXPECT_TRUE(*asked->value);
    EXPECT_EQ(settings.flag(BLEAccess::settingsKey), true);
    auto kept = probe(BLEAccess(&settings).request());
    EXPECT_TRUE(kept->done && *kept->value);
}

} // namespace
} // namespace tarvik::device
