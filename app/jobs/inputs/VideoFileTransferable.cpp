/*
 * Copies a picked movie into the temporary folder under a fresh name and hands back the path of
 * the copy.
 */
#include "VideoFileTransferable.h"

#include "ChatAttachment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

QString VideoFileTransferable::copyName(const QString& delivered, const QString& uuid) {
    const QString extension = pathExtension(delivered);
    return extension.isEmpty() ? uuid : uuid + u'.' + extension;
}

VideoFileTransferable VideoFileTransferable::importFile(const QString& delivered) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString destination = QDir(QDir::tempPath()).filePath(copyName(delivered, uuid));
    // QFile::copy refuses to overwrite an existing file; the new UUID keeps the destination name
    // from being taken already.
    QFile source(delivered);
    if (!source.copy(destination))
        throw CopyFailed(source.errorString().toStdString());
    return {destination};
}

} // namespace tarvik::jobs::inputs
