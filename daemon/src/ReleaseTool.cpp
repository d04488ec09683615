#include "ReleaseTool.h"

#include <cstdio>

namespace tarvikd {

int release_main(const std::vector<std::string>&) {
    std::fputs("{\"error\":\"release tool is not available\",\"ok\":false}\n", stdout);
    return 1;
}

} // namespace tarvikd
