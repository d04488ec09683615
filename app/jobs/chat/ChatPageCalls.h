#pragma once

#include "jobs/chat/ChatSignals.h"
#include "model/conversation/WebViewMessage.h"

#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace tarvik::jobs {

// The calls the application makes into the chat page's `window.tarvikChat`. Each script runs in
// the page's main world and evaluates to true when its body ran, or to the text of what it threw,
// so the caller can tell a failure; a page without its chat object makes every call a no-op.
struct ChatPageCall {
    QString script;
    QString infoLine;    // logged before the call; empty for none
    QString errorPrefix; // the failure line's start; empty when the call reports nothing
};

// The options object of a send: agent, effort, privacy, cells, files and anchors of the message.
boost::json::object sendOptions(const model::WebViewMessage& message);

ChatPageCall sendCall(const model::WebViewMessage& message);
ChatPageCall refreshCall(const std::optional<QString>& filledCredentialToken);
ChatPageCall stopCall();
ChatPageCall scrollCall(WebViewScrollSignal::ScrollPosition position);

// Whether a call's result (the script's value as the view reports it) means its body ran.
bool callSucceeded(const QVariant& result);
// The failure's text of a call that did not succeed.
QString callFailure(const QVariant& result);

} // namespace tarvik::jobs
