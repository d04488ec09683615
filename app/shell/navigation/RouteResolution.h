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

// A route list matched against the store's records: the world, the scene inside it (none where the
// routes name none the store knows) and the job route, by id.
struct ResolvedRoute {
    QString worldId;
    std::optional<QString> sceneId;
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
