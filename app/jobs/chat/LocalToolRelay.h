#pragma once

#include "api/endpoints/ToolCalls.h"
#include "device/tools/LocalToolCalls.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::jobs {

using LocalToolOutcome = device::LocalToolResult;

// What the page is handed: "callId", then "error" for a failure, else "output": the output parsed
// when it is a JSON object or array, else {"result": text}.
boost::json::object pageResultPayload(const QString& callId, const LocalToolOutcome& outcome);
// The server's body: "output" (a parsed JSON object, else {"result": text}) or "error", "error_type"
// and "help_url", and the run time.
api::ToolCallResult serverResultBody(const LocalToolOutcome& outcome, qint64 durationMs);
// The script that hands the payload to `window.tarvikChat.resolveLocalTool`; it evaluates to true
// exactly when the page took it.
QString resolveLocalToolScript(const boost::json::object& payload);

// One call from the page: run the tool, hand the result to the page (`deliver` answers whether the
// page took it), else post it to the server for the job, once more with only the error should that
// fail.
struct LocalToolCallParts {
    device::LocalToolCalls& runner;
    api::APIService* api = nullptr;
    model::Clock& clock;
    std::function<QCoro::Task<bool>(QString script)> deliver;
};
QCoro::Task<void> runLocalToolCall(LocalToolCallParts parts, QString callId, QString toolName,
                                   std::optional<QString> jobId, boost::json::object input);

} // namespace tarvik::jobs
