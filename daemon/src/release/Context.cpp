/*
 * Gathers the build-time release settings into one ReleaseContext; fields not set here keep the
 * defaults from their declarations.
 */
#include "release/Context.h"

#include "release/ReleaseSettings.h"

#include <cstdio>

namespace tarvikd::release {

ReleaseContext ReleaseContext::built_in() {
    ReleaseContext c;
    c.public_key_base64 = release_public_key_text();
    c.default_base = TARVIKD_RELEASE_BASE_URL;
    c.default_platform = release::default_platform();
    c.team_id = TARVIKD_RELEASE_TEAM_ID;
    c.manifest_http.max_body = 1u << 20;              // manifests and signatures are small
    // The 64-bit operand matters: 2 << 30 is 2^31, past the range of a 32-bit int.
    c.archive_http.max_body = std::uint64_t{2} << 30; // 2 GiB
    c.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    return c;
}

} // namespace tarvikd::release
