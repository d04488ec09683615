#pragma once

#include "release/Result.h"

#include <cstdint>
#include <string>

namespace tarvikd::release {

// What one archive may unpack to. A few megabytes of zip can expand to gigabytes; these bound the
// disk a hostile or broken archive can fill.
struct UnpackLimits {
    std::uint64_t max_bytes = std::uint64_t{8} << 30; // file contents in all
    std::uint64_t max_entries = 200000;               // files, folders and links
};

// Unpacks a zip archive into `dest` (which exists). Stands in for `ditto -xk`: refuses absolute
// paths, ".." components, links that point outside `dest`, and anything but files, folders and
// symbolic links; set-id bits are dropped; stops at the limits. Errors read "unpack <archive>: <message>";
// what was unpacked before the fault stays.
Result<Done> unpack_zip(const std::string& archive, const std::string& dest, const UnpackLimits& limits = {});

} // namespace tarvikd::release
