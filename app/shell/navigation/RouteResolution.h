#pragma once

#include "model/assets/AppRoute.h"
#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}
namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

// A route list matched against the store's records.
struct ResolvedRoute {
    model::TKScene organization;
    std::optional<model::TKScene> scene;
    std::optional<model::AppRoute> jobRoute;
    std::vector<model::AppRoute> allRoutes;
};

// The store's scene of that id when it is a scene inside a world (not a world).
std::optional<model::TKScene> knownChildScene(const std::optional<QString>& sceneId,
                                              const store::DataStore& store);

// Loads what the store lacks for the routes, makes their world and scene the store's current ones,
// saves the route and consumes the coordinator's pending routes, whatever the outcome.
QCoro::Task<std::optional<ResolvedRoute>> resolveRoutes(navigation::NavigationCoordinator& coordinator,
                                                        std::vector<model::AppRoute> routes,
                                                        store::DataStore& store);

} // namespace tarvik::shell
