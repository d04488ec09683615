#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::model {

// How a location was obtained.
enum class LocationSource { gps, placePicker, imageExif, manual };

template <> struct EnumTraits<LocationSource> {
    static constexpr std::array<EnumText<LocationSource>, 4> table{
        {{LocationSource::gps, "gps"},
         {LocationSource::placePicker, "placePicker"},
         {LocationSource::imageExif, "imageExif"},
         {LocationSource::manual, "manual"}}};
    static constexpr std::optional<LocationSource> fallback = std::nullopt;
};

// A position fix of the device's location service.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0; // metres
    double altitude = 0;           // metres
    TKDate timestamp;
};

// A captured location that travels with a chat message or an attachment.
struct LocationAttachment {
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> placeId;
    std::optional<double> accuracy;
    std::optional<double> altitude;
    LocationSource source = LocationSource::manual;
    TKDate capturedAt;

    TK_RECORD(LocationAttachment, TK_FIELD(latitude, required), TK_FIELD(longitude, required),
              TK_FIELD(name, optional), TK_FIELD(address, optional), TK_FIELD(placeId, optional),
              TK_FIELD(accuracy, optional), TK_FIELD(altitude, optional), TK_FIELD(source, required),
              TK_FIELD(capturedAt, required))

    // Name, else address, else "51.5074, -0.1278".
    QString label() const;
    // Name, else the address up to its first comma (when it has one), else "51.51, -0.13".
    QString shortLabel() const;

    static LocationAttachment fromLocation(const LocationFix& fix, LocationSource source);
};

// One hit of the place search. Identified by `id`.
struct PlaceSearchResult {
    QString id;
    QString name;
    QString address;
    std::vector<QString> types;

    TK_RECORD_FIELDS(PlaceSearchResult, id, name, address, types)
};

// The full record of one place.
struct PlaceDetails {
    QString placeId;
    QString name;
    QString address;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> phoneNumber;
    std::optional<QUrl> website;
    std::vector<QString> types;

    // The server's website text as a web address; absent for no text or one that is no valid
    // address. Whoever opens it still checks its scheme.
    static std::optional<QUrl> websiteFromText(const std::optional<QString>& text);
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::PlaceSearchResult)
