#include "release/Commands.h"

namespace tarvikd::release {

Result<JsonObject> run_activate(const FlagMap& flags, const ReleaseContext&) {
    auto staged = required_flag(flags, "staged");
    if (!staged)
        return fail(staged.error());
    auto target = required_flag(flags, "target");
    if (!target)
        return fail(target.error());
    return fail("activate is not available yet");
}

} // namespace tarvikd::release
