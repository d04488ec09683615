// The edits the data store sends for worlds, scenes, jobs, members and share links. The development
// server accepts each and answers as the real server does, with the changed record; it keeps the
// worlds and scenes it creates, and otherwise the seeded workspace as it is: the next load shows
// the seeded state again.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

std::optional<json::object> bodyObject(const Request& r) {
    boost::system::error_code error;
    json::value value =
        json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), error);
    if (error || !value.is_object())
        return std::nullopt;
    return std::move(value.as_object());
}

std::string newId(const char* prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The seeded record of a world or scene with the body's top-level keys laid over it.
Response changedRecord(const SeedState& seed, const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    const json::value* record = seed.sceneValue(id, "record");
    if (!record || !record->is_object())
        return Response::error(404, QStringLiteral("Scene not found"));
    json::object answer = record->as_object();
    if (const auto body = bodyObject(r)) {
        for (const auto& entry : *body) {
            if (entry.key() != "settings")
                answer[entry.key()] = entry.value();
        }
    }
    return Response::json(answer);
}

Response accepted(const Request&) {
    return Response::json(json::object{{"ok", true}});
}

} // namespace

void installEditRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    MadeRecords& made = dev.made();

    // Worlds and scenes.
    server.route("POST", QStringLiteral("/api/orgs"), auth.protect([&made](const Request& r) {
        const auto body = bodyObject(r).value_or(json::object{});
        json::object world{{"id", newId("w-")},
                           {"name", body.contains("name") ? body.at("name") : json::value("World")},
                           {"slug", body.contains("slug") ? body.at("slug") : json::value("")},
                           {"description", ""},
                           {"isArchived", false},
                           {"createdAt", "2026-01-01T00:00:00.000Z"},
                           {"updatedAt", "2026-01-01T00:00:00.000Z"}};
        for (const char* key : {"iconName", "tint"}) {
            if (body.contains(key))
                world[key] = body.at(key);
        }
        made.addWorld(world);
        return Response::json(201, world);
    }));
    server.route("PUT", QStringLiteral("/api/orgs/:id"),
                 auth.protect([&seed](const Request& r) { return changedRecord(seed, r); }));
    server.route("DELETE", QStringLiteral("/api/orgs/:id"), auth.protect(accepted));
    server.route("PUT", QStringLiteral("/api/scenes/:id"),
                 auth.protect([&seed](const Request& r) { return changedRecord(seed, r); }));
    server.route("DELETE", QStringLiteral("/api/scenes/:id"), auth.protect(accepted));
    server.route("POST", QStringLiteral("/api/scenes"), auth.protect([&made](const Request& r) {
        const auto body = bodyObject(r).value_or(json::object{});
        json::object scene = body;
        scene["id"] = newId("s-");
        scene["rootSceneId"] = body.contains("parentId") ? body.at("parentId") : json::value(nullptr);
        scene["isArchived"] = false;
        scene["createdAt"] = "2026-01-01T00:00:00.000Z";
        scene["updatedAt"] = "2026-01-01T00:00:00.000Z";
        made.addScene(scene);
        return Response::json(201, scene);
    }));
    server.route("POST", QStringLiteral("/api/scenes/:id/copy"), auth.protect([&seed](const Request& r) {
        const json::value* record = seed.sceneValue(r.param(QStringLiteral("id")), "record");
        if (!record || !record->is_object())
            return Response::error(404, QStringLiteral("Scene not found"));
        json::object copy = record->as_object();
        copy["id"] = newId("s-");
        return Response::json(copy);
    }));

    // Jobs: a flag, a move ("scene_id"), several at once (a delete is the service routes').
    server.route("PATCH", QStringLiteral("/api/jobs/:id"), auth.protect(accepted));
    server.route("POST", QStringLiteral("/api/jobs/bulk"), auth.protect(accepted));

    // Members: the added member as stored, role changes, removal and blocking.
    server.route("POST", QStringLiteral("/api/scenes/:id/members"), auth.protect([](const Request& r) {
        json::object member = bodyObject(r).value_or(json::object{});
        member["id"] = newId("m-");
        member["scene_id"] = r.param(QStringLiteral("id")).toStdString();
        if (!member.contains("invited_at"))
            member["invited_at"] = "2026-01-01T00:00:00.000Z";
        if (!member.contains("name"))
            member["name"] = member.contains("email") ? member.at("email") : json::value("Invitee");
        if (!member.contains("role"))
            member["role"] = "member";
        return Response::json(201, member);
    }));
    server.route("PUT", QStringLiteral("/api/scenes/:id/members/:member"), auth.protect(accepted));
    server.route("DELETE", QStringLiteral("/api/scenes/:id/members/:member"), auth.protect(accepted));
    server.route("POST", QStringLiteral("/api/scenes/:id/members/:member/block"), auth.protect(accepted));

    // Cells: a move or copy to another scene keeps the cell's id; share links.
    server.route(
        "POST", QStringLiteral("/api/scenes/:id/assets/:asset/transfer"), auth.protect([](const Request& r) {
            return Response::json(json::object{{"asset_id", r.param(QStringLiteral("asset")).toStdString()}});
        }));
    auto link = [](const Request& r) {
        return Response::json(
            json::object{{"url", "http://127.0.0.1/v/" + r.param(QStringLiteral("id")).toStdString()},
                         {"link_shared", true}});
    };
    server.route("GET", QStringLiteral("/api/views/:id/share"), auth.protect(link));
    server.route("POST", QStringLiteral("/api/views/:id/share/revoke"), auth.protect(link));
    server.route("POST", QStringLiteral("/api/views/:id/share/unshare"), auth.protect([](const Request&) {
        return Response::json(json::object{{"url", ""}});
    }));
}

} // namespace tarvik::devserver
