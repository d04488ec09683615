#pragma once

// The records that tool providers hand to the tool kit and that the kit hands back: tools and
// providers, their manifests, the result of one call, the error words with which handlers classify
// their failures, and the context every call carries.

#include "model/coding/CodingJSON.h"
#include "model/coding/Record.h"
#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tarvik::device {

using JSONObject = boost::json::object;

// What a call brings along besides its input: the job that asked for it and the token that the kit
// cancels when the call's time-out passes (its result is dropped by then; a handler that waits on
// something may end early with any error).
struct ToolCallContext {
    std::optional<QString> jobId;
    model::CancellationToken cancel;
};

// The handler of a tool: the call's input to its output, or a thrown failure (a ToolError where the
// agent should be able to tell the kind).
using ToolHandler = std::function<QCoro::Task<JSONObject>(JSONObject input, ToolCallContext context)>;

struct Tool {
    QString name;
    double timeout = 0; // seconds
    ToolHandler handler;

    // A tool over typed records: `In` is read from the input object with its own field names as
    // keys, `Out` is written the same way; an output that is not written as an object is wrapped as
    // {"result": value}. Decoding and encoding failures reach the kit unchanged.
    template <class In, class Out>
    static Tool typed(QString name, double timeout,
                      std::function<QCoro::Task<Out>(In input, ToolCallContext context)> handler);
};

struct ToolProvider {
    QString type; // the provider's key in the kit, e.g. "macos/local-bash"
    QString displayName;
    QString icon;
    std::vector<Tool> tools;
};

struct ToolManifest {
    QString name;
    qint64 timeoutSeconds = 0;

    TK_RECORD(ToolManifest, TK_FIELD(name, required), TK_FIELD(timeoutSeconds, required))
};

struct ProviderManifest {
    QString type;
    QString displayName;
    QString icon;
    std::vector<ToolManifest> tools;

    TK_RECORD(ProviderManifest, TK_FIELD(type, required), TK_FIELD(displayName, required),
              TK_FIELD(icon, required), TK_FIELD(tools, required))

    static ProviderManifest of(const ToolProvider& provider);
};

// The outcome of one kit call.
struct ToolResult {
    std::variant<JSONObject, QString> output; // the handler's object, or the failure message
    bool isError = false;
    std::optional<QString> errorType;
    std::optional<QString> helpUrl;

    static ToolResult success(JSONObject output) {
        return {std::move(output), false, std::nullopt, std::nullopt};
    }
    // Overloads rather than a defaulted optional: GCC 12 at -O1 takes the move of a defaulted empty
    // optional for a read of uninitialised memory (a false -Wmaybe-uninitialized).
    static ToolResult failure(QString message, QString errorType) {
        return {std::move(message), true, std::move(errorType), std::nullopt};
    }
    static ToolResult failure(QString message, QString errorType, std::optional<QString> helpUrl) {
        return {std::move(message), true, std::move(errorType), std::move(helpUrl)};
    }
    friend bool operator==(const ToolResult&, const ToolResult&) = default;
};

// A failure a handler classifies for the agent.
class ToolError : public std::exception {
  public:
    enum class Kind { unknownTool, timeout, permissionDenied, notFound, invalidInput, internal };

    static ToolError unknownTool(const QString& name) { return {Kind::unknownTool, name, 0, {}}; }
    static ToolError timedOut(const QString& name, double seconds) {
        return {Kind::timeout, name, seconds, {}};
    }
    // There is no settings pane to point at on this system for most permissions: the URL is optional.
    static ToolError permissionDenied(const QString& message, std::optional<QString> helpUrl = {}) {
        return {Kind::permissionDenied, message, 0, std::move(helpUrl)};
    }
    static ToolError notFound(const QString& message) { return {Kind::notFound, message, 0, {}}; }
    static ToolError invalidInput(const QString& message) { return {Kind::invalidInput, message, 0, {}}; }
    static ToolError internal(const QString& message) { return {Kind::internal, message, 0, {}}; }

    Kind kind() const { return m_kind; }
    QString errorType() const;
    QString message() const;
    std::optional<QString> helpUrl() const {
        return m_kind == Kind::permissionDenied ? m_helpUrl : std::nullopt;
    }
    const char* what() const noexcept override;

  private:
    ToolError(Kind kind, QString text, double seconds, std::optional<QString> helpUrl)
        : m_kind(kind)
        , m_text(std::move(text))
        , m_seconds(seconds)
        , m_helpUrl(std::move(helpUrl)) {}
    Kind m_kind;
    QString m_text; // the tool name, or the message
    double m_seconds;
    std::optional<QString> m_helpUrl;
    mutable QByteArray m_what;
};

// What the kit's timer ends a race with when the tool's time-out passes first.
class ToolKitTimeoutError : public std::exception {
  public:
    const char* what() const noexcept override { return "the tool's time-out passed"; }
};

// Seconds truncated toward zero, as the kit's texts write them ("60" for 60.0, "0" for 0.5).
QString wholeSecondsText(double seconds);

// The description of any error a handler threw, as a person reads it.
QString errorDescription(const std::exception_ptr& error);

namespace detail {
// The object a typed tool answers: an object as it is, anything else as {"result": value}.
JSONObject objectResult(boost::json::value value);
} // namespace detail

template <class In, class Out>
Tool Tool::typed(QString name, double timeout,
                 std::function<QCoro::Task<Out>(In input, ToolCallContext context)> handler) {
    auto run = [handler = std::move(handler)](JSONObject input,
                                              ToolCallContext context) -> QCoro::Task<JSONObject> {
        const boost::json::value document(std::move(input));
        In record = model::plainJSONDecoder().decode<In>(document);
        Out out = co_await handler(std::move(record), std::move(context));
        co_return detail::objectResult(model::plainJSONEncoder().encodeValue(out));
    };
    return Tool{std::move(name), timeout, std::move(run)};
}

} // namespace tarvik::device
