#include "release/Commands.h"
#include "release/Digest.h"
#include "release/ManifestFetch.h"
#include "release/Numbers.h"
#include "release/StageArchive.h"
#include "release/SystemError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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
    auto manifest = fetch_manifest(context, lookup->base, lookup->product, lookup->channel);
    if (!manifest)
        return fail(manifest.error());
    const auto found = manifest->artifacts.find(lookup->platform);
    if (found == manifest->artifacts.end())
        return fail("no artifact for " + lookup->platform);
    const Artifact& artifact = found->second;

    if (lookup->current_build >= manifest->build) {
        JsonObject result;
        result["build"] = manifest->build;
        result["reason"] = "up to date";
        result["staged"] = false;
        return result;
    }

    // The digest names the staging folder that is removed and rebuilt below: it must be a plain
    // digest before anything on disk is touched.
    if (!is_sha256_hex(artifact.sha256))
        return fail("artifact sha256 is not 64 hexadecimal digits: " + artifact.sha256);

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(*dest, ec);
    if (ec)
        return fail("mkdir " + *dest + ": " + os_error_text(ec.value()));
    const std::string staging =
        (fs::path(*dest) / (std::to_string(manifest->build) + "-" + artifact.sha256.substr(0, 12))).string();
    fs::remove_all(staging, ec);
    ec.clear();
    fs::create_directories(staging, ec);
    if (ec)
        return fail("mkdir: " + os_error_text(ec.value()));

    auto body = http_get(artifact.url, context.archive_http);
    if (!body)
        return fail(body.error());
    const std::string digest = hex_encode(sha256_digest(*body));
    std::string expected = artifact.sha256;
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (digest != expected)
        return fail("sha256 mismatch: manifest " + artifact.sha256 + " vs download " + digest);

    const std::string archive = (fs::path(staging) / "artifact.zip").string();
    std::string error;
    if (!write_whole_file(archive, *body, error))
        return fail("write archive: " + error);
    body->clear();
    body->shrink_to_fit();

    auto bundle = stage_archive(archive, staging, context);
    if (!bundle)
        return fail(bundle.error());
    JsonObject result;
    result["build"] = manifest->build;
    result["notes_url"] = manifest->notes_url ? JsonValue(*manifest->notes_url) : JsonValue();
    result["staged"] = true;
    result["staged_path"] = *bundle;
    result["version"] = manifest->version;
    return result;
}

} // namespace tarvikd::release
