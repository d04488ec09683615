/*
 * Connects the home tools to the home service: a handler reads its fields from the JSON input,
 * awaits the matching service call and wraps the answer as JSON text. Missing required fields end
 * in a failure result before the service is asked, while the service's own errors pass through as
 * exceptions. The handlers share one signature, so a single table installs them. They keep only
 * the service's address, so the service must outlive the executor's use of them.
 */
#include "device/home/HomeTools.h"

#include "device/home/HomeKitService.h"
#include "device/tools/LocalToolExecutor.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// A text value, kept unchanged even when empty; anything else counts as absent.
std::optional<QString> textField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An empty list is a success with an empty JSON array, not a failure.
LocalToolResult listResult(const std::vector<JSONObject>& items) {
    boost::json::array list;
    for (const JSONObject& item : items)
        list.push_back(item);
    return LocalToolResult::success(jsonText(list));
}

QCoro::Task<LocalToolResult> listHomes(HomeKitService* service, JSONObject) {
    const std::vector<JSONObject> homes = co_await service->listHomes();
    co_return listResult(homes);
}

QCoro::Task<LocalToolResult> listCameras(HomeKitService* service, JSONObject input) {
    // The home is optional: a missing "homeId", or one that is not text, is passed on as none and
    // does not stop the call.
    const std::vector<JSONObject> cameras = co_await service->listCameras(textField(input, "homeId"));
    co_return listResult(cameras);
}

QCoro::Task<LocalToolResult> takeCameraSnapshot(HomeKitService* service, JSONObject input) {
    const auto cameraId = textField(input, "cameraId");
    // Only absence is refused here: an empty text counts as given and goes on to the service.
    if (!cameraId)
        co_return LocalToolResult::failure(u"Missing required field: cameraId"_s);
    const JSONObject snapshot = co_await service->cameraSnapshot(*cameraId);
    co_return LocalToolResult::success(jsonText(snapshot));
}

QCoro::Task<LocalToolResult> getAccessoryStatus(HomeKitService* service, JSONObject input) {
    const auto accessoryId = textField(input, "accessoryId");
    if (!accessoryId)
        co_return LocalToolResult::failure(u"Missing required field: accessoryId"_s);
    const JSONObject status = co_await service->accessoryStatus(*accessoryId);
    co_return LocalToolResult::success(jsonText(status));
}

QCoro::Task<LocalToolResult> controlAccessory(HomeKitService* service, JSONObject input) {
    const auto accessoryId = textField(input, "accessoryId");
    const auto characteristicType = textField(input, "characteristicType");
    // Points into `input`, which this coroutine owns by value, so it stays valid while the
    // coroutine runs. A JSON null still gives a non-null pointer and passes the check below.
    const auto* value = input.if_contains("value"); // any value, null too
    // One message names the three fields whichever of them is missing.
    if (!accessoryId || !characteristicType || !value)
        co_return LocalToolResult::failure(
            u"Missing required fields: accessoryId, characteristicType, value"_s);
    const JSONObject answer = co_await service->controlAccessory(*accessoryId, *characteristicType, *value);
    co_return LocalToolResult::success(jsonText(answer));
}

} // namespace

void installHomeTools(LocalToolExecutor& executor, HomeKitService& service) {
    using Handler = QCoro::Task<LocalToolResult> (*)(HomeKitService*, JSONObject);
    // The order has no meaning, but a function must match the Handler signature exactly to be
    // listed, which is why listHomes takes an input it does not use.
    const std::pair<QString, Handler> tools[] = {
        {u"list_homes"_s, listHomes},
        {u"list_cameras"_s, listCameras},
        {u"take_camera_snapshot"_s, takeCameraSnapshot},
        {u"get_accessory_status"_s, getAccessoryStatus},
        {u"control_accessory"_s, controlAccessory},
    };
    for (const auto& [name, handler] : tools)
        executor.setBuiltin(name, [service = &service, handler](JSONObject input) {
            // This lambda is no coroutine itself: it hands the pointer and the input to the
            // handler, whose own frame keeps them, so a running call does not depend on the
            // lambda's captures. The handler is captured by value because the table is gone once
            // installation returns.
            return handler(service, std::move(input));
        });
}

} // namespace tarvik::device
