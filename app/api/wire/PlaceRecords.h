#pragma once

#include "model/coding/Record.h"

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

        TK_RECORD(PlaceResult, TK_FIELD(placeId, required), TK_FIELD(name, required),
                  TK_FIELD(address, required), TK_FIELD(types, optional))
    };

    std::vector<PlaceResult> results; // in server order, duplicates kept

    TK_RECORD(PlaceSearchResponse, TK_FIELD(results, required))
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

    TK_RECORD(PlaceDetailsResponse, TK_FIELD(placeId, required), TK_FIELD(name, required),
              TK_FIELD(address, required), TK_FIELD(latitude, required), TK_FIELD(longitude, required),
              TK_FIELD(phoneNumber, optional), TK_FIELD(website, optional), TK_FIELD(types, optional))
};

// The transcript of a recording. Read only.
struct TranscriptionResponse {
    QString transcript;

    TK_RECORD(TranscriptionResponse, TK_FIELD(transcript, required))
};

} // namespace tarvik::api
