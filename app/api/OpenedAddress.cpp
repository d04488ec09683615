#include "OpenedAddress.h"

namespace tarvik::api {

OpenedAddress OpenedAddress::decode(const model::KeyedReader& r) {
    OpenedAddress a;
    a.sceneId = r.decode<QString>("sceneId");
    a.worldId = r.optional<QString>("worldId");
    a.worldSlug = r.optional<QString>("worldSlug");
    a.sceneSlug = r.optional<QString>("sceneSlug");
    a.assetId = r.optional<QString>("assetId");
    a.ref = r.optional<QString>("ref");
    a.at = r.optional<QString>("at");
    return a;
}

} // namespace tarvik::api
