#pragma once

#include "shell/sidebar/SidebarServices.h"

namespace tarvik::api {
class APIService;
}

namespace tarvik::shell {

// The sidebar's server actions over the API client and the store: the share link, archiving and
// unarchiving (the world is loaded again once the server agreed, so the scene or world moves
// between the lists), copying to another world (then that world is loaded again), and the
// clipboard.
SidebarActions storeSidebarActions(api::APIService& api, store::DataStore& store);

} // namespace tarvik::shell
