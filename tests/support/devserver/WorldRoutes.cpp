#include "DevRoutes.h"
#include "DevServer.h"

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {
bool includeArchived(const Request& r) {
    return r.queryValue(QStringLiteral("includeArchived")) == QStringLiteral("true");
}
} // namespace

void installWorldRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();

    server.route("GET", QStringLiteral("/api/orgs/summary"), auth.protect([&seed](const Request& r) {
        return Response::json(seed.worldSummaries(includeArchived(r)));
    }));

    server.route("GET", QStringLiteral("/api/orgs/:id/full"), auth.protect([&seed](const Request& r) {
        const auto full = seed.worldFull(r.param(QStringLiteral("id")), includeArchived(r));
        if (!full) {
            return Response::error(404, QStringLiteral("World not found"));
        }
        return Response::json(*full);
    }));
}

} // namespace tarvik::devserver
