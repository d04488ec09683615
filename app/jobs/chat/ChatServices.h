#pragma once

#include "jobs/chat/ChatPages.h"

namespace tarvik::device {
class LocalToolCalls;
}
namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::jobs {

// The chat pages' services from the program's own: the signed-in server and token, the store's
// world and scene, this computer's tool harness and the local tools.
ChatPageServices chatPageServices(services::AppServices& app, store::StoreServices& store,
                                  device::LocalToolCalls& tools);

} // namespace tarvik::jobs
