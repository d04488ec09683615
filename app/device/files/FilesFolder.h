#pragma once

#include "model/core/DescribedError.h"

#include <QString>

#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// A failure of the executor's own (saving the picked folder).
class LocalToolError : public model::UserFacingError {
  public:
    LocalToolError(QString description, int code)
        : UserFacingError(std::move(description))
        , m_code(code) {}
    QString domain() const { return QStringLiteral("LocalToolExecutor"); }
    int code() const { return m_code; }

  private:
    int m_code;
};

// The folder the person picked for a Files connection: its canonical path, kept in the app's
// settings. The shell and file tools may touch nothing outside it.
class FilesFolder {
  public:
    // The settings key of the picked folder.
    static constexpr QLatin1String settingsKey{"LocalToolExecutor.filesBookmark"};

    explicit FilesFolder(model::Settings* settings)
        : m_settings(settings) {}

    // The stored folder's canonical path, as stored; nothing when none was picked.
    std::optional<QString> stored() const;
    // The stored folder when it still exists as a folder that can be entered.
    std::optional<QString> accessible() const;
    // Keeps `folder` as the picked folder: a LocalToolError (code 1, "Failed to access
    // security-scoped resource") when it is not a folder this program can enter.
    void save(const QString& folder);

  private:
    model::Settings* m_settings;
};

// Where a path given to a file tool leads inside the folder.
struct ConfinedPath {
    enum class Status { inside, outside };
    Status status = Status::outside;
    QString absolute; // the path to act on (its last part not resolved when it is a link)
    QString relative; // the same, relative to the folder ("" for the folder itself)
};

// Resolves `path` against `root` (a canonical folder): "..", a link that leads out of the folder
// and, unless `allowAbsolute`, an absolute path are outside. An absolute path is inside only when it
// names the folder or something in it. With `followLast` false the last part is not resolved when
// it is a link (deleting a link removes the link). Parts that do not exist yet are allowed (writes,
// new folders) as long as what exists of the path stays inside.
ConfinedPath confine(const QString& root, const QString& path, bool allowAbsolute, bool followLast = true);

} // namespace tarvik::device
