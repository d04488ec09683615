// The edits the data store sends for worlds, scenes, jobs, members, cells moved or copied and share
// links. The development server accepts each and answers as the real server does, with the changed
// record, and keeps every change for as long as it runs. A world or scene named as one of the seed's
// "refusedNames" (content) is refused with that name's error, so the failure of a creation can be
// seen.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QDateTime>
#include <QUuid>

#include <functional>

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Gives nothing for text that does not parse, an empty body included, and for JSON of another
// kind, such as a list. The route handlers below turn that into an empty object, so such a request
// runs with its defaults instead of failing.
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

// "invited_at" → "invitedAt": the keys of a body as the seed's records spell them.
std::string camelKey(std::string_view key) {
    // An underscore is dropped and raises the next character if it is a lower-case ASCII letter:
    // "target_world_id" becomes "targetWorldId", "line_2" becomes "line2". A key without
    // underscores, such as "isArchived", comes out unchanged.
    std::string out;
    bool upper = false;
    for (const char c : key) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out.push_back(upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        upper = false;
    }
    return out;
}

// The record of a world or scene (seeded or made in this run) with the body's top-level keys laid
// over it, kept for the run.
Response changedRecord(const SeedState& seed, MadeRecords& made, const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    // Asked first, because the seed still holds the record of a seeded world or scene that the run
    // deleted, and the lookup below would find it.
    if (made.isRemoved(id))
        return Response::error(404, QStringLiteral("Scene not found"));
    json::object answer;
    if (const json::value* record = seed.sceneValue(id, "record"); record && record->is_object()) {
        answer = record->as_object();
        // The seed itself never changes, so the edits made earlier in the run are laid over this
        // copy before the new ones.
        made.applyEdits(answer);
    } else if (auto created = made.fetch(id)) {
        answer = created->at("scene").as_object();
    } else {
        return Response::error(404, QStringLiteral("Scene not found"));
    }
    // The body's keys in the record's spelling; its "settings" are laid over the record's own.
    json::object changes;
    // Without a readable body `changes` stays empty and the answer is the record as it stands.
    if (const auto body = bodyObject(r)) {
        for (const auto& entry : *body) {
            if (entry.key() != "settings") {
                changes[camelKey(entry.key())] = entry.value();
                continue;
            }
            // Settings that are not an object are ignored, so they cannot replace the record's
            // own.
            if (!entry.value().is_object())
                continue;
            // The loop at the end replaces whole top-level values, so the settings must be merged
            // beforehand. With {"a": 1, "b": 2} held and {"b": 3} sent, the result is {"a": 1,
            // "b": 3}; storing the sent object alone would lose "a".
            const json::value* held = answer.if_contains("settings");
            json::object settings = held && held->is_object() ? held->as_object() : json::object{};
            for (const auto& setting : entry.value().as_object())
                settings[camelKey(setting.key())] = setting.value();
            changes["settings"] = std::move(settings);
        }
    }
    for (const auto& entry : changes)
        answer[entry.key()] = entry.value();
    // Only the changed keys are handed over, not the full record; for settings that means the
    // merged object.
    made.edit(id, changes);
    return Response::json(answer);
}

// The refusal the seed names for a new world's or scene's name, if any.
std::optional<Response> refusal(const SeedState& seed, const json::object& body) {
    // The name must match a key of "refusedNames" exactly, and a missing or non-string name is
    // never refused. An entry {"Taken": {"status": 409}} makes a creation named "Taken" answer 409
    // with that entry as its body; without an integer status the answer is 500.
    const json::value* names = seed.content().if_contains("refusedNames");
    const json::value* name = body.if_contains("name");
    if (!names || !names->is_object() || !name || !name->is_string())
        return std::nullopt;
    const json::value* refused = names->as_object().if_contains(name->as_string());
    if (!refused || !refused->is_object())
        return std::nullopt;
    const json::value* status = refused->as_object().if_contains("status");
    return Response::json(status && status->is_int64() ? int(status->as_int64()) : 500, *refused);
}

Response accepted(const Request&) {
    return Response::json(json::object{{"ok", true}});
}

} // namespace

// The handlers outlive this function. Capturing `dev`, `seed` and `made` by reference works
// because they refer to the server object and its members, which outlast its request handling. The
// helper lambdas `members` and `memberAt` are locals, so handlers must capture them by value.
void installEditRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    MadeRecords& made = dev.made();

    // Worlds and scenes.
    server.route("POST", QStringLiteral("/api/orgs"), auth.protect([&dev, &seed, &made](const Request& r) {
        const auto body = bodyObject(r).value_or(json::object{});
        // Checked before anything is stored, so a refused name leaves no world behind.
        if (auto refused = refusal(seed, body))
            return *refused;
        json::object world{{"id", newId("w-")},
                           {"name", body.contains("name") ? body.at("name") : json::value("World")},
                           {"slug", body.contains("slug") ? body.at("slug") : json::value("")},
                           {"description", ""},
                           {"isArchived", false},
                           {"createdAt", "2026-01-01T00:00:00.000Z"},
                           {"updatedAt", "2026-01-01T00:00:00.000Z"}};
        // These two are copied only when sent, so a world made without them has no such keys at
        // all, rather than null ones.
        for (const char* key : {"iconName", "tint"}) {
            if (body.contains(key))
                world[key] = body.at(key);
        }
        // The workspace stored here is what DevServer::reaches later compares: the account's id
        // for an account with its own workspace, empty for the seeded people.
        made.addWorld(world, dev.workspaceOf(r));
        return Response::json(201, world);
    }));
    server.route("PUT", QStringLiteral("/api/orgs/:id"),
                 auth.protect([&seed, &made](const Request& r) { return changedRecord(seed, made, r); }));
    // Worlds and scenes share this handler, since MadeRecords removes both by id. The answer does
    // not depend on whether the id was known.
    const auto removed = [&made](const Request& r) {
        made.remove(r.param(QStringLiteral("id")));
        return accepted(r);
    };
    server.route("DELETE", QStringLiteral("/api/orgs/:id"), auth.protect(removed));
    server.route("PUT", QStringLiteral("/api/scenes/:id"),
                 auth.protect([&seed, &made](const Request& r) { return changedRecord(seed, made, r); }));
    server.route("DELETE", QStringLiteral("/api/scenes/:id"), auth.protect(removed));
    server.route("POST", QStringLiteral("/api/scenes"), auth.protect([&seed, &made](const Request& r) {
        const auto body = bodyObject(r).value_or(json::object{});
        if (auto refused = refusal(seed, body))
            return *refused;
        // The body is taken whole, with its keys spelled as sent. The server's own fields come
        // after it, so an "id" or "createdAt" from the client is overwritten.
        json::object scene = body;
        scene["id"] = newId("s-");
        scene["rootSceneId"] = body.contains("parentId") ? body.at("parentId") : json::value(nullptr);
        scene["isArchived"] = false;
        scene["createdAt"] = "2026-01-01T00:00:00.000Z";
        scene["updatedAt"] = "2026-01-01T00:00:00.000Z";
        made.addScene(scene);
        return Response::json(201, scene);
    }));
    // A copy is a new scene of the target world ("target_world_id"), under the name asked for.
    server.route(
        "POST", QStringLiteral("/api/scenes/:id/copy"), auth.protect([&seed, &made](const Request& r) {
            const QString id = r.param(QStringLiteral("id"));
            json::object copy;
            if (const json::value* record = seed.sceneValue(id, "record"); record && record->is_object()) {
                copy = record->as_object();
                // The copy starts from the scene as the run has edited it, not from the seed's
                // first state.
                made.applyEdits(copy);
            } else if (auto created = made.fetch(id)) {
                copy = created->at("scene").as_object();
            } else {
                return Response::error(404, QStringLiteral("Scene not found"));
            }
            const auto body = bodyObject(r).value_or(json::object{});
            const json::value* target = body.if_contains("target_world_id");
            // A missing or non-string target ends up as an empty id, which the check below answers
            // with 400, just like a world that neither the seed nor the run has.
            const QString world =
                target && target->is_string() ? QString::fromUtf8(target->as_string().c_str()) : QString();
            const bool known = !world.isEmpty() && (seed.worldFull(world, true) || made.world(world));
            if (!known)
                return Response::error(400,
                                       QStringLiteral("Expected the id of a world in \"target_world_id\""));
            // Every field not replaced from here on carries over from the source. Reading
            // `*target` is valid because `known` can be true only when the target was a string.
            copy["id"] = newId("s-");
            copy["parentId"] = *target;
            copy["rootSceneId"] = *target;
            // A missing, empty or non-string name keeps the name of the source.
            if (const json::value* name = body.if_contains("name");
                name && name->is_string() && !name->as_string().empty())
                copy["name"] = *name;
            copy["createdAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
            copy["updatedAt"] = copy["createdAt"];
            made.addScene(copy);
            return Response::json(copy);
        }));

    // Jobs: a flag, a move ("scene_id"), several at once, kept in their scenes' lists (a delete is the
    // service routes').
    server.route("PATCH", QStringLiteral("/api/jobs/:id"), auth.protect([&dev](const Request& r) {
        dev.cells().patchJob(r.param(QStringLiteral("id")), bodyObject(r).value_or(json::object{}));
        return accepted(r);
    }));
    server.route("POST", QStringLiteral("/api/jobs/bulk"), auth.protect([&dev](const Request& r) {
        const auto body = bodyObject(r).value_or(json::object{});
        const json::value* ids = body.if_contains("job_ids");
        const json::value* updates = body.if_contains("updates");
        // The same updates go to each listed job, and ids that are not strings are skipped. When
        // either key is missing or of the wrong kind no job changes, yet the answer is still the
        // plain acceptance.
        if (ids && ids->is_array() && updates && updates->is_object()) {
            for (const json::value& id : ids->as_array()) {
                if (id.is_string())
                    dev.cells().patchJob(QString::fromUtf8(id.as_string().c_str()), updates->as_object());
            }
        }
        return accepted(r);
    }));

    // Members: kept in the scene's list for the run (it starts as the seed's): an added member as
    // stored, a role change, a removal and a block (which removes too).
    const auto members = [&dev, &seed, &made](const Request& r,
                                              const std::function<Response(json::array&)>& change) {
        const QString scene = r.param(QStringLiteral("id"));
        // The second test is needed because knowsScene is also true for a seeded scene that was
        // deleted in the run.
        if (!dev.knowsScene(scene) || made.isRemoved(scene))
            return Response::error(404, QStringLiteral("Scene not found"));
        Response answer;
        made.changeSceneList(scene, "members", seed.sceneValue(scene, "members"),
                             [&](json::array& list) { answer = change(list); });
        return answer;
    };
    // The pointer leads into the list itself, so writing through it edits the stored member. It
    // holds only until the list gains or loses an entry, and is null when no member has the id.
    const auto memberAt = [](json::array& list, const QString& id) -> json::object* {
        for (json::value& m : list) {
            if (m.is_object() && text(m.as_object(), "id") == id)
                return &m.as_object();
        }
        return nullptr;
    };
    server.route("POST", QStringLiteral("/api/scenes/:id/members"), auth.protect([members](const Request& r) {
        return members(r, [&r](json::array& list) {
            json::object member;
            for (const auto& entry : bodyObject(r).value_or(json::object{}))
                member[camelKey(entry.key())] = entry.value();
            // Set after the body's keys, so the client cannot choose the id or the scene. The
            // fields further down are defaults and yield to what was sent; "invited_at" counts, as
            // it has become "invitedAt" by then.
            member["id"] = newId("m-");
            member["sceneId"] = r.param(QStringLiteral("id")).toStdString();
            if (!member.contains("invitedAt"))
                member["invitedAt"] =
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
            // A body with only an e-mail gets that address as its name and the role "member";
            // without either it is named "Invitee".
            if (!member.contains("name"))
                member["name"] = member.contains("email") ? member.at("email") : json::value("Invitee");
            if (!member.contains("role"))
                member["role"] = "member";
            list.push_back(member);
            return Response::json(201, member);
        });
    }));
    server.route("PUT", QStringLiteral("/api/scenes/:id/members/:member"),
                 auth.protect([members, memberAt](const Request& r) {
                     return members(r, [&](json::array& list) {
                         json::object* member = memberAt(list, r.param(QStringLiteral("member")));
                         if (!member)
                             return Response::error(404, QStringLiteral("Member not found"));
                         const auto body = bodyObject(r).value_or(json::object{});
                         // The role is the one field this route changes. Without a string role the
                         // member is answered as it stands.
                         if (const json::value* role = body.if_contains("role"); role && role->is_string())
                             (*member)["role"] = *role;
                         return Response::json(*member);
                     });
                 }));
    const auto removeMember = [members](const Request& r) {
        return members(r, [&r](json::array& list) {
            const QString id = r.param(QStringLiteral("member"));
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->is_object() && text(it->as_object(), "id") == id) {
                    // Erasing invalidates the iterator, so the loop must end here; at most one
                    // entry goes per request.
                    list.erase(it);
                    return accepted(r);
                }
            }
            return Response::error(404, QStringLiteral("Member not found"));
        });
    };
    server.route("DELETE", QStringLiteral("/api/scenes/:id/members/:member"), auth.protect(removeMember));
    server.route("POST", QStringLiteral("/api/scenes/:id/members/:member/block"), auth.protect(removeMember));

    // Cells: a move to another scene takes the cell there under its id, a copy puts a new cell there;
    // share links.
    server.route(
        "POST", QStringLiteral("/api/scenes/:id/assets/:asset/transfer"),
        auth.protect([&dev](const Request& r) {
            const auto body = bodyObject(r).value_or(json::object{});
            const QString target = text(body, "target_scene_id");
            const QString mode = text(body, "mode");
            // Past this check the mode is one of two words, so comparing it with "move" alone
            // settles whether the cell is moved or copied.
            if (target.isEmpty() || (mode != u"move" && mode != u"copy"))
                return Response::error(
                    400, QStringLiteral("Expected \"target_scene_id\" and a \"mode\" of move or copy"));
            // Only a JSON true counts; a missing key, or the text "true", passes false.
            const json::value* view = body.if_contains("include_view_config");
            const auto id =
                dev.cells().transfer(r.param(QStringLiteral("id")), r.param(QStringLiteral("asset")), target,
                                     mode == u"move", view && view->is_bool() && view->as_bool());
            if (!id)
                return Response::error(404, QStringLiteral("Asset not found"));
            return Response::json(json::object{{"asset_id", id->toStdString()}});
        }));
    // The address is built from the view's id alone, so the same view gets the same link each time
    // and nothing has to be stored.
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
