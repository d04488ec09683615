#pragma once

#include "release/Context.h"
#include "release/JsonOut.h"
#include "release/ManifestReader.h"
#include "release/Result.h"

#include <string>

namespace tarvikd::release {

// "<base without trailing slashes>/channels/<product>/<channel>.json".
std::string manifest_url(std::string base, const std::string& product, const std::string& channel);

// Downloads the manifest and its ".minisig", checks the signature against the context's release
// key, then reads it. The manifest must be for the product and channel asked for.
Result<Manifest> fetch_manifest(const ReleaseContext& context, const std::string& base,
                                const std::string& product, const std::string& channel);

// The object that `check` prints.
JsonObject check_result_json(const Manifest& manifest, std::uint64_t current_build,
                             const std::string& platform);

} // namespace tarvikd::release
