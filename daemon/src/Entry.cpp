#include "Entry.h"

#include "Config.h"
#include "ReleaseTool.h"
#include "Supervisor.h"

#include <string>
#include <vector>

namespace tarvikd {

int run_main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() >= 2 && args[1] == "release")
        return release_main(std::vector<std::string>(args.begin() + 2, args.end()));
    return run_supervisor(load_config(args));
}

} // namespace tarvikd
