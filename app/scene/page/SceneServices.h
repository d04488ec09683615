#pragma once

#include "scene/page/ScenePageServices.h"

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class NoteSaveNotices;
class StoreServices;
} // namespace tarvik::store

namespace tarvik::scene {

// The scene page's part of the composition root: what every page is made from, out of the
// application's services, the store's and the navigation coordinator. Each page gets a scene
// stream of its own on the active server, probed through the logging service's health check.
// `assetTypes` (may be null) is the server's catalogue of cell types the pages read.
ScenePageServices scenePageServices(services::AppServices& app, store::StoreServices& store,
                                    navigation::NavigationCoordinator& navigation,
                                    store::NoteSaveNotices* notes,
                                    model::AssetTypeRegistry* assetTypes = nullptr);

} // namespace tarvik::scene
