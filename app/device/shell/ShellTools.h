#pragma once

#include "device/shell/ShellCommand.h"
#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QString>

namespace tarvik::device {

class FilesFolder;
class TarvikToolKit;

// The shell tools: the executor's built-in "local_bash_exec", "bash_exec" and "mac_exec", and the
// kit's "macos/local-bash" provider. Both run through the sandbox of ShellCommand.h, confined to
// the picked Files folder. GUI thread.
class ShellTools {
  public:
    ShellTools(const FilesFolder& folder, QString bwrap, QString scratchRoot)
        : m_folder(folder)
        , m_bwrap(std::move(bwrap))
        , m_scratchRoot(std::move(scratchRoot)) {}

    ShellSandbox sandbox() const;

    // The built-in handler of the three shell names; never throws.
    QCoro::Task<LocalToolResult> executeShell(JSONObject input) const;
    // The handler of the kit's "local_bash_exec"; throws ToolError.
    QCoro::Task<JSONObject> localBashExec(JSONObject input) const;
    // The provider "macos/local-bash" with its one tool.
    ToolProvider provider() const;

  private:
    const FilesFolder& m_folder;
    QString m_bwrap;
    QString m_scratchRoot;
};

// The command time-out of a tool input: a number with an integer value, clamped to 1000–300000 ms;
// 60000 for anything else.
int shellTimeoutMs(const JSONObject& input);

// Registers the local shell provider with the kit.
void registerLocalBashProvider(TarvikToolKit& kit, const ShellTools& tools);

} // namespace tarvik::device
