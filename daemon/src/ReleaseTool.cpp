/*
 * Runs the release command with the built-in context and passes on its collected output, error
 * text before result text, flushing each stream before returning the status.
 */
#include "ReleaseTool.h"

#include "release/Commands.h"

#include <cstdio>

namespace tarvikd {

int release_main(const std::vector<std::string>& args) {
    const auto out = release::run_release(args, release::ReleaseContext::built_in());
    if (!out.err.empty()) {
        std::fwrite(out.err.data(), 1, out.err.size(), stderr);
        std::fflush(stderr);
    }
    std::fwrite(out.text.data(), 1, out.text.size(), stdout);
    std::fflush(stdout);
    return out.status;
}

} // namespace tarvikd
