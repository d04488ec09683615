/*
 * Deletes a cell from a whole world by trying each scene the seed lists for that world and
 * signalling those that held it.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

void installWorldCellRoutes(DevServer& dev) {
    auto& server = dev.server();
    auto& auth = dev.auth();
    // A cell deleted for good: it leaves the world and every scene of it that shows it.
    server.route(
        "DELETE", QStringLiteral("/api/orgs/:id/assets/:asset"), auth.protect([&dev](const Request& r) {
            const QString assetId = r.param(QStringLiteral("asset"));
            bool removed = false;
            for (const QString& sceneId : dev.seed().sceneIdsOfWorld(r.param(QStringLiteral("id")))) {
                // A scene without the cell is passed over, so pulseScene is called just where
                // something changed. One removal is enough for success; none at all gives 404.
                if (dev.cells().remove(sceneId, assetId)) {
                    removed = true;
                    dev.pulseScene(sceneId);
                }
            }
            return removed ? Response::json(boost::json::object{{"ok", true}})
                           : Response::error(404, QStringLiteral("Cell not found"));
        }));
}

} // namespace tarvik::devserver
