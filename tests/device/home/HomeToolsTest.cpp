/*
 * Pins down how the HomeKit layer answers while it is disabled, from the icon mapping through the
 * service to the tools. Listing homes, cameras or accessories succeeds with nothing in it, whereas
 * calls that address one device throw HomeKitError. The executor turns that error into a failure
 * result by putting "Tool execution failed: " before its description. The tool cases go in by name
 * with JSON input, which shows which inputs are turned down before the service is reached.
 */
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/common/Agreement.h"
#include "device/home/HomeKitService.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

TEST(HomeKitAccessoryInfoTest, EachKindHasItsSymbolAndTheRestAHouse) {
    struct Case {
        const char* category;
        const char* icon;
    };
    for (const Case& c :
         {Case{"HMAccessoryCategoryTypeLightbulb", "lightbulb.fill"},
          Case{"HMAccessoryCategoryTypeSwitch", "switch.2"},
          Case{"HMAccessoryCategoryTypeOutlet", "switch.2"},
          Case{"HMAccessoryCategoryTypeThermostat", "thermometer"},
          Case{"HMAccessoryCategoryTypeDoorLock", "lock.fill"},
          Case{"HMAccessoryCategoryTypeDoor", "lock.fill"},
          Case{"HMAccessoryCategoryTypeGarageDoorOpener", "door.garage.closed"},
          Case{"HMAccessoryCategoryTypeIPCamera", "video.fill"},
          Case{"HMAccessoryCategoryTypeVideoDoorbell", "video.fill"},
          Case{"HMAccessoryCategoryTypeSensor", "sensor"}, Case{"HMAccessoryCategoryTypeFan", "fan"},
          Case{"HMAccessoryCategoryTypeWindow", "blinds.horizontal.closed"},
          Case{"HMAccessoryCategoryTypeWindowCovering", "blinds.horizontal.closed"},
          Case{"HMAccessoryCategoryTypeSprinkler", "drop"},
          Case{"HMAccessoryCategoryTypeAirPurifier", "aqi.medium"},
          Case{"HMAccessoryCategoryTypeBridge", "network"},
          // Exact comparison only.
          Case{"hmaccessorycategorytypelightbulb", "house"}, Case{"", "house"},
          Case{"HMAccessoryCategoryTypeLightbulb ", "house"}}) {
        // Only the category is set, so these icons are found without a name, room or other detail
        // of the accessory.
        HomeKitAccessoryInfo info;
        info.category = QString::fromLatin1(c.category);
        EXPECT_EQ(info.icon(), QString::fromLatin1(c.icon)) << c.category;
    }
}

TEST(HomeKitServiceTest, ListsAreEmptyAndDevicesFail) {
    HomeKitService& service = HomeKitService::shared();
    EXPECT_TRUE(finish(service.listHomes()).empty());
    // With or without a home id the answer is the same empty list; an id that matches nothing is
    // not an error.
    EXPECT_TRUE(finish(service.listCameras(std::nullopt)).empty());
    EXPECT_TRUE(finish(service.listCameras(u"home"_s)).empty());
    EXPECT_TRUE(finish(service.listAccessories()).empty());
    // A boolean, null and a number all fail with the same message, so the kind of value makes no
    // difference here.
    for (const boost::json::value& value :
         {boost::json::value(true), boost::json::value(nullptr), boost::json::value(42)}) {
        // The description is compared as well as the type, hence the explicit catch. Without
        // ADD_FAILURE a call that returned normally would let the test pass unnoticed.
        try {
            finish(service.controlAccessory(u"a"_s, u"c"_s, value));
            ADD_FAILURE() << "no failure";
        } catch (const HomeKitError& e) {
            EXPECT_EQ(e.errorDescription(), u"HomeKit is temporarily disabled"_s);
        }
    }
    EXPECT_THROW(finish(service.cameraSnapshot(u"c"_s)), HomeKitError);
    EXPECT_THROW(finish(service.accessoryStatus(u"a"_s)), HomeKitError);
}

// A missing field gives its own message without the "Tool execution failed" prefix, and that
// difference shows whether the input check or the service stopped the call.
TEST(HomeToolsTest, InputIsCheckedBeforeTheServiceAndDevicesFailThroughTheExecutor) {
    model::ManualClock clock;
    DeviceDependencies deps;
    deps.clock = &clock;
    DeviceServices device(std::move(deps));
    tarvik::testing::agreeToAI(device);
    // The part after the colon is the errorDescription of HomeKitError, so a change to that text
    // must be made here too.
    const QString disabled = u"Tool execution failed: HomeKit is temporarily disabled"_s;
    struct Case {
        const char* tool;
        const char* input;
        LocalToolResult result;
    };
    // A required string of the wrong type counts as missing: cameraId 5 gives the same message as
    // no cameraId. An empty string counts as present and gets as far as the service. The optional
    // homeId is more lenient, as 5 still yields a list. For control_accessory one message names
    // all three fields whichever is absent, and a value of null is accepted as given because only
    // its key has to exist.
    for (const Case& c : {
             Case{"list_homes", "{}", LocalToolResult::success(u"[]"_s)},
             Case{"list_homes", R"({"homeId":"x","anything":[1]})", LocalToolResult::success(u"[]"_s)},
             Case{"list_cameras", "{}", LocalToolResult::success(u"[]"_s)},
             Case{"list_cameras", R"({"homeId":"abc"})", LocalToolResult::success(u"[]"_s)},
             Case{"list_cameras", R"({"homeId":5})", LocalToolResult::success(u"[]"_s)},
             Case{"take_camera_snapshot", "{}",
                  LocalToolResult::failure(u"Missing required field: cameraId"_s)},
             Case{"take_camera_snapshot", R"({"cameraId":5})",
                  LocalToolResult::failure(u"Missing required field: cameraId"_s)},
             Case{"take_camera_snapshot", R"({"cameraId":""})", LocalToolResult::failure(disabled)},
             Case{"get_accessory_status", R"({"accessoryId":null})",
                  LocalToolResult::failure(u"Missing required field: accessoryId"_s)},
             Case{"get_accessory_status", R"({"accessoryId":"lamp"})", LocalToolResult::failure(disabled)},
             Case{"control_accessory", "{}",
                  LocalToolResult::failure(
                      u"Missing required fields: accessoryId, characteristicType, value"_s)},
             Case{"control_accessory", R"({"accessoryId":"lamp","characteristicType":"power"})",
                  LocalToolResult::failure(
                      u"Missing required fields: accessoryId, characteristicType, value"_s)},
             Case{"control_accessory", R"({"accessoryId":"lamp","characteristicType":1,"value":true})",
                  LocalToolResult::failure(
                      u"Missing required fields: accessoryId, characteristicType, value"_s)},
             Case{"control_accessory", R"({"accessoryId":"lamp","characteristicType":"power","value":null})",
                  LocalToolResult::failure(disabled)},
         }) {
        // Each input must be a JSON object, as as_object throws on other kinds. The rows share one
        // device and are finished one after another.
        const LocalToolResult r = finish(device.executor().execute(
            QString::fromLatin1(c.tool), boost::json::parse(c.input).as_object(), u"1"_s));
        EXPECT_EQ(r, c.result) << c.tool << " " << c.input;
    }
}

} // namespace
} // namespace tarvik::device
