#include "release/Commands.h"
#include "release/Launcher.h"
#include "release/Numbers.h"
#include "release/PathRules.h"
#include "release/SystemError.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarvikd::release {

namespace {

// Waits while the process exists and may be signalled. False when it is still there at the end.
bool wait_for_exit(std::int32_t pid, const ReleaseContext& context) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (::kill(pid, 0) != 0)
            return true;
        if (std::chrono::steady_clock::now() - start >= context.wait_limit)
            return false;
        std::this_thread::sleep_for(context.wait_step);
    }
}

void remove_aside(const std::string& aside) {
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
    ::unlink(aside.c_str());
}

} // namespace

Result<JsonObject> run_activate(const FlagMap& flags, const ReleaseContext& context) {
    auto staged = required_flag(flags, "staged");
    if (!staged)
        return fail(staged.error());
    auto target = required_flag(flags, "target");
    if (!target)
        return fail(target.error());

    if (const auto it = flags.find("wait-pid"); it != flags.end()) {
        const auto pid = parse_pid(it->second);
        if (!pid)
            return fail("--wait-pid must be a number");
        // Swapping the bundle under a program that is still running would break it.
        if (!wait_for_exit(*pid, context))
            return fail(
                "process " + std::to_string(*pid) + " is still running after " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(context.wait_limit).count()) +
                " s");
    }

    struct stat st {};
    if (::stat(staged->c_str(), &st) != 0)
        return fail("staged path missing: " + *staged);

    // The aside path is cleared below: a target without a last name has none distinct from the
    // target itself, so it is refused before anything is removed.
    auto aside = backup_path(*target);
    if (!aside)
        return fail(aside.error());

    remove_aside(*aside);
    bool moved_aside = false;
    if (::stat(target->c_str(), &st) == 0) {
        if (context.rename(target->c_str(), aside->c_str()) != 0)
            return fail("move aside " + *target + ": " + os_error_text(errno));
        moved_aside = true;
    }
    if (context.rename(staged->c_str(), target->c_str()) != 0) {
        const int error = errno;
        if (moved_aside)
            context.rename(aside->c_str(), target->c_str());
        return fail("install " + *target + ": " + os_error_text(error));
    }
    remove_aside(*aside);
    // Downloads carry no quarantine mark on Linux: nothing to clear.

    const bool relaunch = has_relaunch_flag(flags);
    if (relaunch) {
        auto launched = launch_bundle(*target);
        if (!launched)
            return fail(launched.error());
    }
    JsonObject result;
    result["activated"] = *target;
    result["relaunched"] = relaunch;
    return result;
}

} // namespace tarvikd::release
