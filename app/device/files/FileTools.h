#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QString>

namespace tarvik::device {

class FilesFolder;

// The executor's file tools. Every one of them stays inside the folder picked for the Files
// connection: paths are resolved to canonical paths, and "..", links that lead out and (for the
// "local_" tools) absolute paths are refused. Writes go through a temporary file and a rename.
// GUI thread; the file work is small and bounded (100 KB and 1 MB reads).
class FileTools {
  public:
    explicit FileTools(const FilesFolder& folder)
        : m_folder(folder) {}

    LocalToolResult listFiles(const JSONObject& input) const;    // local_list_files
    LocalToolResult readFile(const JSONObject& input) const;     // local_read_file
    LocalToolResult writeFile(const JSONObject& input) const;    // local_write_file
    LocalToolResult deleteFile(const JSONObject& input) const;   // local_delete_file
    LocalToolResult createFolder(const JSONObject& input) const; // local_create_folder
    LocalToolResult searchFiles(const JSONObject& input) const;  // local_search_files

    LocalToolResult macReadFile(const JSONObject& input) const;  // mac_read_file
    LocalToolResult macWriteFile(const JSONObject& input) const; // mac_write_file
    LocalToolResult macListDir(const JSONObject& input) const;   // mac_list_dir

    // Largest file each family reads.
    static constexpr qint64 kLocalReadLimit = 102400;
    static constexpr qint64 kMacReadLimit = 1000000;

  private:
    const FilesFolder& m_folder;
};

// Whether local_read_file takes a file of this name (by its extension; names without one are
// taken when their content is text).
bool isTextFileName(const QString& name);

} // namespace tarvik::device
