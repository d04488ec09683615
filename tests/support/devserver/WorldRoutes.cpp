#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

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

    // The scenes of a world as the share program lists them: a bare array, the server's snake-case
    // keys ("icon_name"), no archived scenes.
    server.route("GET", QStringLiteral("/api/scenes/:id/children"), auth.protect([&seed](const Request& r) {
        const auto full = seed.worldFull(r.param(QStringLiteral("id")), false);
        if (!full) {
            return Response::error(404, QStringLiteral("Scene not found"));
        }
        boost::json::array children;
        if (const auto* scenes = full->if_contains("scenes"); scenes && scenes->is_array()) {
            for (const boost::json::value& scene : scenes->as_array()) {
                if (!scene.is_object()) {
                    continue;
                }
                const boost::json::object& row = scene.as_object();
                boost::json::object child{{"id", row.at("id")}, {"name", row.at("name")}};
                if (const auto* icon = row.if_contains("iconName")) {
                    child["icon_name"] = *icon;
                }
                if (const auto* tint = row.if_contains("tint")) {
                    child["tint"] = *tint;
                }
                children.push_back(std::move(child));
            }
        }
        return Response::json(boost::json::value(std::move(children)));
    }));
}

} // namespace tarvik::devserver
