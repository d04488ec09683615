#include "release/Commands.h"
#include "release/ManifestFetch.h"
#include "release/Numbers.h"

namespace tarvikd::release {

namespace {

struct Lookup {
    std::string product, channel, platform, base;
    std::uint64_t current_build = 0;
};

Result<Lookup> read_lookup_flags(const FlagMap& flags, const ReleaseContext& context) {
    Lookup l;
    for (auto [name, field] : {std::pair{"product", &l.product}, std::pair{"channel", &l.channel}}) {
        auto value = required_flag(flags, name);
        if (!value)
            return fail(value.error());
        *field = *value;
    }
    auto build = required_flag(flags, "current-build");
    if (!build)
        return fail(build.error());
    const auto number = parse_build_number(*build);
    if (!number)
        return fail("--current-build must be a number");
    l.current_build = *number;
    const auto platform = flags.find("platform");
    l.platform = platform != flags.end() ? platform->second : context.default_platform;
    const auto base = flags.find("base");
    l.base = base != flags.end() ? base->second : context.default_base;
    return l;
}

} // namespace

Result<JsonObject> run_check(const FlagMap& flags, const ReleaseContext& context) {
    auto lookup = read_lookup_flags(flags, context);
    if (!lookup)
        return fail(lookup.error());
    auto manifest = fetch_manifest(context, lookup->base, lookup->product, lookup->channel);
    if (!manifest)
        return fail(manifest.error());
    return check_result_json(*manifest, lookup->current_build, lookup->platform);
}

Result<JsonObject> run_stage(const FlagMap& flags, const ReleaseContext& context) {
    auto lookup = read_lookup_flags(flags, context);
    if (!lookup)
        return fail(lookup.error());
    auto dest = required_flag(flags, "dest");
    if (!dest)
        return fail(dest.error());
    return fail("stage is not available yet");
}

} // namespace tarvikd::release
