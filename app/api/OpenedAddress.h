/*
 * Carries the resolver's answer to AddressLinks::open, which reads the scene, world and cell ids
 * from it.
 */
#pragma once

#include "model/coding/Record.h"

#include "model/coding/Coding.h"

#include <QString>

#include <optional>

namespace tarvik::api {

// What an address link points at, as "/api/address" answers it.
struct OpenedAddress {
    // The one required field, as it also stands in for a missing world.
    QString sceneId;
    std::optional<QString> worldId;
    std::optional<QString> worldSlug;
    std::optional<QString> sceneSlug;
    // When present and not empty, the link opens a cell instead of a scene.
    std::optional<QString> assetId;
    std::optional<QString> ref;
    std::optional<QString> at;

    TK_RECORD(OpenedAddress, TK_FIELD(sceneId, required), TK_FIELD(worldId, optional),
              TK_FIELD(worldSlug, optional), TK_FIELD(sceneSlug, optional), TK_FIELD(assetId, optional),
              TK_FIELD(ref, optional), TK_FIELD(at, optional))
};

} // namespace tarvik::api
