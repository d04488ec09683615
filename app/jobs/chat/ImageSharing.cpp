/*
 * Names an image and passes its bytes on, to the clipboard or to a file, without re-encoding them;
 * the functions share no state.
 */
#include "jobs/chat/ImageSharing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs {

QString suggestedImageName(const QUrl& address, const QByteArray& bytes) {
    const QString name = address.fileName();
    if (!name.isEmpty())
        return name;
    const QString suffix = QMimeDatabase().mimeTypeForData(bytes).preferredSuffix();
    return suffix.isEmpty() ? u"Image"_s : u"Image."_s + suffix;
}

bool copyImageBytes(const QByteArray& bytes, const QString& name) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (bytes.isEmpty() || !clipboard)
        return false;
    auto* data = new QMimeData;
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(name, bytes);
    // The default type only says that the bytes were not recognised, so it is not offered.
    if (type.isValid() && !type.isDefault())
        data->setData(type.name(), bytes);
    if (const QImage image = QImage::fromData(bytes); !image.isNull())
        data->setImageData(image);
    // With no known type and no decodable image the clipboard keeps its content. The data is still
    // owned here and must be deleted; setMimeData() below takes ownership.
    if (data->formats().isEmpty()) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data);
    return true;
}

bool saveImageBytes(const QByteArray& bytes, const QString& path) {
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    // QSaveFile replaces the target only in commit(), so a failed open or write leaves an existing
    // file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

} // namespace tarvik::jobs
