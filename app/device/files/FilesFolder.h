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

} // namespace tarvik::device
