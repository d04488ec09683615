#pragma once

#include <string>

namespace tarvikd {

// Reads the whole file into `out` (replacing what it held). Returns 0, or the errno of the open or
// read that failed; interrupted reads are retried.
int read_file(const std::string& path, std::string& out);

} // namespace tarvikd
