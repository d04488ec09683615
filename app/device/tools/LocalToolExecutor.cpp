#include "device/tools/LocalToolExecutor.h"

#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "device/shell/ShellTools.h"
#include "device/tools/TarvikToolKit.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// The built-in names, in the order they are compared.
const QStringList kBuiltinNames = {u"list_reminder_lists"_s,
                                   u"list_reminders"_s,
                                   u"create_reminder"_s,
                                   u"complete_reminder"_s,
                                   u"list_calendars"_s,
                                   u"list_events"_s,
                                   u"create_event"_s,
                                   u"search_contacts"_s,
                                   u"get_contact"_s,
                                   u"local_list_files"_s,
                                   u"local_read_file"_s,
                                   u"local_write_file"_s,
                                   u"local_delete_file"_s,
                                   u"local_create_folder"_s,
                                   u"local_search_files"_s,
                                   u"list_homes"_s,
                                   u"list_cameras"_s,
                                   u"take_camera_snapshot"_s,
                                   u"get_accessory_status"_s,
                                   u"control_accessory"_s,
                                   u"read_health_summary"_s,
                                   u"local_llm_generate"_s,
                                   u"take_screenshot"_s,
                                   u"local_bash_exec"_s,
                                   u"bash_exec"_s,
                                   u"mac_exec"_s,
                                   u"mac_read_file"_s,
                                   u"mac_write_file"_s,
                                   u"mac_list_dir"_s,
                                   u"mac_screenshot"_s,
                                   u"tarvik_view_eval"_s};

// File tools run on a worker (FileTools::run), so a slow disk never holds the window.
LocalToolExecutor::BuiltinHandler fileTool(const FileTools& files, FileTool tool) {
    const FileTools* tools = &files;
    return [tools, tool](JSONObject input) { return tools->run(tool, std::move(input)); };
}

} // namespace

LocalToolResult localResult(const ToolResult& result) {
    QString output;
    if (const auto* text = std::get_if<QString>(&result.output))
        output = *text;
    else
        output = jsonText(boost::json::value(std::get<JSONObject>(result.output)));
    return LocalToolResult{output, result.isError, result.errorType, result.helpUrl};
}

LocalToolExecutor::LocalToolExecutor(TarvikToolKit& kit, FilesFolder& folder, const ShellTools& shell,
                                     const FileTools& files, QObject* parent)
    : QObject(parent)
    , m_kit(kit)
    , m_folder(folder) {
    m_table.reserve(kBuiltinNames.size());
    for (const QString& name : kBuiltinNames)
        m_table.push_back({name, {}});
    setBuiltin(u"local_list_files"_s, fileTool(files, FileTool::listFiles));
    setBuiltin(u"local_read_file"_s, fileTool(files, FileTool::readFile));
    setBuiltin(u"local_write_file"_s, fileTool(files, FileTool::writeFile));
    setBuiltin(u"local_delete_file"_s, fileTool(files, FileTool::deleteFile));
    setBuiltin(u"local_create_folder"_s, fileTool(files, FileTool::createFolder));
    setBuiltin(u"local_search_files"_s, fileTool(files, FileTool::searchFiles));
    setBuiltin(u"mac_read_file"_s, fileTool(files, FileTool::macReadFile));
    setBuiltin(u"mac_write_file"_s, fileTool(files, FileTool::macWriteFile));
    setBuiltin(u"mac_list_dir"_s, fileTool(files, FileTool::macListDir));
    const ShellTools* shellTools = &shell;
    BuiltinHandler executeShell = [shellTools](JSONObject input) {
        return shellTools->executeShell(std::move(input));
    };
    for (const QString& name : {u"local_bash_exec"_s, u"bash_exec"_s, u"mac_exec"_s})
        setBuiltin(name, executeShell);
}

LocalToolExecutor::~LocalToolExecutor() = default;

void LocalToolExecutor::setBuiltin(const QString& name, BuiltinHandler handler) {
    for (Entry& entry : m_table)
        if (entry.name == name)
            entry.handler = std::move(handler);
}

void LocalToolExecutor::setBrowserTools(BrowserHandler handler) {
    m_browser = std::move(handler);
}

void LocalToolExecutor::setGate(CallGate gate) {
    m_gate = std::move(gate);
}

void LocalToolExecutor::saveFolderBookmark(const QString& folder) {
    m_folder.save(folder);
}

QStringList LocalToolExecutor::builtinNames() const {
    return kBuiltinNames;
}

QCoro::Task<LocalToolResult> LocalToolExecutor::execute(QString name, JSONObject input, QString callId,
                                                        ToolCallContext context) {
    if (m_gate) {
        const CallGate gate = m_gate; // kept while it runs
        const std::optional<QString> refusal = co_await gate(name);
        if (refusal)
            co_return LocalToolResult::failure(*refusal, u"permission"_s);
    }
    if (m_kit.hasTool(name)) {
        const std::optional<ToolResult> result =
            co_await m_kit.invoke(name, input, std::move(callId), std::move(context));
        if (result)
            co_return localResult(*result);
        // The kit lost the tool meanwhile: the built-in table answers, as for any other name.
    }
    co_return co_await runBuiltinTool(std::move(name), std::move(input));
}

QCoro::Task<LocalToolResult> LocalToolExecutor::runBuiltinTool(QString name, JSONObject input) {
    BuiltinHandler handler;
    bool known = false;
    for (const Entry& entry : m_table) {
        if (entry.name == name) {
            known = true;
            handler = entry.handler;
            break;
        }
    }
    if (!known && !name.startsWith(u"browser_"_s))
        co_return LocalToolResult::failure(u"Unknown tool: "_s + name);
    if (!known && !m_browser)
        co_return LocalToolResult::failure(u"Browser tools are not available: no browser cell is open"_s);
    if (known && !handler)
        co_return LocalToolResult::failure(u"Tool '"_s + name + u"' is not available on this computer"_s);
    try {
        if (known)
            co_return co_await handler(std::move(input));
        const BrowserHandler browser = m_browser;
        co_return co_await browser(std::move(name), std::move(input));
    } catch (...) {
        co_return LocalToolResult::failure(u"Tool execution failed: "_s +
                                           errorDescription(std::current_exception()));
    }
}

} // namespace tarvik::device
