#pragma once

#include "settings/profile/ProfileServices.h"

#include <memory>

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::settings::profile {

// The program's consent gate: the application's settings, the privacy page through the browser.
std::unique_ptr<AIConsent> programAIConsent(services::AppServices& app);

// The profile screens' services from the program's own: the system clipboard, the browser opener
// (http and https only), the shared reading-language store and sign-in screens for a target server.
ProfileServices profileServices(services::AppServices& app, store::StoreServices& store, AIConsent* consent);

} // namespace tarvik::settings::profile
