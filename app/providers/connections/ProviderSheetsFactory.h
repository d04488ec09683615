#pragma once

#include "ProviderSheets.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::providers {

// The provider sheets' services from the program's own: the system clipboard, the browser opener
// (http, https and mail links only) and this computer's name, system and processor texts.
ProviderSheetServices providerSheetServices(services::AppServices& app, store::StoreServices& store);

} // namespace tarvik::providers
