#pragma once

namespace tarvik::device {

class LocalToolExecutor;
class HomeKitService;

// Installs the five home tools of the executor's table ("list_homes", "list_cameras",
// "take_camera_snapshot", "get_accessory_status", "control_accessory"): each checks its input,
// then asks the home service; the single-device tools fail with the service's error, which the
// executor reports as a failed execution.
void installHomeTools(LocalToolExecutor& executor, HomeKitService& service);

} // namespace tarvik::device
