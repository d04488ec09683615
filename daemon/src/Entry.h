#pragma once

namespace tarvikd {

// Process entry: standard descriptors, SIGPIPE, the runtime and the choice of mode.
int run_main(int argc, char** argv);

} // namespace tarvikd
