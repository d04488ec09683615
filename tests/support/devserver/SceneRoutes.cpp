#include "DevRoutes.h"
#include "DevServer.h"

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

void installSceneRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const LiveCells& cells = dev.cells();

    // 304 when If-None-Match names the current state; otherwise a delta from "since" when that state
    // is known, else a snapshot.
    server.route("GET", QStringLiteral("/api/scenes/:id/fetch"), auth.protect([&cells](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        auto since = r.queryValue(QStringLiteral("since"));
        if (since && since->isEmpty()) {
            since.reset();
        }
        const auto fetch = cells.fetch(id, since);
        if (!fetch) {
            return Response::error(404, QStringLiteral("Scene not found"));
        }
        return Response::conditional(r, fetch->etag, Response::json(fetch->payload));
    }));
}

} // namespace tarvik::devserver
