#pragma once

#include "device/tools/LocalToolCalls.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::device {

class FileTools;
class FilesFolder;
class ShellTools;
class TarvikToolKit;

// The one entry of the agents' local tool calls: a tool the kit has runs there; any other name runs
// the built-in tool of that exact name, a name beginning with "browser_" goes to the browser-cell
// tools, and anything else is an "Unknown tool: " result. Built-in entries that no part of the
// program has installed a handler for answer that the tool is not available here. GUI thread.
class LocalToolExecutor : public QObject, public LocalToolCalls {
    Q_OBJECT
  public:
    using BuiltinHandler = std::function<QCoro::Task<LocalToolResult>(JSONObject input)>;
    using BrowserHandler = std::function<QCoro::Task<LocalToolResult>(QString name, JSONObject input)>;
    // Whether a call of the tool `name` may run at all: none when it may, else why not.
    using CallGate = std::function<QCoro::Task<std::optional<QString>>(QString name)>;

    LocalToolExecutor(TarvikToolKit& kit, FilesFolder& folder, const ShellTools& shell,
                      const FileTools& files, QObject* parent = nullptr);
    ~LocalToolExecutor() override;

    QCoro::Task<LocalToolResult> execute(QString name, JSONObject input, QString callId,
                                         ToolCallContext context = {}) override;
    // The built-in dispatch on its own.
    QCoro::Task<LocalToolResult> runBuiltinTool(QString name, JSONObject input);

    // Installs the handler of a built-in name of the table (the reminders, calendar, contacts, home,
    // health, model, screenshot and view tools come with their own parts); a name outside the
    // table is ignored.
    void setBuiltin(const QString& name, BuiltinHandler handler);
    // Installs the browser-cell tools, which take every "browser_" name.
    void setBrowserTools(BrowserHandler handler);
    // Every call passes `gate` first; a refused call is a "permission" error result and runs nothing.
    void setGate(CallGate gate);

    // Keeps the folder the person picked for a Files connection (LocalToolError when it cannot be
    // entered).
    void saveFolderBookmark(const QString& folder);

    // The built-in names in the order they are compared.
    QStringList builtinNames() const;

  private:
    struct Entry {
        QString name;
        BuiltinHandler handler; // empty: not available on this computer
    };
    TarvikToolKit& m_kit;
    FilesFolder& m_folder;
    std::vector<Entry> m_table;
    BrowserHandler m_browser;
    CallGate m_gate;
};

// How a kit result reads as a local tool result: a text output unchanged, an object as JSON text.
LocalToolResult localResult(const ToolResult& result);

} // namespace tarvik::device
