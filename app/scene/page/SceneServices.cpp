/*
 * Gathers references to the application's and the store's services into the one bundle that scene
 * pages are built from, along with a factory that makes a scene stream on each call.
 */
#include "scene/page/SceneServices.h"

#include "api/APIService.h"
#include "services/AppServices.h"
#include "services/LoggingService.h"
#include "services/live/SceneStreamService.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"

namespace tarvik::scene {

ScenePageServices scenePageServices(services::AppServices& app, store::StoreServices& store,
                                    navigation::NavigationCoordinator& navigation,
                                    store::NoteSaveNotices* notes, model::AssetTypeRegistry* assetTypes) {
    // Captures `app` by reference, as does the probe inside, so `app` must outlive the factory and
    // its streams. The environment and clock are looked up when a stream is made, not when the
    // bundle is.
    auto makeStream = [&app] {
        services::live::SceneStreamService::Options options;
        options.environment = &app.api().environment();
        options.clock = &app.clock();
        options.probe = [&app] { return app.logging().probeServer(); };
        return std::make_unique<services::live::SceneStreamService>(std::move(options));
    };
    // The values are matched to the members by position, so their order must follow the struct's
    // declaration.
    return ScenePageServices{store.store(),
                             app.api(),
                             app.jobs(),
                             app.auth(),
                             store.cache(),
                             store.drafts(),
                             store.draftSaver(),
                             navigation,
                             app.clock(),
                             assetTypes,
                             notes,
                             std::move(makeStream),
                             {}};
}

} // namespace tarvik::scene
