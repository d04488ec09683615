#include "jobs/chat/ImageSharing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

namespace tarvik::jobs {

bool ImageSharing::copyImage(const QVariant& grab) const {
    const QImage image = grab.value<QImage>();
    if (image.isNull() || !QGuiApplication::clipboard())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

bool ImageSharing::saveImage(const QVariant& grab, const QUrl& file) const {
    const QImage image = grab.value<QImage>();
    if (image.isNull() || !file.isLocalFile())
        return false;
    const QString path = file.toLocalFile();
    const bool jpeg =
        path.endsWith(u".jpg", Qt::CaseInsensitive) || path.endsWith(u".jpeg", Qt::CaseInsensitive);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&out, jpeg ? "JPEG" : "PNG"))
        return false;
    return out.commit();
}

} // namespace tarvik::jobs
