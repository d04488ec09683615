#include "Supervisor.h"

#include <cstdio>

namespace tarvikd {

int run_supervisor(const DaemonConfig&) {
    std::fputs("[tarvikd] supervisor mode is not available\n", stderr);
    return 1;
}

} // namespace tarvikd
