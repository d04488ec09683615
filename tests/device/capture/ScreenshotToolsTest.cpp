#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

TEST(ScreenshotToolsTest, TakeScreenshotSaysThereIsNoBroadcastWhateverTheRange) {
    model::ManualClock clock;
    DeviceDependencies deps;
    deps.clock = &clock;
    DeviceServices device(std::move(deps));
    for (const char* input : {"{}", R"({"time_range":"latest"})", R"({"time_range":"last_2min","count":3})",
                              R"({"time_range":"never"})"}) {
        EXPECT_EQ(
            finish(device.executor().execute(u"take_screenshot"_s, boost::json::parse(input).as_object(),
                                             u"1"_s)),
            LocalToolResult::failure(u"No active screen sharing session. The user needs to start a screen "
                                     u"broadcast first using the menu."_s))
            << input;
    }
}

} // namespace
} // namespace tarvik::device
