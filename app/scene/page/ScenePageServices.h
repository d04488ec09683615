#pragma once

#include "model/assets/AppRoute.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class AssetTypeRegistry;
class Clock;
} // namespace tarvik::model
namespace tarvik::services {
class AuthService;
class JobsService;
namespace live {
class SceneStreamService;
}
} // namespace tarvik::services
namespace tarvik::store {
class CacheService;
class ComposerDraftSaver;
class ComposerDraftStore;
class DataStore;
class NoteSaveNotices;
} // namespace tarvik::store
namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::scene {

// What a scene page is built on: the shared services of the application, and the event stream the
// page owns (made once per page). All of them outlive the page.
struct ScenePageServices {
    store::DataStore& store;
    api::APIService& api;
    services::JobsService& jobs;
    services::AuthService& auth;
    store::CacheService& cache;
    store::ComposerDraftStore& drafts;
    store::ComposerDraftSaver& draftSaver;
    navigation::NavigationCoordinator& navigation;
    model::Clock& clock;
    // The server's catalogue of cell types, reloaded after each scene load; may be null.
    model::AssetTypeRegistry* assetTypes = nullptr;
    // Where the note editor announces saved notes; may be null.
    store::NoteSaveNotices* notes = nullptr;
    // The page's one event-stream client; null: the page follows no stream.
    std::function<std::unique_ptr<services::live::SceneStreamService>()> makeStream;
    // Brings the store's copy of a scene up to date; never fails. Unset: the store's own scene load.
    std::function<QCoro::Task<void>(QString sceneId)> loadScene;
};

// Where the page sits: the split view's detail column docks jobs beside it; the compact stack and
// the menu-bar panel do not, and the panel hands the routes the page opens to its own handler.
struct ScenePageHost {
    bool docksJobs = false;
    // Set: routes go here instead of onto the navigation path.
    std::function<void(const model::AppRoute&)> onPushRoute;
    // The navigation path around the page (unset: the page has none).
    std::function<int()> pathLength;
    std::function<void(const model::AppRoute&)> appendToPath;
    std::function<void()> removeLastFromPath;
    // The split view's full-screen toggle.
    std::function<void()> onToggleFullscreen;
};

} // namespace tarvik::scene
