#pragma once

#include "release/Context.h"
#include "release/Flags.h"
#include "release/JsonOut.h"
#include "release/Result.h"

#include <string>
#include <vector>

namespace tarvikd::release {

// The subcommands; each returns its result object or one error text.
Result<JsonObject> run_keygen(const FlagMap& flags, const ReleaseContext& context);
Result<JsonObject> run_sign(const FlagMap& flags, const ReleaseContext& context);
Result<JsonObject> run_verify(const FlagMap& flags, const ReleaseContext& context);
Result<JsonObject> run_check(const FlagMap& flags, const ReleaseContext& context);
Result<JsonObject> run_stage(const FlagMap& flags, const ReleaseContext& context);
Result<JsonObject> run_activate(const FlagMap& flags, const ReleaseContext& context);

// What the tool prints (one line) and its exit status.
struct ToolOutput {
    int status = 1;
    std::string text;
};

// Runs the tool on the arguments after "release".
ToolOutput run_release(const std::vector<std::string>& args, const ReleaseContext& context);

// The text that --help prints.
std::string release_help_text();

} // namespace tarvikd::release
