/*
 * Answers the requests about people around scenes: arrivals, members, versions, invite links and
 * join requests. The lists start from the read-only seed; members, links and requests pass through
 * the made records' sceneList, which puts the run's changed list in place of the seed's, while
 * versions come straight from the seed. The scene routes first check that the scene is known and
 * answer 404 otherwise. Only the arrivals keep state here, a set of seen worlds shared by two
 * handlers.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include <QSet>

#include <boost/json.hpp>

#include <memory>
#include <mutex>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Turns a null pointer or a value of another type into an empty list, so a scene without the seed
// entry still answers with an array.
json::array listOrEmpty(const json::value* value) {
    return value && value->is_array() ? value->as_array() : json::array{};
}

Response unknownScene() {
    return Response::error(404, QStringLiteral("Scene not found"));
}

} // namespace

// The handlers keep references to `dev` and its seed, so both must outlive the server's use of
// these routes.
void installPeopleRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();

    // The seed's arrivals until they are seen: "seen" is told a world's id and acknowledges every
    // notice of that world, for the rest of the run. An account of its own was added nowhere.
    struct Seen {
        std::mutex mutex;
        QSet<QString> worlds;
    };
    // Shared ownership keeps the set alive in the two handlers after this function has returned;
    // the mutex is needed because they may run on different connection threads.
    auto seen = std::make_shared<Seen>();
    server.route(
        "GET", QStringLiteral("/api/me/arrivals"), auth.protect([&dev, &seed, seen](const Request& r) {
            json::array arrivals;
            // A request whose workspace is not empty gets an empty list, without a look at the
            // seed.
            if (dev.workspaceOf(r).isEmpty()) {
                const std::lock_guard lock(seen->mutex);
                for (const json::value& arrival : seed.arrivals()) {
                    if (!arrival.is_object() || !seen->worlds.contains(text(arrival.as_object(), "worldId")))
                        arrivals.push_back(arrival);
                }
            }
            return Response::json(json::object{{"arrivals", std::move(arrivals)}});
        }));
    server.route("POST", QStringLiteral("/api/me/arrivals/:id/seen"), auth.protect([seen](const Request& r) {
        const std::lock_guard lock(seen->mutex);
        // The id is not checked against the known worlds, and repeating a call changes nothing
        // because this is a set.
        seen->worlds.insert(r.param(QStringLiteral("id")));
        return Response::json(json::object{});
    }));

    // Members: a bare list, or {"people": [...]} for the audience of a scene (the world's members
    // join a scene's own when inherited ones are asked for).
    // The lists are the seed's as the run changed them.
    server.route(
        "GET", QStringLiteral("/api/scenes/:id/members"), auth.protect([&seed, &dev](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            if (!dev.knowsScene(id)) {
                return unknownScene();
            }
            json::array members = dev.made().sceneList(id, "members", seed.sceneValue(id, "members"));
            const QString world = seed.worldOf(id);
            // A world is its own world, so without the second test its members would be listed
            // twice. For a scene, its own members come first and the world's follow; somebody in
            // both lists appears twice.
            if (r.queryValue(QStringLiteral("inherited")) == QStringLiteral("1") && world != id) {
                for (const json::value& m :
                     dev.made().sceneList(world, "members", seed.sceneValue(world, "members"))) {
                    // Goes into the copy that sceneList returned, so the stored list does not grow
                    // with each request.
                    members.push_back(m);
                }
            }
            if (r.queryValue(QStringLiteral("audience")) == QStringLiteral("1")) {
                return Response::json(json::object{{"people", std::move(members)}});
            }
            return Response::json(members);
        }));

    server.route(
        "GET", QStringLiteral("/api/scenes/:id/versions"), auth.protect([&dev, &seed](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            if (!dev.knowsScene(id)) {
                return unknownScene();
            }
            return Response::json(json::object{{"versions", listOrEmpty(seed.sceneValue(id, "versions"))}});
        }));
    // There is no check for a known asset here: when the seed has no array for the id, the answer
    // is an empty list and not a 404.
    server.route("GET", QStringLiteral("/api/assets/:id/versions"), auth.protect([&seed](const Request& r) {
        return Response::json(
            json::object{{"versions", listOrEmpty(seed.assetVersions(r.param(QStringLiteral("id"))))}});
    }));

    server.route(
        "GET", QStringLiteral("/api/scenes/:id/invite-links"), auth.protect([&seed, &dev](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            if (!dev.knowsScene(id)) {
                return unknownScene();
            }
            return Response::json(json::object{
                {"links", dev.made().sceneList(id, "inviteLinks", seed.sceneValue(id, "inviteLinks"))}});
        }));
    server.route(
        "GET", QStringLiteral("/api/scenes/:id/join-requests"), auth.protect([&seed, &dev](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            if (!dev.knowsScene(id)) {
                return unknownScene();
            }
            return Response::json(json::object{
                {"waiting", dev.made().sceneList(id, "joinRequests", seed.sceneValue(id, "joinRequests"))}});
        }));
}

} // namespace tarvik::devserver
