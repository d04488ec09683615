#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>

namespace tarvik::device {

class LocalToolExecutor;

// "take_screenshot" reads frames of a screen broadcast; this program has no broadcast, so every
// call answers that no screen sharing session is active, whatever its input.
LocalToolResult takeScreenshot(const JSONObject& input);

void installScreenshotTools(LocalToolExecutor& executor);

} // namespace tarvik::device
