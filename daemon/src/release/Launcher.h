#pragma once

#include "release/Result.h"

#include <string>

namespace tarvikd::release {

// The program inside a bundle that starts the application.
inline constexpr const char* kBundleLauncherName = "AppRun";

// Stands in for `open -n <bundle>`: starts the bundle's launcher as a new, detached process in a
// session of its own, standard streams on /dev/null, every signal at its default disposition and
// none blocked, this process's environment and working directory. Returns once
// the program has been executed; "<launcher>: <message>" when it cannot be started.
Result<Done> launch_bundle(const std::string& bundle);

} // namespace tarvikd::release
