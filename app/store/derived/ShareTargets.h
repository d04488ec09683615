#pragma once

#include "store/state/SceneLists.h"

#include "services/auth/ShareCaches.h"

#include <QString>

#include <vector>

namespace tarvik::store {

// The worlds and scenes the share program offers: every world that is not archived, in list
// order, and its scenes that are not archived, each with its world's server address.
struct ShareTargets {
    std::vector<services::ShareOrgCache> worlds;
    std::vector<services::ShareSceneCache> scenes;
};

// The server address of a world's account: the account id up to its first "|" (all of it without
// one); `defaultServer` when that is empty.
QString serverOfAccount(const QString& accountId, const QString& defaultServer);

ShareTargets shareTargets(const SceneLists& lists, const QString& defaultServer);

} // namespace tarvik::store
