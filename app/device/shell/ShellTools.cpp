#include "device/shell/ShellTools.h"

#include "device/files/FilesFolder.h"
#include "device/tools/TarvikToolKit.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

constexpr int kDefaultTimeoutMs = 60000;
constexpr int kMinTimeoutMs = 1000;
constexpr int kMaxTimeoutMs = 300000;

std::optional<QString> textField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool mentionsPermission(const QString& text) {
    return text.contains(u"Operation not permitted"_s) || text.contains(u"Permission denied"_s);
}

// stdout, then "[stderr]" and stderr on a line of their own.
QString joinedStreams(const ShellResult& result) {
    QString text = result.stdoutText;
    if (!result.stderrText.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += u"[stderr]\n"_s + result.stderrText;
    }
    return text;
}

} // namespace

int shellTimeoutMs(const JSONObject& input) {
    const auto* value = input.if_contains("timeout");
    if (!value)
        return kDefaultTimeoutMs;
    double ms = 0;
    if (value->is_int64())
        ms = static_cast<double>(value->get_int64());
    else if (value->is_uint64())
        ms = static_cast<double>(value->get_uint64());
    else if (value->is_double() && std::isfinite(value->get_double()) &&
             value->get_double() == std::trunc(value->get_double()))
        ms = value->get_double();
    else
        return kDefaultTimeoutMs;
    return static_cast<int>(std::clamp(ms, double(kMinTimeoutMs), double(kMaxTimeoutMs)));
}

ShellSandbox ShellTools::sandbox() const {
    return ShellSandbox{m_bwrap, m_folder.accessible(), m_scratchRoot};
}

QCoro::Task<LocalToolResult> ShellTools::executeShell(JSONObject input) const {
    const auto command = textField(input, "command");
    if (!command || command->isEmpty())
        co_return LocalToolResult::failure(u"Missing required field: command"_s);
    const ShellResult result =
        co_await runShellCommand(*command, textField(input, "workdir"), shellTimeoutMs(input), sandbox());
    if (result.sandboxMissing)
        co_return LocalToolResult::failure(result.stderrText, u"permission"_s);
    QString text = joinedStreams(result);
    if (text.isEmpty())
        text = result.timedOut ? u"Command timed out and was terminated."_s
                               : u"Command completed with exit code "_s + QString::number(result.exitCode);
    if (result.timedOut)
        text += u"\n\n[timed out \u2014 process was terminated]"_s;
    if (result.exitCode != 0)
        text += u"\n\nExit code: "_s + QString::number(result.exitCode);
    if (text.size() > kShellOutputLimit)
        text = text.left(kShellOutputLimit) + u"\n\n[output truncated to "_s +
               QString::number(kShellOutputLimit) + u" chars]"_s;
    const bool failed = result.exitCode != 0 || result.timedOut;
    if (!failed)
        co_return LocalToolResult::success(text);
    if (mentionsPermission(text))
        co_return LocalToolResult::failure(text, u"permission"_s);
    co_return LocalToolResult::failure(text);
}

QCoro::Task<JSONObject> ShellTools::localBashExec(JSONObject input) const {
    const auto command = textField(input, "command");
    if (!command || command->isEmpty())
        throw ToolError::invalidInput(u"Missing required field: command"_s);
    const int timeoutMs = shellTimeoutMs(input);
    const ShellResult result =
        co_await runShellCommand(*command, textField(input, "workdir"), timeoutMs, sandbox());
    if (result.sandboxMissing)
        throw ToolError::permissionDenied(result.stderrText);
    QString text = joinedStreams(result);
    if (result.exitCode != 0)
        text += u"\n\nExit code: "_s + QString::number(result.exitCode);
    if (result.exitCode == 0 && !result.timedOut) {
        JSONObject out;
        out["result"] = text.toStdString();
        out["exit_code"] = 0;
        co_return out;
    }
    if (mentionsPermission(text))
        throw ToolError::permissionDenied(text);
    if (result.timedOut)
        throw ToolError::timedOut(u"local_bash_exec"_s, timeoutMs / 1000.0);
    throw ToolError::internal(text);
}

ToolProvider ShellTools::provider() const {
    const ShellTools* self = this;
    ToolHandler handler = [self](JSONObject input, ToolCallContext) {
        return self->localBashExec(std::move(input));
    };
    return ToolProvider{u"macos/local-bash"_s,
                        u"Local Bash"_s,
                        u"terminal"_s,
                        {Tool{u"local_bash_exec"_s, 305, std::move(handler)}}};
}

void registerLocalBashProvider(TarvikToolKit& kit, const ShellTools& tools) {
    kit.registerProvider(tools.provider());
}

} // namespace tarvik::device
