#pragma once

#include "jobs/browser/JobPageServices.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::jobs::browser {

// The job pages' part of the composition root: the application's services, the store's and the
// coordinator, with the desktop's clipboard and the widget link opener (web and mail links only).
JobPageServices jobPageServices(services::AppServices& app, store::StoreServices& store,
                                navigation::NavigationCoordinator& navigation);

} // namespace tarvik::jobs::browser
