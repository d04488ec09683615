#pragma once

#include "device/files/BeneathFolder.h"
#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::device {

class FilesFolder;

// The executor's file tools.
enum class FileTool {
    listFiles,    // local_list_files
    readFile,     // local_read_file
    writeFile,    // local_write_file
    deleteFile,   // local_delete_file
    createFolder, // local_create_folder
    searchFiles,  // local_search_files
    macReadFile,  // mac_read_file
    macWriteFile, // mac_write_file
    macListDir,   // mac_list_dir
};

// The file tools. Every one of them stays inside the folder picked for the Files connection: each
// call opens the folder and then opens what it works on beneath the folder's descriptor, refusing
// ".." above the folder, every link on the way and (for the "local_" tools) absolute paths, and
// acts on what it opened (the folder that holds a name, the descriptor of a file), so a path
// changed meanwhile cannot lead it out. Only regular files and folders are opened, never blocking
// (a named pipe is refused, not waited on). Writes go through a temporary file and a rename.
class FileTools {
  public:
    explicit FileTools(const FilesFolder& folder, BeneathWalk walk = BeneathWalk::kernel)
        : m_folder(folder)
        , m_walk(walk) {}

    // Runs the tool on a worker thread; the picked folder is read here, on the calling (GUI)
    // thread. Throws LocalToolError for failures that have no text of their own.
    QCoro::Task<LocalToolResult> run(FileTool tool, JSONObject input) const;
    // The same, blocking, on the calling thread.
    LocalToolResult runNow(FileTool tool, const JSONObject& input) const;

    // Largest file each family reads.
    static constexpr qint64 kLocalReadLimit = 102400;
    static constexpr qint64 kMacReadLimit = 1000000;

  private:
    const FilesFolder& m_folder;
    BeneathWalk m_walk;
};

// One file tool over the stored folder (nothing: none picked). Any thread.
LocalToolResult runFileTool(FileTool tool, const std::optional<QString>& storedFolder,
                            const JSONObject& input, BeneathWalk walk);

// Whether local_read_file takes a file of this name (by its extension; names without one are
// taken when their content is text).
bool isTextFileName(const QString& name);

} // namespace tarvik::device
