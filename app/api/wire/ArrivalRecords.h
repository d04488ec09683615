#pragma once

#include "WorldRecords.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"
#include "model/coding/TKDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// A notice that the user was added to a world or a scene. An arrival for a world carries the
// world's id as its scene id too. Read and written with the field names as keys.
struct Arrival {
    QString sceneId;
    QString sceneName;
    std::optional<QString> sceneSlug;
    QString worldId;
    QString worldName;
    std::optional<QString> worldSlug;
    std::optional<QString> role; // the role the user was given
    std::optional<QString> addedByName;
    std::optional<model::TKDate> addedAt;

    // The banner's sentence: "<who> added you to <place>", or "You were added to <place>" when
    // nobody is named; the place is the world, or "<scene> in <world>".
    QString message() const;

    TK_RECORD(Arrival, TK_FIELD(sceneId, required), TK_FIELD(sceneName, required),
              TK_FIELD(sceneSlug, optional), TK_FIELD(worldId, required), TK_FIELD(worldName, required),
              TK_FIELD(worldSlug, optional), TK_FIELD(role, optional), TK_FIELD(addedByName, optional),
              TK_FIELD(addedAt, optional))
};

// The answer of the arrivals list.
struct ArrivalsResponse {
    std::vector<Arrival> arrivals;

    TK_RECORD(ArrivalsResponse, TK_FIELD(arrivals, required))
};

// One row of an account's world list: the world's summary with the user's role in it, side by side
// in one object. Decoded by hand: the summary is read from the whole row.
struct WorldRow {
    ServerOrganizationSummary summary;
    std::optional<QString> userRole;

    static WorldRow decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::Arrival)
