/*
 * Stores the picked folder's path in the settings and reads it back. save resolves and checks a
 * folder first; stored returns the text unchecked, while accessible resolves and checks it again,
 * as the folder may have gone since.
 */
#include "device/files/FilesFolder.h"

#include "model/core/Settings.h"

#include <QFileInfo>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

std::optional<QString> FilesFolder::stored() const {
    if (!m_settings)
        return std::nullopt;
    auto path = m_settings->text(settingsKey);
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> FilesFolder::accessible() const {
    const auto path = stored();
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    const QString canonical = info.canonicalFilePath();
    // For a folder, X_OK is the right to enter it.
    if (canonical.isEmpty() || !info.isDir() || ::access(QFile::encodeName(canonical).constData(), X_OK) != 0)
        return std::nullopt;
    return canonical;
}

void FilesFolder::save(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // Picking also demands R_OK, the right to list the folder, which accessible does not ask for.
    if (canonical.isEmpty() || !info.isDir() ||
        ::access(QFile::encodeName(canonical).constData(), R_OK | X_OK) != 0)
        throw LocalToolError(u"Failed to access security-scoped resource"_s, 1);
    if (!m_settings)
        throw LocalToolError(u"Failed to save the folder"_s, 2);
    m_settings->setText(settingsKey, canonical);
}

} // namespace tarvik::device
