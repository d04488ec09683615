#include "release/Commands.h"

#include <array>
#include <utility>

namespace tarvikd::release {

std::string release_help_text() {
    return "usage: tarvikd release <check|stage|activate|sign|verify|keygen> [--flags]\n"
           "\n"
           "  check    --product P --channel C --current-build N [--platform X] [--base URL]\n"
           "  stage    --product P --channel C --current-build N --dest DIR [--platform X] [--base URL]\n"
           "  activate --staged PATH --target PATH [--wait-pid PID] [--relaunch]\n"
           "  keygen   --out-dir DIR [--password PW]\n"
           "  sign     --key-file FILE --in FILE --out FILE [--password PW]\n"
           "  verify   --in FILE --sig FILE\n"
           "\n"
           "Every run prints one JSON object on standard output and ends with status 0, or prints\n"
           "{\"error\":\"...\"} and ends with status 1.\n"
           "\n"
           "Passwords: a password given with --password can be seen by other users of this machine.\n"
           "Without --password, keygen and sign take RELEASE_SIGNING_PASSWORD from the environment,\n"
           "else ask on the terminal (keygen always; sign when the key is encrypted). An empty\n"
           "password makes an unencrypted key.\n";
}

ToolOutput tool_output(Result<JsonObject> outcome) {
    ToolOutput out;
    if (outcome) {
        out.status = 0;
        out.text = JsonValue(std::move(*outcome)).dump();
    } else {
        out.status = 1;
        JsonObject failure;
        failure["error"] = outcome.error();
        out.text = JsonValue(std::move(failure)).dump();
    }
    out.text.push_back('\n');
    return out;
}

ToolOutput run_release(const std::vector<std::string>& args, const ReleaseContext& context) {

    using Flow = Result<JsonObject> (*)(const FlagMap&, const ReleaseContext&);
    static const std::array<std::pair<const char*, Flow>, 6> kFlows = {{
        {"check", run_check},
        {"stage", run_stage},
        {"activate", run_activate},
        {"keygen", run_keygen},
        {"sign", run_sign},
        {"verify", run_verify},
    }};

    Result<JsonObject> outcome =
        fail("usage: tarvikd release <check|stage|activate|sign|verify|keygen> [--flags]");
    if (!args.empty()) {
        for (const auto& [name, flow] : kFlows) {
            if (args[0] == name) {
                outcome = flow(parse_flags(std::vector<std::string>(args.begin() + 1, args.end())), context);
                break;
            }
        }
    }
    ToolOutput out = tool_output(std::move(outcome));
    // Help is for a person: it goes to standard error, and the output stays the usage error, so
    // that every run still prints exactly one JSON object.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
        out.err = release_help_text();
    return out;
}

} // namespace tarvikd::release
