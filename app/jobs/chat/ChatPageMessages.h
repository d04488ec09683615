#pragma once

#include "jobs/chat/ChatCallbacks.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::jobs {

// What the page's messages change and start besides the host's callbacks.
struct ChatPageEffects {
    bool* isReady = nullptr;
    bool* wasStreaming = nullptr;
    std::function<void(const QString&)> copyToClipboard;
    std::function<void(const QString& callId, const QString& toolName, const std::optional<QString>& jobId,
                       const boost::json::object& input)>
        startLocalTool;
    model::Clock* clock = nullptr;
};

// Handles one message of the chat page: its body must be an object whose "action" is a text; any
// other body is dropped without a line. Actions are matched exactly, in table order.
void handleChatPageMessage(const boost::json::value& body, const ChatCallbacks& callbacks,
                           const ChatPageEffects& effects);

// The cell a page asks to preview: decoded as a cell (three tries, each with less of it), else
// built leniently; nothing when the value is not an object.
std::optional<model::Asset> parsePreviewAsset(const boost::json::value& value, model::Clock& clock);

} // namespace tarvik::jobs
