#pragma once

#include "device/pim/PIMStore.h"

#include <memory>

namespace tarvik::device {

// The person's stores in Evolution Data Server (EDSStore), built as a module of its own and loaded
// on the first call: the service's libraries (forty of them, with their start-up work) are then not
// loaded at the program's start. A module that cannot be loaded makes every call throw, as an
// absent service does.
std::unique_ptr<PIMStore> makeEDSStore();

// Whether the module loads (it is then loaded for the rest of the process).
bool edsModuleLoads();

} // namespace tarvik::device
