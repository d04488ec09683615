/*
 * Registers a tool whose every call fails with the same message, the plain function being wrapped
 * in a coroutine because the handler has to return a task.
 */
#include "device/capture/ScreenshotTools.h"

#include "device/tools/LocalToolExecutor.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

LocalToolResult takeScreenshot(const JSONObject&) {
    return LocalToolResult::failure(
        u"No active screen sharing session. The user needs to start a screen broadcast first using the menu."_s);
}

void installScreenshotTools(LocalToolExecutor& executor) {
    executor.setBuiltin(u"take_screenshot"_s, [](JSONObject input) -> QCoro::Task<LocalToolResult> {
        co_return takeScreenshot(input);
    });
}

} // namespace tarvik::device
