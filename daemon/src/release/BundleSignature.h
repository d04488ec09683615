#pragma once

#include "release/Minisign.h"
#include "release/Result.h"

#include <string>

namespace tarvikd::release {

// Stands in for `codesign --verify` and the team check. A bundle carries "bundle.minisig" at its
// top: a minisign signature, made with the release key, over the bundle's listing (below); its
// trusted comment is "TeamIdentifier=<team>".
inline constexpr const char* kBundleSignatureName = "bundle.minisig";

// The listing: one line per file and symbolic link below the bundle (the signature file left
// out), sorted by relative path in byte order: "f <sha256 of the content> <path>" or
// "l <sha256 of the link text> <path>". Other kinds of file, and names holding a line feed,
// are errors.
Result<std::string> bundle_listing(const std::string& bundle);

// Writes the bundle's signature file (used by release tooling and tests).
Result<Done> sign_bundle(const std::string& bundle, const SecretKey& key, const std::string& team);

// Checks the signature against the given release public key and the expected team exactly.
// Errors: "verify <bundle>: <message>", "staged app is not signed by our team".
Result<Done> verify_bundle(const std::string& bundle, const std::string& public_key_base64,
                           const std::string& team);

} // namespace tarvikd::release
