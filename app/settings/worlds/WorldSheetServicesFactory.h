#pragma once

#include "settings/worlds/WorldSheets.h"

namespace tarvik::services {
class AppServices;
}

namespace tarvik::settings::worlds {

// The world sheets' services from the program's own: the settings screens' services (the one set the
// scene sheets use too, so a world's design preview draws its pages as a scene's does) and the
// world's addresses and theme.
WorldSheetServices worldSheetServices(services::AppServices& app, SettingsServices settingsServices);

} // namespace tarvik::settings::worlds
