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

// The path as the file system will reach it, for comparing paths only: the existing part with its
// symbolic links resolved, the rest lexically normalised. The paths themselves are used as passed.
std::filesystem::path comparable(const std::string& path) {
    std::error_code ec;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec)
        resolved = std::filesystem::absolute(path).lexically_normal();
    // A trailing "/" leaves an empty last element, which would end every containment test early.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

// Whether `inner` is `outer` or lies below it.
bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// The aside path is cleared and the target moved there: the three paths must be apart, none of them
// inside another, or clearing the aside path deletes the bundle being installed, the installed one,
// or both. A target named like "X.old" has itself as its aside path.
Result<Done> paths_apart(const std::string& staged, const std::string& target, const std::string& aside) {
    const std::pair<const char*, std::filesystem::path> paths[] = {{"--staged", comparable(staged)},
                                                                   {"--target", comparable(target)},
                                                                   {"the aside path", comparable(aside)}};
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t b = 0; b < 3; ++b) {
            if (a == b || !within(paths[a].second, paths[b].second))
                continue;
            const std::string relation =
                paths[a].second == paths[b].second ? " is the same path as " : " lies inside ";
            return fail(std::string(paths[a].first) + " " + paths[a].second.string() + relation +
                        paths[b].first + " " + paths[b].second.string());
        }
    }
    return Done{};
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
    // The bundle itself must be a folder: a symbolic link would be installed dangling or pointing
    // anywhere.
    if (::lstat(staged->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("staged path is not a folder: " + *staged);

    // A relaunch needs the new bundle's launcher: without one nothing is swapped, and the installed
    // bundle stays as it is.
    const bool relaunch = has_relaunch_flag(flags);
    if (relaunch) {
        const std::string launcher = *staged + "/" + kBundleLauncherName;
        struct stat ls {};
        if (::stat(launcher.c_str(), &ls) != 0)
            return fail(launcher + ": " + os_error_text(errno));
        if (!S_ISREG(ls.st_mode) || (ls.st_mode & 0111) == 0 || ::access(launcher.c_str(), X_OK) != 0)
            return fail(launcher + ": not an executable file");
    }

    // The aside path is cleared below: a target without a last name has none distinct from the
    // target itself, so it is refused before anything is removed, and so is any overlap of the
    // three paths.
    auto aside = backup_path(*target);
    if (!aside)
        return fail(aside.error());
    if (auto apart = paths_apart(*staged, *target, *aside); !apart)
        return fail(apart.error());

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
