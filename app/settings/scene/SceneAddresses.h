#pragma once

#include "model/workspace/TKScene.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvik::settings {

// The web addresses of a scene the settings show. `world` gives the held record of a world by id
// (none when the store holds none).
using WorldLookup = std::function<std::optional<model::TKScene>(const QString&)>;

// The scene's full address: its account's server (the default server without an account), then the
// world's slug when the store holds the world and its slug is not empty, then the scene's slug.
std::optional<QString> sceneFullAddress(const model::TKScene& scene, const WorldLookup& world);
// The MCP address: server + "/mcp/" + slug for a world, + "/mcp/" + world slug + "/" + slug for a
// scene; none when any part is missing.
std::optional<QString> sceneMCPAddress(const model::TKScene& scene, const WorldLookup& world);
// An address as shown: every "https://" removed (other schemes stay).
QString displayAddress(const QString& address);

} // namespace tarvik::settings
