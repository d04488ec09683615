#pragma once

#include "model/coding/Coding.h"

#include <QString>

#include <optional>

namespace tarvik::api {

// What an address link points at, as "/api/address" answers it.
struct OpenedAddress {
    QString sceneId;
    std::optional<QString> worldId;
    std::optional<QString> worldSlug;
    std::optional<QString> sceneSlug;
    std::optional<QString> assetId;
    std::optional<QString> ref;
    std::optional<QString> at;

    static OpenedAddress decode(const model::KeyedReader& r);
};

} // namespace tarvik::api
