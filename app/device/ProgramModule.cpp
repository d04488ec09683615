/*
 * Finds a library on disk, loads it on demand and hands out one function from it. entry() guards
 * the cached pointer and calls load(), which walks the paths of candidates() in order; present()
 * walks the same paths but only looks for files.
 */
#include "device/ProgramModule.h"

#include "device/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <utility>

namespace tarvik::device {

ProgramModule::ProgramModule(const char* installed, QString buildTree, const char* entry, const char* what)
    : m_installed(installed)
    , m_buildTree(std::move(buildTree))
    , m_entry(entry)
    , m_what(what) {}

QFunctionPointer ProgramModule::entry() {
    const std::lock_guard lock(m_mutex);
    // Only success is cached, so a null result makes the next call search again. The lock is held
    // while loading, so two threads never load at once.
    if (!m_loaded)
        m_loaded = load();
    return m_loaded;
}

QStringList ProgramModule::candidates() const {
    QStringList paths{QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(m_installed))};
    if (!m_buildTree.isEmpty())
        paths << m_buildTree;
    return paths;
}

bool ProgramModule::present() const {
    const QStringList paths = candidates();
    return std::any_of(paths.begin(), paths.end(),
                       [](const QString& path) { return QFileInfo::exists(path); });
}

QFunctionPointer ProgramModule::load() const {
    const QStringList paths = candidates();
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path); // stays loaded for the rest of the process
        if (QFunctionPointer entry = library.resolve(m_entry))
            return entry;
        // The first file that exists decides: if it fails, later candidates are not tried.
        qCWarning(lcDevice).noquote() << m_what << "does not load:" << library.errorString();
        return nullptr;
    }
    qCWarning(lcDevice).noquote() << m_what << "is not installed";
    return nullptr;
}

} // namespace tarvik::device
