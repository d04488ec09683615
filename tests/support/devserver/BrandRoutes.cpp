#include "DevRoutes.h"
#include "DevServer.h"

#include "support/routes/BrandRoutes.h"

namespace tarvik::devserver {

// The seed's brands, kept and changed as the design page saves them, with the check, the draft,
// logo uploads and the preview pages.
void installBrandRoutes(DevServer& dev) {
    const SeedState& seed = dev.seed();
    tarvik::testing::BrandRoutes brands;
    if (!seed.brandOptions().empty())
        brands.setOptions(seed.brandOptions());
    for (const auto& row : seed.worldSummaries(true)) {
        const QString world = text(row.as_object(), "id");
        for (const QString& id : seed.sceneIdsOfWorld(world)) {
            if (id != world)
                brands.setWorld(id, world);
            if (const auto* brand = seed.sceneValue(id, "brand"); brand && brand->is_object())
                brands.setBrand(id, brand->as_object());
        }
    }
    brands.install(dev.server());
}

} // namespace tarvik::devserver
