/*
 * Drives a BLECentral against a fake Bluetooth backend and a hand-moved clock, then checks the
 * record helpers that turn bytes, ids and JSON into tool data. A test starts a task through a
 * probe, which shows whether it is done and with what value or error. The test then moves the
 * clock, fires a backend event or changes the fake's state, and looks at the probe again. With
 * answerAtOnce on, the fake answers requests itself; with it off, the test delivers the answers by
 * hand, in the order a real link would.
 */
#include "FakeBLEBackend.h"
#include "device/common/TaskProbe.h"

#include "device/ble/BLECentral.h"
#include "device/tools/ToolRecords.h"
#include "model/core/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::FakeBLEBackend;
using tarvik::testing::FakePeripheral;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

const QString kMonitor = u"00000000-0000-0000-0000-0000000000A1"_s;
const QString kLamp = u"00000000-0000-0000-0000-0000000000B2"_s;
const QString kTag = u"00000000-0000-0000-0000-0000000000C3"_s;

// A task that is still pending and one that succeeded both give "(no failure)". Comparing the
// result with an expected message therefore also proves that the task has ended.
template <class T> QString failureOf(const std::shared_ptr<tarvik::testing::TaskProbe<T>>& p) {
    if (!p->done || !p->error)
        return u"(no failure)"_s;
    return errorDescription(p->error);
}

// The central owns the fake backend, and the fixture keeps a plain pointer to it for steering.
// That pointer is good just as long as the central lives.
class BLECentralTest : public ::testing::Test {
  protected:
    BLECentralTest() {
        auto owned = std::make_unique<FakeBLEBackend>();
        // Taken before the move below, which leaves `owned` empty.
        fake = owned.get();
        fake->all[kMonitor] = FakePeripheral{u"Chest Heart Monitor"_s,
                                             -70,
                                             {u"180D"_s},
                                             {{u"180D"_s, {{u"2A37"_s, 0x10}, {u"2A38"_s, 0x02}}},
                                              {u"180A"_s, {{u"2A29"_s, 0x01 | 0x02 | 0x04 | 0x08 | 0x20}}}}};
        fake->all[kLamp] = FakePeripheral{u"Lamp"_s, -50, {}, {}};
        // Has no name, so a scan with a name filter must leave it out.
        fake->all[kTag] = FakePeripheral{std::nullopt, -40, {}, {}};
        central = std::make_unique<BLECentral>(std::move(owned), clock);
    }

    // Runs a whole scan: the task starts first, then the clock jumps by the scan's length, 1
    // giving 1000 ms. Bluetooth must be powered, or the scan would still be waiting afterwards. A
    // failed scan gives an empty list.
    std::vector<BLEDevice> scan(double seconds, std::optional<QString> name = {},
                                std::optional<QStringList> services = {}) {
        auto p = probe(central->scan(seconds, name, services));
        clock.advance(std::chrono::milliseconds(static_cast<qint64>(seconds * 1000)));
        EXPECT_TRUE(p->done);
        return p->value.value_or(std::vector<BLEDevice>{});
    }
    // Needs a fake that answers at once. An error is recorded as a test failure, so an empty
    // result without one means a device that has no services.
    std::vector<BLEService> connect(const QString& id) {
        auto p = probe(central->connect(id));
        EXPECT_TRUE(p->done);
        if (p->error)
            ADD_FAILURE() << errorDescription(p->error).toStdString();
        return p->value.value_or(std::vector<BLEService>{});
    }
    static QStringList ids(const std::vector<BLEDevice>& devices) {
        QStringList out;
        for (const BLEDevice& d : devices)
            out.append(d.device_id);
        return out;
    }

    // Declared before the central so that it is destroyed after it; members go in reverse order.
    model::ManualClock clock;
    FakeBLEBackend* fake = nullptr;
    std::unique_ptr<BLECentral> central;
};

TEST_F(BLECentralTest, ScansReportEachDeviceOnceStrongestFirst) {
    auto p = probe(central->scan(2, std::nullopt, QStringList{u"180D"_s}));
    // At its first -70 the monitor would come last. At -30 it passes the tag (-40) and the lamp
    // (-50), so the order below depends on the update.
    fake->all[kMonitor].rssi = -30; // its latest advertisement counts
    fake->advertise(kMonitor);
    clock.advance(1999ms);
    EXPECT_FALSE(p->done);
    clock.advance(1ms);
    ASSERT_TRUE(p->done);
    EXPECT_EQ(ids(*p->value), (QStringList{kMonitor, kTag, kLamp}));
    EXPECT_EQ((*p->value)[0].rssi, -30);
    // The service filter is handed to the backend. The fake does not apply it, which is why the
    // tag and the lamp are in the result above.
    EXPECT_EQ(fake->scans.back(), QStringList{u"180D"_s});
    EXPECT_FALSE(fake->scanning);

    // The name filter ignores case and matches a part of the name: "heart" finds "Chest Heart
    // Monitor".
    EXPECT_EQ(ids(scan(1, u"heart"_s)), QStringList{kMonitor});
    EXPECT_EQ(fake->scans.back(), std::nullopt);

    // A device that stopped advertising is no longer reported, but stays known.
    fake->all[kLamp].advertising = false;
    EXPECT_EQ(ids(scan(1)), (QStringList{kMonitor, kTag}));
    fake->all.erase(kLamp);
    EXPECT_NO_THROW(central->disconnect(kLamp));
}

TEST_F(BLECentralTest, ConnectDiscoversTheTreeAndNeedsNoScanForAKnownId) {
    const std::vector<BLEService> tree = connect(kMonitor);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0], (BLEService{u"180D"_s, {{u"2A37"_s, {u"notify"_s}}, {u"2A38"_s, {u"read"_s}}}}));
    // The fake sets five property bits for 2A29, but four names come out: 0x01 has none. "write"
    // (0x08) is listed before "write-without-response" (0x04), so the names do not follow the
    // order of the bits.
    EXPECT_EQ(tree[1].characteristics[0].properties,
              (std::vector<QString>{u"read"_s, u"write"_s, u"write-without-response"_s, u"indicate"_s}));
    EXPECT_EQ(fake->connects, 1);
    // Connected already: no new connect, the services are found again.
    connect(kMonitor);
    EXPECT_EQ(fake->connects, 1);
    EXPECT_EQ(fake->serviceDiscoveries, 2);
    // Ids in lower case name the same device.
    EXPECT_TRUE(connect(u"00000000-0000-0000-0000-0000000000b2"_s).empty());
}

TEST_F(BLECentralTest, UnknownIdsAndCharacteristics) {
    // Text that is no UUID and a well-formed UUID that no scan has seen fail with the same
    // message, which repeats the id as given.
    for (const QString& id : {u"not-a-uuid"_s, u"11111111-2222-3333-4444-555555555555"_s}) {
        auto p = probe(central->connect(id));
        EXPECT_EQ(failureOf(p), u"Unknown device_id "_s + id + u" \u2014 run ble_scan first"_s);
    }
    // The device exists but is not connected, so the read fails at once and does not wait for a
    // connection.
    auto early = probe(central->read(kMonitor, u"2A38"_s));
    EXPECT_EQ(failureOf(early),
              u"Device "_s + kMonitor + u" is not connected \u2014 call ble_connect first"_s);
    connect(kMonitor);
    // The fake looks up values by device id and characteristic joined with a bar.
    fake->values[kMonitor + u"|2A38"_s] = "\x01";
    auto lower = probe(central->read(kMonitor, u"2a38"_s));
    ASSERT_TRUE(lower->done);
    EXPECT_EQ(*lower->value, QByteArray("\x01"));
    // This is the 128-bit form of 2A38. Characteristic lookup ignores case, but it does not
    // shorten long ids, so the read finds nothing.
    const QString longForm = u"00002A38-0000-1000-8000-00805F9B34FB"_s;
    auto longRead = probe(central->read(kMonitor, longForm));
    EXPECT_EQ(failureOf(longRead), u"Characteristic "_s + longForm + u" not found on "_s + kMonitor);
}

TEST_F(BLECentralTest, DiscoveryWaitsForEveryService) {
    fake->answerAtOnce = false;
    auto p = probe(central->connect(kMonitor));
    fake->finishConnect(kMonitor);
    // This names the services, and each of them then needs its own characteristics event. The
    // monitor has two, 180D and 180A, so connect ends with the second one.
    fake->events->servicesDiscovered(kMonitor, std::nullopt);
    fake->events->characteristicsDiscovered(kMonitor, u"180D"_s);
    EXPECT_FALSE(p->done);
    fake->events->characteristicsDiscovered(kMonitor, u"180A"_s);
    EXPECT_TRUE(p->done);
    EXPECT_FALSE(p->error);
}

TEST_F(BLECentralTest, NotificationsAreBufferedBoundedAndDrained) {
    connect(kMonitor);
    // 201 values here and three more below make 204. The buffer keeps the newest 200 of the
    // device, whatever their characteristic, so values 0 to 3 are dropped.
    for (int i = 0; i < 201; ++i)
        fake->events->valueNotified(kMonitor, u"2A37"_s, QByteArray(1, static_cast<char>(i)));
    fake->events->valueNotified(kMonitor, u"2A38"_s, QByteArray("\xff\xfe"));
    fake->events->valueNotified(kMonitor, u"2A38"_s, QByteArray("OK"));
    fake->events->valueNotified(kMonitor, u"2A38"_s, QByteArray());

    // Draining one characteristic removes its entries and leaves the others in the buffer. Both
    // ids ignore case.
    const auto other = central->drainNotifications(kMonitor.toLower(), u"2a38"_s);
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other[0].hex, u"fffe"_s);
    EXPECT_FALSE(other[0].utf8);
    EXPECT_EQ(other[1].utf8, u"OK"_s);
    EXPECT_EQ(other[2].hex, QString());
    // An empty value is valid text, so utf8 is present and empty, unlike the invalid bytes above,
    // where it is absent.
    EXPECT_EQ(other[2].utf8, QString());
    EXPECT_EQ(other[0].at, clock.now().unixSeconds());

    const auto rest = central->drainNotifications(kMonitor, std::nullopt);
    // Values 4 to 200 are left, which is 197 entries, or 200 less the three drained above. 200 is
    // c8 in hex.
    ASSERT_EQ(rest.size(), BLECentral::kBufferLimit - 3);
    EXPECT_EQ(rest.front().hex, u"04"_s); // the oldest went as the newest came
    EXPECT_EQ(rest.back().hex, u"c8"_s);
    EXPECT_TRUE(central->drainNotifications(kMonitor, std::nullopt).empty());
    EXPECT_TRUE(central->drainNotifications(kLamp, std::nullopt).empty());
}

TEST_F(BLECentralTest, AReadGetsItsOwnAnswerWhileNotificationsStayBuffered) {
    connect(kMonitor);
    fake->answerAtOnce = false;
    auto p = probe(central->read(kMonitor, u"2A38"_s));
    // Same characteristic as the pending read, yet it must not complete it; a read is answered by
    // valueRead alone.
    fake->events->valueNotified(kMonitor, u"2A38"_s, "note");
    EXPECT_FALSE(p->done);
    fake->events->valueRead(kMonitor, u"2A38"_s, "read", std::nullopt);
    ASSERT_TRUE(p->done);
    EXPECT_EQ(*p->value, QByteArray("read"));
    // One entry, the notification: the answer to the read is not buffered as well.
    EXPECT_EQ(central->drainNotifications(kMonitor, std::nullopt).size(), 1u);
}

TEST_F(BLECentralTest, WaitsEndOnDisconnectPowerOffReplacementAndCancellation) {
    connect(kMonitor);
    fake->answerAtOnce = false;
    auto read = probe(central->read(kMonitor, u"2A38"_s));
    auto write = probe(central->write(kMonitor, u"2A29"_s, "x", true));
    // A write without response has no answer to wait for, so it is done even though the fake is
    // not answering.
    auto unacknowledged = probe(central->write(kMonitor, u"2A29"_s, "y", false));
    EXPECT_TRUE(unacknowledged->done);
    fake->drop(kMonitor);
    EXPECT_EQ(failureOf(read), u"Disconnected"_s);
    EXPECT_EQ(failureOf(write), u"Disconnected"_s);

    // The device comes back through the fake, with no second connect call on the central, and
    // setNotify must accept it.
    fake->finishConnect(kMonitor);
    auto first = probe(central->setNotify(kMonitor, u"2A37"_s, true));
    // Same device, characteristic and kind of request, so the newer wait takes the place of the
    // older one. The read and the write above differed and could wait side by side.
    auto second = probe(central->setNotify(kMonitor, u"2A37"_s, true));
    EXPECT_EQ(failureOf(first), u"Replaced by a newer request"_s);
    fake->setPower(false);
    EXPECT_EQ(failureOf(second), u"Bluetooth was turned off"_s);

    fake->setPower(true);
    model::CancellationToken cancel;
    auto cancelled = probe(central->read(kMonitor, u"2A38"_s, cancel));
    cancel.cancel();
    EXPECT_TRUE(cancelled->done && cancelled->error);
    // However a wait ended, it must be taken off the central's list; one left behind would be
    // counted here.
    EXPECT_EQ(central->pendingWaits(), 0u);
}

TEST_F(BLECentralTest, PoweredOffScansAndConnectsWaitForPower) {
    fake->powered = false;
    auto scanning = probe(central->scan(1, std::nullopt, std::nullopt));
    auto connecting = probe(central->connect(kLamp));
    // Far longer than the 1 s scan. Time without power does not count: the scan's second starts
    // when power returns, while the connect finishes right then.
    clock.advance(5s);
    EXPECT_FALSE(scanning->done);
    EXPECT_FALSE(connecting->done);
    EXPECT_TRUE(central->drainNotifications(kLamp, std::nullopt).empty()); // drains never wait
    fake->setPower(true);
    EXPECT_TRUE(connecting->done);
    clock.advance(1s);
    EXPECT_TRUE(scanning->done);
}

TEST_F(BLECentralTest, AScanStillRunningWhenTheCentralGoesFailsAndTouchesNothing) {
    auto p = probe(central->scan(2, std::nullopt, std::nullopt));
    central.reset(); // the backend goes with it
    fake = nullptr;
    // The scan's time runs out after the central is gone, so whatever resumes here must not reach
    // into the central or its backend.
    clock.advance(2s);
    ASSERT_TRUE(p->done);
    EXPECT_EQ(failureOf(p), u"Bluetooth is shutting down"_s);
}

TEST_F(BLECentralTest, WithoutAnAdapterScansAndConnectsFailAtOnce) {
    fake->adapter = false;
    // Unlike missing power, a missing adapter is not waited for: both calls fail without the clock
    // moving.
    const QString message = u"Bluetooth is not available on this computer"_s;
    EXPECT_EQ(failureOf(probe(central->scan(8, std::nullopt, std::nullopt))), message);
    EXPECT_EQ(failureOf(probe(central->connect(kMonitor))), message);
}

TEST(BLERecordsTest, HexAndUtf8) {
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    // Spaces between bytes and mixed case are accepted. An odd number of digits, a 0x prefix, a
    // tab or a non-hex letter gives no value, while empty or blank text gives zero bytes, which is
    // not a failure.
    for (const Case& c :
         {Case{u"0A ff 10"_s, QByteArray("\x0a\xff\x10")}, Case{u"0aff1"_s, std::nullopt},
          Case{u"0x0a"_s, std::nullopt}, Case{u"0a\t0b"_s, std::nullopt}, Case{u"zz"_s, std::nullopt},
          Case{QString(), QByteArray()}, Case{u"   "_s, QByteArray()}})
        EXPECT_EQ(bytesFromHex(c.text), c.bytes) << c.text.toStdString();
    // The length is passed because QByteArray would otherwise stop at the leading zero byte and
    // come out empty.
    EXPECT_EQ(hexString(QByteArray("\x00\x7f\xff", 3)), u"007fff"_s);
    EXPECT_EQ(hexString(QByteArray("\x01\xab")), u"01ab"_s);
    EXPECT_FALSE(utf8Text("\xff\xfe"));
    EXPECT_FALSE(utf8Text("\xe2\x82")); // cut short
    EXPECT_EQ(utf8Text(QByteArray()), QString());
    // Ids built on the Bluetooth base UUID are shortened to four digits, or to eight when the
    // upper half is not zero. Others stay whole, in upper case and without braces.
    EXPECT_EQ(uuidText(QUuid::fromString(u"0000180d-0000-1000-8000-00805f9b34fb"_s)), u"180D"_s);
    EXPECT_EQ(uuidText(QUuid::fromString(u"1234abcd-0000-1000-8000-00805f9b34fb"_s)), u"1234ABCD"_s);
    EXPECT_EQ(uuidText(QUuid::fromString(u"6e400001-b5a3-f393-e0a9-e50e24dcca9e"_s)),
              u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s);
}

TEST(BLERecordsTest, OptionalKeysAreLeftOutAndNullsReadAsAbsent) {
    // The absent name loses its key, while the empty service list is still written as [].
    const QByteArray device = model::plainJSONEncoder().encode(BLEDevice{kTag, std::nullopt, -40, {}});
    EXPECT_EQ(device,
              R"({"device_id":"00000000-0000-0000-0000-0000000000C3","rssi":-40,"service_uuids":[]})");
    const auto& decoder = model::plainJSONDecoder();
    // A required key that is missing throws. Where the field is optional, as in the inputs below,
    // an explicit null reads the same as no key.
    EXPECT_THROW(decoder.decode<CharacteristicInput>(QByteArray(R"({"device_id":"x"})")),
                 model::DecodingError);
    EXPECT_EQ(
        decoder.decode<DrainInput>(QByteArray(R"({"device_id":"x","characteristic":null})")).characteristic,
        std::nullopt);
    EXPECT_EQ(
        decoder
            .decode<WriteInput>(QByteArray(R"({"device_id":"x","characteristic":"c","with_response":null})"))
            .with_response,
        std::nullopt);
    // The text is compared exactly, so key order and the exponent form of the number (2.5 as
    // 2.5E0) are fixed by this check too.
    EXPECT_EQ(model::plainJSONEncoder().encode(BLENotification{u"2A37"_s, u"fffe"_s, std::nullopt, 2.5}),
              R"({"characteristic":"2A37","hex":"fffe","at":2.5E0})");
}

} // namespace
} // namespace tarvik::device
