#pragma once

#include <string>

// Build settings of the release tool: CMake cache variables of the same names (daemon/CMakeLists.txt),
// for example -DTARVIKD_RELEASE_PUBLIC_KEY=<56 Base64 characters>. The defaults below serve builds
// made without CMake.

#ifndef TARVIKD_RELEASE_PUBLIC_KEY
// Public half of the release signing key (the `public_key_base64` that `keygen` prints).
#define TARVIKD_RELEASE_PUBLIC_KEY "RWS3BiF8FCF0QORxtQqwy2DDGw09WHSOd2LkUSif7q2rJRdQlz5+8h1p"
#endif

#ifndef TARVIKD_RELEASE_BASE_URL
#define TARVIKD_RELEASE_BASE_URL "https://releases.tarvik.app"
#endif

#ifndef TARVIKD_RELEASE_TEAM_ID
// Signing team identifier expected in a bundle signature, 10 characters.
#define TARVIKD_RELEASE_TEAM_ID "TARVIK0001"
#endif

namespace tarvikd::release {

// The release public key text, put together from its 8-character pieces on every call.
std::string release_public_key_text();

// "linux-<processor architecture of this build>".
std::string default_platform();

} // namespace tarvikd::release
