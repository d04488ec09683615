/*
 * Reads and writes the cached icon catalogue by key; decode and encode use the same four names, so
 * a saved copy can be read back.
 */
#include "IconStore.h"

namespace tarvik::services {

CachedIcons CachedIcons::decode(const model::KeyedReader& r) {
    CachedIcons c;
    c.organizationIcons = r.optional<std::vector<IconsResponse::IconCategory>>("organizationIcons");
    c.sceneIcons = r.optional<std::vector<IconsResponse::IconCategory>>("sceneIcons");
    // Unlike the two group lists, the tints and the time are required for a copy to decode.
    c.tintColors = r.decode<std::vector<IconsResponse::TintColor>>("tintColors");
    c.cachedAt = r.decode<model::TKDate>("cachedAt");
    return c;
}

void CachedIcons::encode(model::KeyedWriter& w) const {
    w.encode("organizationIcons", organizationIcons);
    w.encode("sceneIcons", sceneIcons);
    w.encode("tintColors", tintColors);
    w.encode("cachedAt", cachedAt);
}

} // namespace tarvik::services
