/*
 * Checks the device record from both ends: the registered get_device_info tool is compared with
 * the real screen and uname, and deviceInfo is fed handmade facts so that exact strings can be
 * expected. The tool test needs a running QGuiApplication with a primary screen; the other reads
 * nothing from the machine.
 */
#include "device/common/TaskProbe.h"

#include "device/info/DeviceInfo.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/utsname.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

TEST(DeviceInfoTest, TheToolAnswersTheTenKeysWhateverItIsGiven) {
    model::ManualClock clock;
    TarvikToolKit kit(clock);
    registerDeviceInfoProvider(kit);
    const auto manifests = kit.manifests();
    ASSERT_EQ(manifests.size(), 1u);
    EXPECT_EQ(manifests[0].type, u"ios/device-info"_s);
    EXPECT_EQ(manifests[0].displayName, u"Device Info"_s);
    EXPECT_EQ(manifests[0].icon, u"iphone.circle"_s);
    EXPECT_EQ(manifests[0].tools, (std::vector<ToolManifest>{{u"get_device_info"_s, 30}}));

    JSONObject noisy;
    // Keys the tool does not know must neither fail the call nor change its answer.
    noisy["anything"] = boost::json::array{1, "two"};
    auto plain = probe(kit.invoke(u"get_device_info"_s, {}, u"a"_s));
    auto withKeys = probe(kit.invoke(u"get_device_info"_s, noisy, u"b"_s));
    // The values are read right below without waiting, so both calls must have completed by now.
    ASSERT_TRUE(plain->done && withKeys->done);
    const JSONObject out = std::get<JSONObject>((*plain->value)->output);
    EXPECT_EQ(out, std::get<JSONObject>((*withKeys->value)->output));

    // Comparing the names as a list also fixes their order and rules out extra keys, which
    // equality of two JSON objects would not show.
    std::vector<std::string> keys;
    for (const auto& member : out)
        keys.emplace_back(member.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "osName", "osVersion", "model", "modelIdentifier",
                                              "screenWidth", "screenHeight", "scaleFactor",
                                              "preferredLanguage", "timeZone"}));
    EXPECT_EQ(out.at("platform").as_string(), "linux");
    // The display the program runs on, as it is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // Keeps the next comparison from passing with zero on both sides.
    EXPECT_GT(out.at("screenWidth").as_int64(), 0);
    EXPECT_EQ(out.at("screenWidth").as_int64(), screen->size().width());
    EXPECT_EQ(out.at("screenHeight").as_int64(), screen->size().height());
    // as_double throws on an integer, so the scale must be stored as floating point even when it
    // is 1; the sizes above must likewise be integers.
    EXPECT_EQ(out.at("scaleFactor").as_double(), screen->devicePixelRatio());
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(out.at("modelIdentifier").as_string(), names.machine);
}

TEST(DeviceInfoTest, TheRecordTellsWhatTheMachineIs) {
    DeviceFacts facts;
    facts.osRelease =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n";
    // Becomes the osVersion as it stands, while osName comes from the NAME line; VERSION_ID is not
    // what is shown.
    facts.prettyProduct = u"Debian GNU/Linux 12 (bookworm)"_s;
    // The line break at the end must be gone from the model name.
    facts.productName = "ThinkPad X1 Carbon\n";
    facts.machine = u"x86_64"_s;
    facts.uiLanguages = {u"de-CH"_s, u"en"_s};
    facts.timeZone = u"Europe/Zurich"_s;
    facts.screenWidth = 1400;
    facts.screenHeight = 900;
    facts.scaleFactor = 2.0;
    const DeviceInfo info = deviceInfo(facts);
    EXPECT_EQ(info, (DeviceInfo{u"linux"_s, u"Debian GNU/Linux"_s, u"Debian GNU/Linux 12 (bookworm)"_s,
                                u"ThinkPad X1 Carbon"_s, u"x86_64"_s, 1400, 900, 2.0, u"de-CH"_s,
                                u"Europe/Zurich"_s}));

    // The C and POSIX locales name no language: the first that does, else English.
    const std::pair<QStringList, QString> languages[] = {
        {{u"C"_s}, u"en"_s},
        {{u"POSIX"_s}, u"en"_s},
        {{u"C"_s, u"fr-FR"_s}, u"fr-FR"_s},
        {{u""_s, u"nb"_s}, u"nb"_s},
    };
    for (const auto& [list, expected] : languages) {
        // Only the language list changes between rows. An empty entry is skipped just like "C", so
        // the second row with two entries ends at "nb".
        facts.uiLanguages = list;
        EXPECT_EQ(deviceInfo(facts).preferredLanguage, expected) << list.join(u',').toStdString();
    }

    // With no languages, no product name and no NAME line, each field falls back by itself: "en",
    // "PC" and "Linux".
    facts.uiLanguages.clear();
    facts.productName.clear();
    facts.osRelease = "ID=arch\n";
    const DeviceInfo bare = deviceInfo(facts);
    EXPECT_EQ(bare.preferredLanguage, u"en"_s);
    EXPECT_EQ(bare.model, u"PC"_s);
    EXPECT_EQ(bare.osName, u"Linux"_s);
    // Quotes around the name are optional. An unquoted value keeps its inner space, and single
    // quotes are stripped as double ones are.
    EXPECT_EQ(osReleaseName("NAME=Fedora Linux\n"), u"Fedora Linux"_s);
    EXPECT_EQ(osReleaseName("NAME='Alpine'\n"), u"Alpine"_s);
}

} // namespace
} // namespace tarvik::device
