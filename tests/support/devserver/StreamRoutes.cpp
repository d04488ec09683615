/*
 * Opens the event streams of the development server: one for the account and one per scene, both
 * behind the sign-in check and both taken from dev.
 */
#include "DevRoutes.h"
#include "DevServer.h"

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

void installStreamRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    server.route("GET", QStringLiteral("/api/me/stream"),
                 auth.protect([&dev](const Request&) { return Response::eventStream(dev.accountStream()); }));

    server.route("GET", QStringLiteral("/api/scenes/:id/stream"), auth.protect([&dev](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        // Checked before sceneStream is called, so an unknown id gets a plain 404 and no stream.
        if (!dev.knowsScene(id)) {
            return Response::error(404, QStringLiteral("Scene not found"));
        }
        return Response::eventStream(dev.sceneStream(id));
    }));
}

} // namespace tarvik::devserver
