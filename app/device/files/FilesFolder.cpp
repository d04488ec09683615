#include "device/files/FilesFolder.h"

#include "model/core/Settings.h"

#include <QDir>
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
    if (canonical.isEmpty() || !info.isDir() || ::access(QFile::encodeName(canonical).constData(), X_OK) != 0)
        return std::nullopt;
    return canonical;
}

void FilesFolder::save(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isDir() ||
        ::access(QFile::encodeName(canonical).constData(), R_OK | X_OK) != 0)
        throw LocalToolError(u"Failed to access security-scoped resource"_s, 1);
    if (!m_settings)
        throw LocalToolError(u"Failed to save the folder"_s, 2);
    m_settings->setText(settingsKey, canonical);
}

namespace {

bool within(const QString& root, const QString& path) {
    return path == root || path.startsWith(root == u"/"_s ? root : root + u'/');
}

} // namespace

ConfinedPath confine(const QString& root, const QString& path, bool allowAbsolute, bool followLast) {
    ConfinedPath out;
    const bool absolute = path.startsWith(u'/');
    if (absolute && !allowAbsolute)
        return out;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == u".."_s)
            return out;

    // Walk from the folder (or from "/"), resolving every part that exists; once a part is missing
    // the rest is taken as written.
    QString current = absolute ? u"/"_s : root;
    bool missing = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == u"."_s)
            continue;
        const QString next = current == u"/"_s ? QString(u"/"_s + part) : QString(current + u'/' + part);
        if (missing) {
            current = next;
            continue;
        }
        const QFileInfo info(next);
        const bool last = i == parts.size() - 1;
        if (!info.exists() && !info.isSymLink()) {
            missing = true;
            current = next;
            continue;
        }
        if (last && !followLast) {
            current = next;
            break;
        }
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty())
            return out; // a dangling link: where it leads cannot be checked
        current = canonical;
        // Absolute paths may pass through folders above the root on their way in.
        if (!absolute && !within(root, current))
            return out;
    }
    if (!within(root, current))
        return out;
    out.status = ConfinedPath::Status::inside;
    out.absolute = current;
    out.relative = current == root ? QString() : current.mid(root.size() + (root == u"/"_s ? 0 : 1));
    return out;
}

} // namespace tarvik::device
