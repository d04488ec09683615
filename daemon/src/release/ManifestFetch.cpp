/*
 * Downloads a channel's manifest, accepts it only with a valid signature, and turns it into the
 * result of an update check. fetch_manifest builds the address with manifest_url, gets the
 * manifest and its signature in two requests, and verifies before parsing. check_result_json works
 * on the parsed manifest alone and touches no network.
 */
#include "release/ManifestFetch.h"

#include "release/Minisign.h"

namespace tarvikd::release {

std::string manifest_url(std::string base, const std::string& product, const std::string& channel) {
    // Trailing slashes are dropped so that the path has no doubled one: "base//" with "app" and
    // "stable" gives "base/channels/app/stable.json".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/channels/" + product + "/" + channel + ".json";
}

Result<Manifest> fetch_manifest(const ReleaseContext& context, const std::string& base,
                                const std::string& product, const std::string& channel) {
    const std::string url = manifest_url(base, product, channel);
    auto body = http_get(url, context.manifest_http);
    if (!body)
        return fail(body.error());
    auto signature = http_get(url + ".minisig", context.manifest_http);
    if (!signature)
        return fail(signature.error());
    // Verification covers the exact bytes received and comes first, so the parser sees signed text
    // only.
    auto verified = verify_minisign_with(context.public_key_base64, *body, *signature);
    if (!verified)
        return fail(verified.error());
    auto manifest = parse_manifest(*body);
    if (!manifest)
        return fail("manifest parse: " + manifest.error());
    // A correctly signed manifest of another product or channel must not pass for this one.
    if (manifest->product != product || manifest->channel != channel)
        return fail("manifest is for " + manifest->product + "/" + manifest->channel + ", not " + product +
                    "/" + channel);
    return manifest;
}

JsonObject check_result_json(const Manifest& manifest, std::uint64_t current_build,
                             const std::string& platform) {
    const auto it = manifest.artifacts.find(platform);
    JsonObject out;
    // A newer build counts only if it has an artifact for this platform: build 12 against 10 gives
    // true when one exists and false otherwise, and equal builds give false.
    out["update_available"] = it != manifest.artifacts.end() && manifest.build > current_build;
    out["current_build"] = current_build;
    out["platform"] = platform;
    out["product"] = manifest.product;
    out["channel"] = manifest.channel;
    out["version"] = manifest.version;
    out["build"] = manifest.build;
    out["notes_url"] = manifest.notes_url ? JsonValue(*manifest.notes_url) : JsonValue();
    out["min_build"] = manifest.min_build ? JsonValue(*manifest.min_build) : JsonValue();
    if (it == manifest.artifacts.end()) {
        out["artifact"] = JsonValue();
    } else {
        JsonObject artifact;
        artifact["url"] = it->second.url;
        artifact["sha256"] = it->second.sha256;
        artifact["size"] = it->second.size;
        out["artifact"] = std::move(artifact);
    }
    return out;
}

} // namespace tarvikd::release
