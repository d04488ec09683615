#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvik::jobs {

// What the image viewer offers in place of a system share picker: the picture's own bytes, as the
// server sent them, put on the clipboard or written to the file the person chose.

// The name a save panel suggests: the address's file name, else "Image" with the suffix of what
// the bytes are.
QString suggestedImageName(const QUrl& address, const QByteArray& bytes);

// Puts the bytes on the clipboard under their own type, and as an image where they decode to one;
// false when there is no clipboard or the bytes are empty.
bool copyImageBytes(const QByteArray& bytes, const QString& name);

// Writes the bytes as they are to a local file, whole or not at all.
bool saveImageBytes(const QByteArray& bytes, const QString& path);

} // namespace tarvik::jobs
