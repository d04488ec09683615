#pragma once

#include "jobs/chat/ChatPageStart.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::device {
class LocalToolCalls;
}

namespace tarvik::jobs {

// What the bridge reads of the application when it builds a page and loads it.
struct ChatBridgeContext {
    std::function<QString()> serverBase;           // the active server's base address
    std::function<std::optional<QString>()> token; // the signed-in token, asked at each use
    std::function<ChatStartValues()> startValues;  // all but the pending ask
    std::function<QString()> currentSceneId;       // the store's current scene, "" for none
    std::function<void(const QString&)> copyToClipboard;
    model::Clock* clock = nullptr;
    device::LocalToolCalls* tools = nullptr;
    api::APIService* api = nullptr;
};

} // namespace tarvik::jobs
