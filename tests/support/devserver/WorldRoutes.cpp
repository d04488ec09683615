/*
 * Serves the reading side of worlds: the world list, a full world, its child scenes, the search
 * and share links. The list and the full world start from the seed's records, drop what this run
 * removed, apply its edits and then append what it created. The child list and the search read the
 * seed alone. That order matters, since the records created in the run are added after the
 * filtering and so do not pass through it.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {
// Just the exact text "true" counts; a missing parameter or "1" leaves archived records out.
bool includeArchived(const Request& r) {
    return r.queryValue(QStringLiteral("includeArchived")) == QStringLiteral("true");
}

// A missing key and a value that is not a string both give an empty QString, so callers can
// compare the result without checking the type first.
QString text(const boost::json::object& record, const char* key) {
    const auto* value = record.if_contains(key);
    return value && value->is_string() ? QString::fromUtf8(value->as_string().c_str()) : QString();
}

// The workspace search: every unarchived world and scene whose name holds the query.
boost::json::array searchHits(const SeedState& seed, const QString& query) {
    boost::json::array hits;
    for (const auto& row : seed.worldSummaries(false)) {
        const auto& world = row.as_object();
        const QString worldId = text(world, "id");
        const QString worldName = text(world, "name");
        const auto full = seed.worldFull(worldId, false);
        boost::json::array scenes = full ? full->at("scenes").as_array() : boost::json::array{};
        // The world's own row goes in front of a copy of its scenes, so one loop tests both and a
        // matching world comes before its scenes. If the full record is not found, the world
        // itself is still searched.
        scenes.insert(scenes.begin(), world);
        for (const auto& entry : scenes) {
            const auto& scene = entry.as_object();
            const QString name = text(scene, "name");
            // An empty query is contained in any name, so a blank search lists all unarchived
            // worlds and scenes of the seed.
            if (!name.contains(query, Qt::CaseInsensitive)) {
                continue;
            }
            const QString id = text(scene, "id");
            boost::json::object navigate{{"world_id", worldId.toStdString()}};
            // A hit on the world itself carries world_id alone; a hit on a scene carries scene_id
            // as well, which tells the two apart, as both have the kind "scene".
            if (id != worldId) {
                navigate["scene_id"] = id.toStdString();
            }
            hits.push_back(boost::json::object{{"id", id.toStdString()},
                                               {"kind", "scene"},
                                               {"title", name.toStdString()},
                                               {"world_name", worldName.toStdString()},
                                               {"navigate", std::move(navigate)}});
        }
    }
    return hits;
}
} // namespace

void installWorldRoutes(DevServer& dev) {
    // The world list, a world with its scenes, the workspace search and scene share links.
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    const MadeRecords& made = dev.made();

    // The seeded worlds, then the ones this run created; a world's created scenes after its seeded.
    // An account of its own lists only the worlds it created.
    server.route("GET", QStringLiteral("/api/orgs/summary"),
                 auth.protect([&dev, &seed, &made](const Request& r) {
                     const QString workspace = dev.workspaceOf(r);
                     boost::json::array rows;
                     for (auto& row : workspace.isEmpty() ? seed.worldSummaries(includeArchived(r))
                                                          : boost::json::array{}) {
                         // Removed worlds are dropped before any edit is applied, and a row that
                         // is no object is skipped because as_object below would throw on it.
                         if (!row.is_object() || made.isRemoved(text(row.as_object(), "id"))) {
                             continue;
                         }
                         // Edits must go in before the row is moved into the answer, as row is
                         // left without its content afterwards.
                         made.applyEdits(row.as_object());
                         rows.push_back(std::move(row));
                     }
                     for (auto& row : made.worldRows(workspace)) {
                         rows.push_back(std::move(row));
                     }
                     return Response::json(boost::json::value(std::move(rows)));
                 }));

    server.route("GET", QStringLiteral("/api/orgs/:id/full"), auth.protect([&seed, &made](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        // A removed world is treated as if the seed did not have it, which leads to the look-up
        // among the created worlds and, failing that, to the 404 below.
        auto full = made.isRemoved(id) ? std::nullopt : seed.worldFull(id, includeArchived(r));
        if (full) {
            made.applyEdits(*full);
        }
        if (!full) {
            full = made.world(id);
        } else {
            // A reference into the record, so the erasing and appending below change the answer
            // directly.
            boost::json::array& scenes = (*full)["scenes"].as_array();
            // Seeded scenes moved out of the world are no longer listed in it.
            for (auto it = scenes.begin(); it != scenes.end();) {
                const auto* sceneId = it->is_object() ? it->as_object().if_contains("id") : nullptr;
                const QString key =
                    sceneId && sceneId->is_string()
                        ? QString::fromUtf8(sceneId->as_string().data(),
                                            static_cast<qsizetype>(sceneId->as_string().size()))
                        : QString();
                // Holds a value when this run has a world on record for the scene. No value means
                // it was not moved, and a value equal to id means it still belongs here, so both
                // cases keep it.
                const auto now = made.worldOf(key);
                if ((now && *now != id) || made.isRemoved(key)) {
                    // Erasing returns the position of the next scene, so the loop goes on without
                    // the increment; adding one would skip a scene.
                    it = scenes.erase(it);
                    continue;
                }
                made.applyEdits(it->as_object());
                ++it;
            }
            // Appended after the loop, so created scenes follow the seeded ones and are not tested
            // by the checks above.
            for (auto& scene : made.scenesOf(id)) {
                scenes.push_back(std::move(scene));
            }
        }
        if (!full) {
            return Response::error(404, QStringLiteral("World not found"));
        }
        // The world's id serves as the scene id of its member list, with the record's own members
        // as the base. A record without members gets no such key.
        if (const auto* members = full->if_contains("members")) {
            (*full)["members"] = made.sceneList(id, "members", members);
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
                // Both id and name are required here, as at throws when a key is missing. Icon and
                // tint are optional and are left out of the child when the row lacks them.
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

    server.route("GET", QStringLiteral("/api/search"), auth.protect([&dev, &seed](const Request& r) {
        // An account with its own workspace gets no hits, because searchHits looks through the
        // seed's worlds, which such an account does not list.
        if (!dev.workspaceOf(r).isEmpty())
            return Response::json(boost::json::array{});
        return Response::json(
            searchHits(seed, r.queryValue(QStringLiteral("q")).value_or(QString()).trimmed()));
    }));

    server.route("GET", QStringLiteral("/api/scenes/:id/share"),
                 auth.protect([&dev, &seed](const Request& r) {
                     const QString id = r.param(QStringLiteral("id"));
                     if (!dev.knowsScene(id)) {
                         return Response::error(404, QStringLiteral("Scene not found"));
                     }
                     // Token and links are derived from the id alone, so asking twice gives the
                     // same answer: scene "s-launch" has the token "dev-share-s-launch", and its
                     // render link is the share link with "/render" added.
                     const std::string link = "https://share.tarvik.example/s/" + id.toStdString();
                     return Response::json({{"token", "dev-share-" + id.toStdString()},
                                            {"nonce", 1},
                                            {"url", link},
                                            {"render_url", link + "/render"}});
                 }));
}

} // namespace tarvik::devserver
