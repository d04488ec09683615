#pragma once

#include <string>
#include <vector>

namespace tarvikd {

// The release tool: the arguments after "release"; prints one JSON object on stdout.
int release_main(const std::vector<std::string>& args);

} // namespace tarvikd
