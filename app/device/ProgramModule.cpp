#include "device/ProgramModule.h"

#include "device/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace tarvik::device {

QFunctionPointer loadProgramModule(const ProgramModule& module) {
    QStringList candidates{
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(module.installed))};
    if (!module.buildTree.isEmpty())
        candidates << module.buildTree;
    for (const QString& path : std::as_const(candidates)) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path); // stays loaded for the rest of the process
        if (QFunctionPointer entry = library.resolve(module.entry))
            return entry;
        qCWarning(lcDevice).noquote() << module.what << "does not load:" << library.errorString();
        return nullptr;
    }
    qCWarning(lcDevice).noquote() << module.what << "is not installed";
    return nullptr;
}

} // namespace tarvik::device
