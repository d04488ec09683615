#pragma once

#include "release/Context.h"
#include "release/Flags.h"
#include "release/JsonOut.h"
#include "release/Minisign.h"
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

// Reads and unlocks a secret key file (its text or the Base64 of it). The password comes from
// --password, else RELEASE_SIGNING_PASSWORD, else the terminal when the key is encrypted.
// Errors: "read key: <message>", "secret key: <message>".
Result<SecretKey> read_secret_key(const std::string& key_file, const FlagMap& flags,
                                  const ReleaseContext& context);

// Writes <bundle>/bundle.minisig for --bundle DIR --secret-key FILE --team ID [--password PW]
// and checks the written signature against the context's public key and that team.
Result<JsonObject> run_bundle_sign(const FlagMap& flags, const ReleaseContext& context);

// What the tool prints (one line on standard output, anything for a person on standard error)
// and its exit status.
struct ToolOutput {
    int status = 1;
    std::string text;
    std::string err;
};

// One result as the tools print it: the compact object and status 0, or {"error":...} and 1.
ToolOutput tool_output(Result<JsonObject> outcome);

// Runs the tool on the arguments after "release".
ToolOutput run_release(const std::vector<std::string>& args, const ReleaseContext& context);

// Runs tarvik-bundle-sign on its arguments.
ToolOutput run_bundle_sign_tool(const std::vector<std::string>& args, const ReleaseContext& context);

// The text that --help prints on standard error (the output stays the usage error).
std::string release_help_text();

} // namespace tarvikd::release
