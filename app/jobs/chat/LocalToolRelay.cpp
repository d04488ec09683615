#include "jobs/chat/LocalToolRelay.h"

#include "api/APIError.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

namespace tarvik::jobs {

namespace {

const QString source = QStringLiteral("ChatWebView");

boost::json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(
        boost::json::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<boost::json::value> parsedOutput(const QString& output) {
    try {
        return model::parseJSON(output.toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

boost::json::object wrappedResult(const QString& output) {
    boost::json::object o;
    o["result"] = jsonText(output);
    return o;
}

} // namespace

boost::json::object pageResultPayload(const QString& callId, const LocalToolOutcome& outcome) {
    boost::json::object payload;
    payload["callId"] = jsonText(callId);
    if (outcome.isError) {
        payload["error"] = jsonText(outcome.output);
        return payload;
    }
    const auto parsed = parsedOutput(outcome.output);
    if (parsed && (parsed->is_object() || parsed->is_array()))
        payload["output"] = *parsed;
    else
        payload["output"] = wrappedResult(outcome.output);
    return payload;
}

api::ToolCallResult serverResultBody(const LocalToolOutcome& outcome, qint64 durationMs) {
    api::ToolCallResult body;
    body.durationMs = durationMs;
    if (outcome.isError) {
        body.error = outcome.output;
        body.errorType = outcome.errorType;
        body.helpURL = outcome.helpUrl;
        return body;
    }
    const auto parsed = parsedOutput(outcome.output);
    const boost::json::value object =
        parsed && parsed->is_object() ? *parsed : boost::json::value(wrappedResult(outcome.output));
    body.output = model::plainJSONDecoder().decode<model::AnyCodableMap>(object);
    return body;
}

QString resolveLocalToolScript(const boost::json::object& payload) {
    return u"(function(){var c=window.tarvikChat;if(c&&typeof c.resolveLocalTool==='function'){var m=" +
           QString::fromUtf8(model::JSONEncoder::serialize(payload)) +
           u";c.resolveLocalTool(m.callId,m);return true;}return false;})()";
}

QCoro::Task<void> runLocalToolCall(LocalToolCallParts parts, QString callId, QString toolName,
                                   std::optional<QString> jobId, boost::json::object input) {
    const auto started = parts.clock.monotonicNow();
    // Named, not a temporary inside the awaited call: GCC 12 destroys such temporaries of a
    // coroutine twice.
    device::ToolCallContext context;
    context.jobId = jobId;
    auto running = parts.runner.execute(toolName, std::move(input), callId, std::move(context));
    const LocalToolOutcome outcome = co_await std::move(running);
    const qint64 durationMs = (parts.clock.monotonicNow() - started).count();

    bool delivered = false;
    if (parts.deliver) {
        QString script = resolveLocalToolScript(pageResultPayload(callId, outcome));
        auto delivery = parts.deliver(std::move(script));
        delivered = co_await std::move(delivery);
    }
    if (delivered) {
        model::logInfo(u"Local tool result delivered to v2 webview: " + toolName, source);
        co_return;
    }
    if (!jobId) {
        model::logError(
            QStringLiteral("Local tool result could not be delivered and no legacy jobId was provided"),
            std::nullopt, source);
        co_return;
    }
    if (!parts.api)
        co_return;
    std::optional<QString> failure;
    try {
        api::ToolCallResult body = serverResultBody(outcome, durationMs);
        auto submission = api::submitToolCallResult(*parts.api, *jobId, callId, std::move(body));
        co_await std::move(submission);
    } catch (const std::exception& e) {
        model::logError(u"Failed to submit local tool result: " + QString::fromUtf8(e.what()), std::nullopt,
                        source);
        failure = api::describeError(e);
    }
    if (!failure) {
        model::logInfo(u"Local tool result submitted: " + toolName, source);
        co_return;
    }
    // The server did not take the result: tell it at least that the call failed. What this answer
    // meets is neither logged nor retried.
    api::ToolCallResult second;
    second.error = u"Failed to submit result: " + *failure;
    second.durationMs = durationMs;
    try {
        auto submission = api::submitToolCallResult(*parts.api, *jobId, callId, std::move(second));
        co_await std::move(submission);
    } catch (const std::exception&) {
    }
}

} // namespace tarvik::jobs
