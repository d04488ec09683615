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
    // The seeded studio's two logos, drawn as vector files.
    const auto logo = [](const char* ink) -> QByteArray {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 60">)"
                          R"(<circle cx="30" cy="30" r="22" fill=")") +
               ink +
               R"("/><text x="62" y="41" font-family="sans-serif" font-size="30" font-weight="700" fill=")" +
               ink + R"(">Studio</text></svg>)";
    };
    brands.storeLogo(QStringLiteral("studio-light.svg"), logo("#5B5BD6"), "image/svg+xml");
    brands.storeLogo(QStringLiteral("studio-dark.svg"), logo("#ECE8DF"), "image/svg+xml");
    brands.install(dev.server());
}

} // namespace tarvik::devserver
