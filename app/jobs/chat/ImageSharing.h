#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::jobs {

// What the image viewer offers in place of a system share picker: the image shown, put on the
// clipboard or written to a file the user chose. The image comes from the viewer's own drawing
// (`grabToImage`), so nothing is downloaded again.
class ImageSharing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    using QObject::QObject;
    // `grab` is the result of Item.grabToImage (its `image`).
    Q_INVOKABLE bool copyImage(const QVariant& grab) const;
    // Writes the grab as PNG (or JPEG for a ".jpg"/".jpeg" name) to a local file.
    Q_INVOKABLE bool saveImage(const QVariant& grab, const QUrl& file) const;
};

} // namespace tarvik::jobs
