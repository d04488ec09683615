#pragma once

#include "WorldRecords.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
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

    TK_RECORD_FIELDS(Arrival, sceneId, sceneName, sceneSlug, worldId, worldName, worldSlug, role, addedByName,
                     addedAt)

    // The banner's sentence: "<who> added you to <place>", or "You were added to <place>" when
    // nobody is named; the place is the world, or "<scene> in <world>".
    QString message() const;

    static Arrival decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The answer of the arrivals list.
struct ArrivalsResponse {
    std::vector<Arrival> arrivals;

    static ArrivalsResponse decode(const model::KeyedReader& r);
};

// One row of an account's world list: the world's summary with the user's role in it, side by side
// in one object.
struct WorldRow {
    ServerOrganizationSummary summary;
    std::optional<QString> userRole;

    static WorldRow decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::Arrival)
