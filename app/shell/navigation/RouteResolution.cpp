// The resolution of a route list against the store: what the shell shows for a restored or linked
// route.

#include "shell/navigation/RouteResolution.h"

#include "model/core/Log.h"
#include "navigation/NavigationCoordinator.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

using Route = model::AppRoute;

// The parent id alone tells the two apart: worlds have none, scenes inside a world have one.
bool isWorld(const std::optional<model::TKScene>& scene) {
    return scene && !scene->parentId;
}

} // namespace

std::optional<model::TKScene> knownChildScene(const std::optional<QString>& sceneId,
                                              const store::DataStore& store) {
    if (!sceneId) {
        return std::nullopt;
    }
    // Copied out of the store's answer, so the caller's value does not depend on later changes to
    // the store.
    std::optional<model::TKScene> scene = store.scene(*sceneId);
    if (!scene || !scene->parentId) {
        return std::nullopt;
    }
    return scene;
}

QCoro::Task<std::optional<ResolvedRoute>> resolveRoutes(navigation::NavigationCoordinator& coordinator,
                                                        std::vector<model::AppRoute> routes,
                                                        store::DataStore& store) {
    // Only the world is required. Without one nothing can be placed, so the pending routes are
    // dropped and the store is left as it is.
    const auto summary = navigation::NavigationCoordinator::routeSummary(routes);
    if (!summary.organizationId) {
        coordinator.clearPendingRoutes();
        co_return std::nullopt;
    }
    const QString worldId = *summary.organizationId;
    // Both arguments are references that may dangle once the coroutine has been suspended. These
    // guards turn null when the objects are destroyed, so each co_await is followed by a test of
    // both.
    const QPointer<navigation::NavigationCoordinator> self(&coordinator);
    const QPointer<store::DataStore> alive(&store);

    if (!isWorld(store.scene(worldId))) {
        co_await store.loadOrganizations(true);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }
    const std::optional<model::TKScene> world = store.scene(worldId);
    // Still no world after loading: the id is unknown or belongs to a nested scene. The pending
    // routes are cleared so that they are not tried again.
    if (!isWorld(world)) {
        model::logWarn(u"Organization "_s + worldId + u" not found, skipping restore"_s,
                       u"NavigationCoordinator"_s);
        coordinator.clearPendingRoutes();
        co_return std::nullopt;
    }
    if (store.listedScenes(worldId).empty()) {
        co_await store.loadOrganization(worldId);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }
    // Looked up after the load above, which may already have brought the scene; only a scene still
    // missing causes another load.
    if (summary.sceneId && !store.scene(*summary.sceneId)) {
        co_await store.loadOrganization(worldId);
        if (!self || !alive) {
            co_return std::nullopt;
        }
    }

    // Nothing current is changed before this point, so a failed resolution leaves the store's
    // selection as it was. From here on there is no suspension, and the selection, the saved route
    // and the cleared pending routes change together.
    store.setCurrentOrganization(world);
    const std::optional<model::TKScene> scene = knownChildScene(summary.sceneId, store);
    store.setCurrentScene(scene);
    if (!scene) {
        coordinator.setPendingAssetId(std::nullopt);
    }

    std::vector<Route> saved{Route::sceneList(worldId)};
    if (scene) {
        saved.push_back(Route::sceneDetail(scene->id));
    }
    if (summary.jobRoute) {
        saved.push_back(*summary.jobRoute);
    }
    coordinator.persistRoute(saved);
    coordinator.clearPendingRoutes();
    // The result carries ids instead of records. The incoming routes are moved last, since nothing
    // reads them afterwards.
    co_return ResolvedRoute{world->id, scene ? std::optional<QString>(scene->id) : std::nullopt,
                            summary.jobRoute, std::move(routes)};
}

} // namespace tarvik::shell
