/*
 * Turns location data into short display texts and builds attachments from device fixes. Both
 * labels fall through name, then address, then coordinates, with a set but empty name counting as
 * absent.
 */
#include "LocationAttachment.h"

namespace tarvik::model {

QString LocationAttachment::label() const {
    if (name && !name->isEmpty())
        return *name;
    if (address && !address->isEmpty())
        return *address;
    // asprintf is not locale-aware: the decimal separator is always a point.
    return QString::asprintf("%.4f, %.4f", latitude, longitude);
}

QString LocationAttachment::shortLabel() const {
    if (name && !name->isEmpty())
        return *name;
    // An address without a comma is passed over here, so the label becomes the coordinates.
    if (address) {
        const auto comma = address->indexOf(u',');
        if (comma >= 0)
            return address->left(comma);
    }
    return QString::asprintf("%.2f, %.2f", latitude, longitude);
}

// Name, address and placeId stay absent, so a fresh attachment is labelled by its coordinates.
LocationAttachment LocationAttachment::fromLocation(const LocationFix& fix, LocationSource source) {
    LocationAttachment l;
    l.latitude = fix.latitude;
    l.longitude = fix.longitude;
    l.accuracy = fix.horizontalAccuracy;
    l.altitude = fix.altitude;
    l.source = source;
    l.capturedAt = fix.timestamp;
    return l;
}

std::optional<QUrl> PlaceDetails::websiteFromText(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace tarvik::model
