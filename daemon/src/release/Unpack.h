#pragma once

#include "release/Result.h"

#include <string>

namespace tarvikd::release {

// Unpacks a zip archive into `dest` (which exists). Stands in for `ditto -xk`: refuses absolute
// paths, ".." components, links that point outside `dest`, and anything but files, folders and
// symbolic links; set-id bits are dropped. Errors read "unpack <archive>: <message>"; what was
// unpacked before the fault stays.
Result<Done> unpack_zip(const std::string& archive, const std::string& dest);

} // namespace tarvikd::release
