/*
 * Writes the log upload as keyed values, from the request through its entries down to the context
 * of each. The quoted names are the JSON keys that are sent, so renaming a member must not change
 * them.
 */
#include "LogEntry.h"

namespace tarvik::services {

void LogContext::encode(model::KeyedWriter& w) const {
    w.encode("userId", userId);
    w.encode("sceneId", sceneId);
    w.encode("orgId", orgId);
    w.encode("conversationId", conversationId);
    w.encode("view", view);
    w.encode("device", device);
    w.encode("osVersion", osVersion);
    w.encode("appVersion", appVersion);
    w.encode("buildNumber", buildNumber);
}

void LogEntry::encode(model::KeyedWriter& w) const {
    w.encode("level", level);
    w.encode("message", message);
    w.encode("error", error);
    w.encode("stack", stack);
    w.encode("context", context);
    w.encode("timestamp", timestamp);
}

void LogRequest::encode(model::KeyedWriter& w) const {
    w.encode("logs", logs);
}

} // namespace tarvik::services
