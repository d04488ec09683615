/*
 * Turns raw arguments into a name-to-value map and answers lookups on it.
 */
#include "release/Flags.h"

namespace tarvikd::release {

namespace {
bool is_flag(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && arg[1] == '-';
}
} // namespace

FlagMap parse_flags(const std::vector<std::string>& args) {
    FlagMap flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Words that neither start with -- nor follow a flag as its value are skipped.
        if (!is_flag(args[i]))
            continue;
        std::string name = args[i].substr(2);
        // For example, --in a --relaunch --out b gives in=a, relaunch=true, out=b. A value cannot
        // itself start with --, and a repeated flag keeps its last value.
        if (i + 1 >= args.size() || is_flag(args[i + 1])) {
            flags[name] = "true";
        } else {
            flags[name] = args[i + 1];
            ++i;
        }
    }
    return flags;
}

Result<std::string> required_flag(const FlagMap& flags, const std::string& name) {
    const auto it = flags.find(name);
    if (it == flags.end())
        return fail("--" + name + " is required");
    return it->second;
}

bool has_relaunch_flag(const FlagMap& flags) {
    return flags.count("relaunch") > 0;
}

} // namespace tarvikd::release
