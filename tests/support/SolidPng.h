#pragma once

// A picture of one colour as PNG bytes, for fake servers that serve images.
//
//   server.respond("GET", u"/logo.png"_s, Response::bytes(200, solidPng({4, 3}, Qt::red), "image/png"));

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace tarvik::testing {

inline QByteArray solidPng(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace tarvik::testing
