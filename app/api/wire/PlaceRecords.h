#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The answers of the place search and the place details. Read and written with the same keys.
struct PlaceSearchResponse {
    struct PlaceResult {
        QString placeId;
        QString name;
        QString address;
        std::optional<std::vector<QString>> types;

        TK_RECORD_FIELDS(PlaceResult, placeId, name, address, types)

        static PlaceResult decode(const model::KeyedReader& r);
        void encode(model::KeyedWriter& w) const;
    };

    std::vector<PlaceResult> results; // in server order, duplicates kept

    TK_RECORD_FIELDS(PlaceSearchResponse, results)

    static PlaceSearchResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

struct PlaceDetailsResponse {
    QString placeId;
    QString name;
    QString address;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> phoneNumber;
    std::optional<QString> website;
    std::optional<std::vector<QString>> types;

    TK_RECORD_FIELDS(PlaceDetailsResponse, placeId, name, address, latitude, longitude, phoneNumber, website,
                     types)

    static PlaceDetailsResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The transcript of a recording. Read only.
struct TranscriptionResponse {
    QString transcript;

    static TranscriptionResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::api
