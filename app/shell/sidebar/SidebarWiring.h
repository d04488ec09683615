#pragma once

#include "shell/sidebar/SidebarServices.h"

namespace tarvik::api {
class APIService;
}

namespace tarvik::shell {

// The sidebar's actions over the store and the API client: archiving, unarchiving and copying
// through the store (which changes what it holds once the server agreed, so a scene or world
// moves between the lists, and loads the target world of a copy), the scene's share link from the
// server, and the clipboard.
SidebarActions storeSidebarActions(api::APIService& api, store::DataStore& store);

} // namespace tarvik::shell
