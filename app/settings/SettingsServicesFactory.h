#pragma once

#include "settings/SettingsServices.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::settings {

// The settings screens' services from the program's own: the system clipboard, the browser opener
// (http and https only) and the roles guide on the documentation host of the app's settings.
SettingsServices settingsServices(services::AppServices& app, store::StoreServices& store);

// The documentation host of the app's settings ("documentationURL"), else the product's site; only
// an https address is taken.
QUrl rolesGuideURL(const QString& configured);

} // namespace tarvik::settings
