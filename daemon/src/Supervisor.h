#pragma once

#include "Config.h"

namespace tarvikd {

// Supervisor mode: builds the runtime, runs the front listener and the child supervisor until
// SIGTERM or SIGINT has been handled, and returns the exit status.
int run_supervisor(const DaemonConfig& config);

} // namespace tarvikd
