// What the world sheets call: moving a scene to another world (refused with the people who would
// lose access unless they are to be added), a world's billing summary, and the account page on the
// web that the billing row opens with a hand-off.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QSet>
#include <QStringList>

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

QString textOf(const json::object& o, std::string_view key) {
    const json::value* v = o.if_contains(key);
    if (!v || !v->is_string())
        return {};
    return QString::fromUtf8(v->as_string().data(), static_cast<qsizetype>(v->as_string().size()));
}

// The user ids of a seeded scene's or world's members.
QSet<QString> memberIds(const SeedState& seed, const QString& id) {
    QSet<QString> ids;
    const json::value* members = seed.sceneValue(id, "members");
    if (!members || !members->is_array())
        return ids;
    for (const json::value& m : members->as_array()) {
        if (m.is_object() && !textOf(m.as_object(), "userId").isEmpty())
            ids.insert(textOf(m.as_object(), "userId"));
    }
    return ids;
}

// A scene's record as the run left it: the seed's with the run's edits, or the one the run made.
std::optional<json::object> currentRecord(const SeedState& seed, const MadeRecords& made, const QString& id) {
    if (auto record = made.scene(id))
        return record;
    const json::value* seeded = seed.sceneValue(id, "record");
    if (!seeded || !seeded->is_object() || seed.worldOf(id) == id)
        return std::nullopt;
    json::object record = seeded->as_object();
    made.applyEdits(record);
    return record;
}

// The scenes directly inside `parent` while it was in the world `from`: seeded ones still there and
// ones the run made.
std::vector<json::object> nestedIn(const SeedState& seed, const MadeRecords& made, const QString& parent,
                                   const QString& from) {
    std::vector<json::object> nested = made.childrenOf(parent);
    for (const QString& id : seed.sceneIdsOfWorld(from)) {
        if (made.scene(id) || made.isRemoved(id))
            continue; // a made record, if any, is among the made children
        if (auto record = currentRecord(seed, made, id); record && textOf(*record, "parentId") == parent)
            nested.push_back(std::move(*record));
    }
    return nested;
}

} // namespace

void installWorldSheetRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    MadeRecords& made = dev.made();

    // {"target_parent_id", "account_asset_policy", "grant_access"}: the moved scene; 409 with
    // "would_lose_access" while members of the scene are not members of the target world.
    server.route(
        "POST", QStringLiteral("/api/scenes/:id/move"), auth.protect([&seed, &made](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            boost::system::error_code ec;
            const json::value body = json::parse(
                std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
            if (ec || !body.is_object())
                return Response::error(400, QStringLiteral("A JSON body is required"));
            const QString target = textOf(body.as_object(), "target_parent_id");
            const json::value* grant = body.as_object().if_contains("grant_access");
            const bool granting = grant && grant->is_bool() && grant->as_bool();
            const auto record = currentRecord(seed, made, id);
            if (!record || target.isEmpty())
                return Response::error(404, QStringLiteral("Scene not found"));
            const QString from = made.worldOf(id).value_or(seed.worldOf(id));
            if (!granting) {
                const QSet<QString> inTarget = memberIds(seed, target);
                json::array stranded;
                if (const json::value* members = seed.sceneValue(id, "members");
                    members && members->is_array()) {
                    for (const json::value& m : members->as_array()) {
                        if (!m.is_object())
                            continue;
                        const json::object& member = m.as_object();
                        const QString userId = textOf(member, "userId");
                        if (userId.isEmpty() || inTarget.contains(userId))
                            continue;
                        json::object person{
                            {"id", userId.toStdString()},
                            {"name", member.contains("name") ? member.at("name") : json::value("")}};
                        if (member.contains("email"))
                            person["email"] = member.at("email");
                        stranded.push_back(std::move(person));
                    }
                }
                if (!stranded.empty())
                    return Response::json(409, json::object{{"error", "Some people would lose access"},
                                                            {"would_lose_access", std::move(stranded)}});
            }
            json::object moved = *record;
            moved["parentId"] = target.toStdString();
            moved["rootSceneId"] = target.toStdString();
            made.addScene(moved);
            made.moveScene(id, target);
            // Its nested scenes, at any depth, go with it and keep their parents.
            QStringList parents{id};
            QSet<QString> taken{id};
            while (!parents.isEmpty()) {
                const QString parent = parents.takeFirst();
                for (json::object child : nestedIn(seed, made, parent, from)) {
                    const QString childId = textOf(child, "id");
                    if (taken.contains(childId))
                        continue;
                    taken.insert(childId);
                    child["rootSceneId"] = target.toStdString();
                    made.addScene(child);
                    made.moveNested(childId, target);
                    parents.append(childId);
                }
            }
            return Response::json(moved);
        }));

    // The billing account of a world: the seed's owner world pays, others are view only.
    server.route("GET", QStringLiteral("/api/billing"), auth.protect([&seed](const Request& r) {
        const QString world = seed.worldOf(r.queryValue(QStringLiteral("scene_id")).value_or(QString()));
        return Response::json(json::object{{"plan", "Team"},
                                           {"account", json::object{{"id", "acct-" + world.toStdString()},
                                                                    {"name", "Studio Ltd"},
                                                                    {"is_admin", true}}}});
    }));

    // The account page the billing row opens: it takes the one-time hand-off, never a bearer token.
    server.route("GET", QStringLiteral("/account"), [](const Request& r) {
        const bool handedOff = !r.queryValue(QStringLiteral("handoff")).value_or(QString()).isEmpty();
        return Response::html(200, handedOff ? "<!doctype html><h1>Billing</h1><p>Signed in by hand-off.</p>"
                                             : "<!doctype html><h1>Billing</h1><p>Sign in to continue.</p>");
    });
}

} // namespace tarvik::devserver
