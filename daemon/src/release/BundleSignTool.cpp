#include "release/BundleSignature.h"
#include "release/Commands.h"

#include <filesystem>

namespace tarvikd::release {

Result<JsonObject> run_bundle_sign(const FlagMap& flags, const ReleaseContext& context) {
    auto bundle = required_flag(flags, "bundle");
    if (!bundle)
        return fail(bundle.error());
    auto key_file = required_flag(flags, "secret-key");
    if (!key_file)
        return fail(key_file.error());
    auto team = required_flag(flags, "team");
    if (!team)
        return fail(team.error());
    // The team becomes the signature's one-line trusted comment.
    if (team->empty())
        return fail("--team is empty");
    for (const char c : *team)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return fail("--team holds a control character");

    auto key = read_secret_key(*key_file, flags, context);
    if (!key)
        return fail(key.error());
    auto signed_bundle = sign_bundle(*bundle, *key, *team);
    if (!signed_bundle)
        return fail("sign " + *bundle + ": " + signed_bundle.error());
    // The same check that staging makes: a key other than the release key is reported here,
    // not when a client refuses the update.
    auto verified = verify_bundle(*bundle, context.public_key_base64, *team);
    if (!verified)
        return fail(verified.error());

    JsonObject result;
    result["bundle"] = *bundle;
    result["signature"] = (std::filesystem::path(*bundle) / kBundleSignatureName).string();
    result["team"] = *team;
    return result;
}

ToolOutput run_bundle_sign_tool(const std::vector<std::string>& args, const ReleaseContext& context) {
    return tool_output(run_bundle_sign(parse_flags(args), context));
}

} // namespace tarvikd::release
