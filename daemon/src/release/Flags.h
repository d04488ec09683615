#pragma once

#include "release/Result.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tarvikd::release {

// Flag name (without "--") to value; a flag without a value holds "true".
using FlagMap = std::unordered_map<std::string, std::string>;

// Builds the flag map from the arguments after the subcommand.
FlagMap parse_flags(const std::vector<std::string>& args);

// The flag's value, or "--<name> is required".
Result<std::string> required_flag(const FlagMap& flags, const std::string& name);

// Whether `relaunch` was given, whatever its value.
bool has_relaunch_flag(const FlagMap& flags);

} // namespace tarvikd::release
