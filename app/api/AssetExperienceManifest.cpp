/*
 * Reads and writes the manifest under the same nine keys, so a key changed in decode must change
 * in encode too. The digest and size are only carried here, not compared with a bundle.
 */
#include "AssetExperienceManifest.h"

namespace tarvik::api {

AssetExperienceManifest AssetExperienceManifest::decode(const model::KeyedReader& r) {
    AssetExperienceManifest m;
    m.id = r.decode<QString>("id");
    m.version = r.decode<QString>("version");
    m.entrypoint = r.decode<QString>("entrypoint");
    m.bundleUrl = r.decode<QString>("bundleUrl");
    m.sha256 = r.decode<QString>("sha256");
    // From here on the fields may be absent, and absence stays distinct from zero or an empty
    // list.
    m.bytes = r.optional<qint64>("bytes");
    m.contentType = r.optional<QString>("contentType");
    m.capabilities = r.optional<std::vector<QString>>("capabilities");
    m.minClientVersion = r.optional<QString>("minClientVersion");
    return m;
}

void AssetExperienceManifest::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("version", version);
    w.encode("entrypoint", entrypoint);
    w.encode("bundleUrl", bundleUrl);
    w.encode("sha256", sha256);
    w.encode("bytes", bytes);
    w.encode("contentType", contentType);
    w.encode("capabilities", capabilities);
    w.encode("minClientVersion", minClientVersion);
}

} // namespace tarvik::api
