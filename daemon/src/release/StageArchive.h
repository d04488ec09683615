#pragma once

#include "release/Context.h"
#include "release/Result.h"

#include <string>

namespace tarvikd::release {

// Unpacks the downloaded archive in `dest`, takes the first entry named "<something>.app",
// verifies its signature and team, deletes the archive and returns the bundle's path.
Result<std::string> stage_archive(const std::string& archive, const std::string& dest,
                                  const ReleaseContext& context);

} // namespace tarvikd::release
