#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

void installSceneRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const LiveCells& cells = dev.cells();
    const MadeRecords& made = dev.made();

    // 304 when If-None-Match names the current state; otherwise a delta from "since" when that state
    // is known, else a snapshot.
    // Payloads of the seed name the server's own pages with "@DEVSERVER@" (its port is chosen at start).
    server.route("GET", QStringLiteral("/api/scenes/:id/fetch"),
                 auth.protect([&cells, &made, &server](const Request& r) {
                     const QString id = r.param(QStringLiteral("id"));
                     auto since = r.queryValue(QStringLiteral("since"));
                     if (since && since->isEmpty()) {
                         since.reset();
                     }
                     const auto fetch = cells.fetch(id, since);
                     if (!fetch) {
                         if (auto created = made.fetch(id)) {
                             return Response::json(*created);
                         }
                         return Response::error(404, QStringLiteral("Scene not found"));
                     }
                     if (made.isRemoved(id)) {
                         return Response::error(404, QStringLiteral("Scene not found"));
                     }
                     // The scene as the run changed it, and in its new world when the run moved it.
                     boost::json::object payload = fetch->payload;
                     if (auto* scene = payload.if_contains("scene"); scene && scene->is_object()) {
                         made.applyEdits(scene->as_object());
                         if (const auto world = made.worldOf(id)) {
                             scene->as_object()["parentId"] = world->toStdString();
                             scene->as_object()["rootSceneId"] = world->toStdString();
                         }
                     }
                     if (const auto* members = payload.if_contains("members")) {
                         payload["members"] = made.sceneList(id, "members", members);
                     }
                     Response answer = Response::json(payload);
                     answer.body.replace("@DEVSERVER@", server.baseUrl().toString().toUtf8());
                     return Response::conditional(r, fetch->etag, std::move(answer));
                 }));
}

} // namespace tarvik::devserver
