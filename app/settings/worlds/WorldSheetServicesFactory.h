#pragma once

#include "settings/worlds/WorldSheets.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::settings::worlds {

// The world sheets' services from the program's own: the settings screens' services and the world
// icon catalogue of the icon service.
WorldSheetServices worldSheetServices(services::AppServices& app, store::StoreServices& store);

} // namespace tarvik::settings::worlds
