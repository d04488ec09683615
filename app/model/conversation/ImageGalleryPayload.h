#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvik::model {

// The images of a chat page that the user opened, with the one to show first.
struct ImageGalleryPayload {
    QStringList urls;
    int startIndex = 0;

    // The start index in decimal digits, a vertical bar, and every URL joined with vertical bars.
    QString id() const { return QString::number(startIndex) + u'|' + urls.join(u'|'); }

    friend bool operator==(const ImageGalleryPayload&, const ImageGalleryPayload&) = default;
};

} // namespace tarvik::model

template <> struct std::hash<tarvik::model::ImageGalleryPayload> {
    std::size_t operator()(const tarvik::model::ImageGalleryPayload& p) const noexcept {
        return qHash(p.id());
    }
};
