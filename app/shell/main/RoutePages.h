#pragma once

#include "model/assets/AppRoute.h"

#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::shell {

// How the main view's pages are handed to the view: one key per page of a path ("list:W",
// "scene:S", "job:S/J", "scheduled:S/J"), and the route of one page as a map of kind ("list",
// "scene", "job", "scheduled"), organizationId, sceneId, jobId and, for a scene the store holds,
// its name.
QStringList pageKeys(const std::vector<model::AppRoute>& path);
QVariantMap pageOf(const model::AppRoute& route, const store::DataStore* store);

} // namespace tarvik::shell
