// The content routes of the development server: a scene's jobs page by page, its agents and cells,
// the provider and model catalogues, and the changes to cells and layers, which stick for the run.

#include "DevRoutes.h"
#include "DevServer.h"
#include "JobLists.h"

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <set>

namespace tarvik::devserver {

namespace json = boost::json;

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// The request body as a JSON object; nothing when it is not one.
std::optional<json::object> bodyObject(const Request& r) {
    // The error_code overload makes malformed JSON a plain failed result instead of an exception,
    // so a bad body never unwinds through a route handler.
    json::error_code ec;
    // The view only borrows the request's bytes, but the parsed value owns its own data, so the
    // returned object does not depend on the request staying alive.
    json::value body =
        json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
    // Valid JSON of another kind is refused too: a body of [1, 2] parses without an error and
    // still yields nothing, because callers look keys up straight away.
    if (ec || !body.is_object()) {
        return std::nullopt;
    }
    // The object is moved out of the local value, which saves copying a large body.
    return std::move(body.as_object());
}

// Reads a query parameter as a non-negative integer. A missing parameter becomes an empty string,
// which toLongLong rejects, so "abc", "-5" and an absent value all give the fallback, while "0" is
// accepted as 0. There is no upper bound here; a caller that needs one applies it itself.
qint64 number(const Request& r, const QString& name, qint64 fallback) {
    bool ok = false;
    const qint64 n = r.queryValue(name).value_or(QString()).toLongLong(&ok);
    return ok && n >= 0 ? n : fallback;
}

// Adds the server's snake-case spelling of the named keys next to the seed's camel case, for clients
// that read the exact keys (the share program); readers that convert keys find either.
void addSnakeKeys(json::object& record,
                  std::initializer_list<std::pair<std::string_view, std::string_view>> keys) {
    // For the pair createdAt and created_at, a record with only createdAt ends up with both keys
    // holding equal values. A record without the camel-case key gets nothing, and a snake-case key
    // already present keeps its value, so a second run changes nothing.
    for (const auto& [camel, snake] : keys) {
        if (const json::value* v = record.if_contains(camel); v && !record.contains(snake)) {
            // A copy first: adding the key may grow the object and move the value `v` points at.
            json::value copy = *v;
            // The lookup pointer must not be used after this insertion.
            record[snake] = std::move(copy);
        }
    }
}

// A custom agent as the agent list carries it, from its cell: the cell's id, the agent's fields
// (the cell's name and description where a field is missing) and the section "Custom".
json::object customAgent(const json::object& cell) {
    // A missing "fields", or one that is not an object, is treated as empty, so the lookups below
    // go on to the cell itself and then to the defaults.
    const json::value* stored = cell.if_contains("fields");
    const json::object fields = stored && stored->is_object() ? stored->as_object() : json::object();
    // Tries three sources in order: the agent's own field, the cell's key, then the fixed default.
    // Only a non-empty string counts, so a number, null or "" moves on to the next source. With
    // display_name "" and a cell named "Scout" the result is "Scout"; with neither it is "Agent".
    const auto field = [&](std::string_view key, std::string_view fallbackKey, const char* fallback) {
        if (const json::value* v = fields.if_contains(key); v && v->is_string() && !v->as_string().empty())
            return *v;
        if (const json::value* v = cell.if_contains(fallbackKey);
            v && v->is_string() && !v->as_string().empty())
            return *v;
        return json::value(fallback);
    };
    // The cell must have an "id", since at() throws when the key is absent. The other entries
    // always get some value through the lookup above.
    json::object agent{{"id", cell.at("id")},
                       {"agentId", field("agent_id", "id", "")},
                       {"displayName", field("display_name", "name", "Agent")},
                       {"description", field("description", "description", "")},
                       {"icon", field("icon", "icon", "sparkles")},
                       {"color", field("color", "color", "#7C5CFF")},
                       {"costTier", field("cost_tier", "", "standard")},
                       {"section", "Custom"}};
    // The prompt and the executor have no default: each key is left out of the agent unless the
    // cell stores it with the expected kind, a string here and an object for the executor.
    if (const json::value* prompt = fields.if_contains("system_prompt"); prompt && prompt->is_string())
        agent["systemPrompt"] = *prompt;
    if (const json::value* executor = fields.if_contains("executor"); executor && executor->is_object())
        agent["executor"] = *executor;
    return agent;
}

// Builds the 404 that the routes share: "Cell" gives the message "Cell not found". The text is
// read as Latin-1, so pass plain literals.
Response notFound(const char* what) {
    return Response::error(404, QString::fromLatin1(what) + QStringLiteral(" not found"));
}

} // namespace

// Registers the content routes on the server. Reads combine the fixed seed with the live cells,
// and changes go through the live cells, which is why a later read in the same run shows them.
// Handlers that change a scene are wrapped twice: auth.protect on the inside, pulsing on the
// outside.
void installContentRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    LiveCells& cells = dev.cells();
    // The handlers keep using these references after this function has returned, so the seed, the
    // cells and the server object itself must outlive the registered routes.
    const json::object& content = seed.content();

    // GET /api/jobs?scene_id=&limit=&offset=[&filter=]: one page of the scene's jobs (the seeded ones
    // and those the chat page started in this run).
    server.route("GET", QStringLiteral("/api/jobs"), auth.protect([&cells](const Request& r) {
        const QString sceneId = r.queryValue(QStringLiteral("scene_id")).value_or(QString());
        const auto jobs = cells.jobs(sceneId);
        // No result means an unknown scene and gives 404, whereas a scene without jobs has an
        // empty list and gets an ordinary empty page.
        if (!jobs) {
            return notFound("Scene");
        }
        // The cap comes after the fallback: no limit gives 50, "-1" gives 50 and "500" gives 200.
        const qint64 limit = std::min<qint64>(number(r, QStringLiteral("limit"), 50), 200);
        const qint64 offset = number(r, QStringLiteral("offset"), 0);
        const auto filter = r.queryValue(QStringLiteral("filter"));
        json::array matching;
        for (const json::value& job : *jobs) {
            // Filtering happens before paging, so the offset and hasMore count matching jobs only.
            // A client must send the same filter with each page, or its offsets refer to a
            // different list.
            if (job.is_object() && listsUnder(job.as_object(), filter)) {
                // The row is a copy, so the extra key goes into the answer and not into the job
                // list that was fetched.
                json::object row = job.as_object();
                addSnakeKeys(row, {{"createdAt", "created_at"}});
                matching.push_back(std::move(row));
            }
        }
        json::array page;
        // An offset at or past the end skips the loop and leaves the page empty, which is not an
        // error.
        for (qint64 i = offset; i < static_cast<qint64>(matching.size()) && i < offset + limit; ++i) {
            page.push_back(matching[static_cast<std::size_t>(i)]);
        }
        // With 120 matching jobs and a limit of 50, offset 50 returns rows 50 to 99 and hasMore is
        // true since 100 < 120; offset 100 returns the last 20 and hasMore is false. The offset
        // and limit sent back are the values applied, after fallback and cap.
        return Response::json(json::object{{"jobs", std::move(page)},
                                           {"hasMore", offset + limit < static_cast<qint64>(matching.size())},
                                           {"offset", offset},
                                           {"limit", limit}});
    }));

    // The seeded catalogues. A scene's agents are the seed's built-in ones and the custom agents of
    // its world: the "tarvik/agent" cells of the world's root scene as the run left them.
    server.route("GET", QStringLiteral("/api/scenes/:id/agents"),
                 auth.protect([&dev, &seed, &content, &cells](const Request& r) {
                     const QString sceneId = r.param(QStringLiteral("id"));
                     if (!dev.knowsScene(sceneId)) {
                         return notFound("Scene");
                     }
                     // The seed's "agents" entry is an object that itself holds an "agents" array.
                     // It is copied whole, so its other keys reach the client unchanged and only
                     // the array is replaced below.
                     const json::value* seeded = content.if_contains("agents");
                     json::object answer =
                         seeded && seeded->is_object() ? seeded->as_object() : json::object();
                     json::array agents;
                     if (const json::value* list = answer.if_contains("agents"); list && list->is_array()) {
                         agents = list->as_array();
                     }
                     // The cells come from the scene's world, not from the scene asked for, so
                     // scenes of one world list the same custom agents. If the world has no cell
                     // list, the answer simply carries the seeded agents.
                     if (const auto worldCells = cells.assets(seed.worldOf(sceneId))) {
                         for (const json::value& cell : *worldCells) {
                             if (cell.is_object() && text(cell.as_object(), "type") == u"tarvik/agent") {
                                 agents.push_back(customAgent(cell.as_object()));
                             }
                         }
                     }
                     // This runs after the two lists are joined, so seeded and custom agents both
                     // get the snake-case keys.
                     for (json::value& agent : agents) {
                         if (agent.is_object()) {
                             addSnakeKeys(agent.as_object(), {{"agentId", "agent_id"},
                                                              {"displayName", "display_name"},
                                                              {"costTier", "cost_tier"}});
                         }
                     }
                     answer["agents"] = std::move(agents);
                     return Response::json(answer);
                 }));
    server.route("GET", QStringLiteral("/api/models"), auth.protect([&content](const Request&) {
        // A seeded catalogue is returned as it stands. Without one the client still gets the three
        // expected keys, each empty, and needs no special case.
        const json::value* models = content.if_contains("models");
        return Response::json(models ? *models
                                     : json::value(json::object{{"models", json::array()},
                                                                {"providers", json::object()},
                                                                {"defaultModel", ""}}));
    }));
    // The welcome of a scene: a few suggested prompts, without those the user asked the server to
    // stop suggesting (kept per scene for the run).
    struct Blacklist {
        // Guards the set below, which the welcome route reads and the blacklist route writes. Hold
        // it for any access to the set.
        std::mutex lock;
        std::set<std::pair<QString, QString>> prompts; // (scene, prompt)
    };
    // Shared ownership keeps the set alive after this function returns; both handlers hold the
    // same object, so what one stores the other sees.
    auto blacklist = std::make_shared<Blacklist>();
    server.route("GET", QStringLiteral("/api/scenes/:id/welcome"),
                 auth.protect([&dev, &seed, blacklist](const Request& r) {
                     const QString sceneId = r.param(QStringLiteral("id"));
                     if (!dev.knowsScene(sceneId)) {
                         return notFound("Scene");
                     }
                     // Each pair is the label shown and the prompt behind it. Hiding compares the
                     // prompt, so changing a prompt's wording here makes it a different suggestion
                     // from the one a user hid.
                     static const std::array<std::pair<const char*, const char*>, 3> offered{{
                         {"Summarise this scene", "Summarise what changed in this scene this week"},
                         {"Plan next steps", "Plan the next steps for this scene"},
                         {"Find loose ends", "List the open questions and loose ends in this scene"},
                     }};
                     json::array suggestions;
                     const std::lock_guard hold(blacklist->lock);
                     for (const auto& [label, prompt] : offered) {
                         // The scene is part of the key: hiding "Plan the next steps for this
                         // scene" in one scene leaves it offered in the others. With all three
                         // hidden, the suggestions are an empty array.
                         if (!blacklist->prompts.contains({sceneId, QString::fromUtf8(prompt)})) {
                             suggestions.push_back(json::object{{"label", label}, {"prompt", prompt}});
                         }
                     }
                     return Response::json(
                         json::object{{"welcome", json::object{{"greeting", "Welcome back"},
                                                               {"suggestions", std::move(suggestions)},
                                                               {"insights", json::array()}}}});
                 }));
    server.route("POST", QStringLiteral("/api/scenes/:id/welcome/blacklist"),
                 auth.protect([&dev, &seed, blacklist](const Request& r) {
                     const QString sceneId = r.param(QStringLiteral("id"));
                     const auto body = bodyObject(r);
                     const QString prompt = body ? text(*body, "prompt") : QString();
                     // An unknown scene, an unreadable body and a missing prompt share this one
                     // 400 answer; this route gives no 404.
                     if (!dev.knowsScene(sceneId) || prompt.isEmpty()) {
                         return Response::error(400, QStringLiteral("Expected {\"prompt\"}"));
                     }
                     const std::lock_guard hold(blacklist->lock);
                     // Inserting into a set makes a repeated request harmless, and it answers ok
                     // again. The prompt is not checked against the offered ones; text that
                     // matches none is stored and hides nothing.
                     blacklist->prompts.insert({sceneId, prompt});
                     return Response::json(json::object{{"ok", true}});
                 }));
    // The providers of the world, each connected in this run marked so.
    server.route(
        "GET", QStringLiteral("/api/providers"), auth.protect([&dev, &seed, &content](const Request& r) {
            const QString world = r.queryValue(QStringLiteral("orgId")).value_or(QString());
            if (!dev.knowsScene(world)) {
                return notFound("World");
            }
            const json::value* providers = content.if_contains("providers");
            // This is a copy of the seed's list. Marking the seed itself would show a provider
            // connected in one world as connected in every other.
            json::array listed = providers && providers->is_array() ? providers->as_array() : json::array();
            for (json::value& provider : listed) {
                // The mark is only ever set to true. A provider not connected in this run keeps
                // whatever "connected" value the seed gave it.
                if (provider.is_object() &&
                    dev.providers().isConnected(world, text(provider.as_object(), "id"))) {
                    provider.as_object()["connected"] = true;
                }
            }
            return Response::json(listed);
        }));
    server.route(
        "GET", QStringLiteral("/api/providers/:id/permissions"), auth.protect([&content](const Request& r) {
            // Permissions are keyed by provider id. An id without an entry gets an empty account
            // list with a success status, not a 404.
            const json::value* all = content.if_contains("providerPermissions");
            const std::string id = r.param(QStringLiteral("id")).toStdString();
            const json::value* one = all && all->is_object() ? all->as_object().if_contains(id) : nullptr;
            return Response::json(one ? *one : json::value(json::object{{"accounts", json::array()}}));
        }));

    // A change that the server took is announced on the scene's stream, as the real server does.
    auto pulsing = [&dev](tarvik::testing::FakeServer::Handler handler) {
        // The handler runs first, so the change is already in place when the scene is announced.
        // Only a 2xx status pulses, which covers the 201 of a created cell and leaves out the 400
        // and 404 answers. The path's "id" must name the scene, as it does in the routes wrapped
        // below.
        return [&dev, handler = std::move(handler)](const Request& r) {
            Response response = handler(r);
            if (response.status >= 200 && response.status < 300) {
                dev.pulseScene(r.param(QStringLiteral("id")));
            }
            return response;
        };
    };

    // The cells of a scene as a list, and their changes.
    server.route("GET", QStringLiteral("/api/scenes/:id/assets"), auth.protect([&cells](const Request& r) {
        auto assets = cells.assets(r.param(QStringLiteral("id")));
        if (!assets) {
            return notFound("Scene");
        }
        return Response::json(json::object{{"assets", std::move(*assets)}});
    }));
    server.route("POST", QStringLiteral("/api/scenes/:id/assets"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     // Only the presence of the two keys is checked here, not the kind of their
                     // values; the body then goes on whole.
                     if (!body || !body->contains("name") || !body->contains("type")) {
                         return Response::error(400, QStringLiteral("A cell needs a name and a type"));
                     }
                     auto created = cells.create(r.param(QStringLiteral("id")), *body);
                     return created ? Response::json(201, *created) : notFound("Scene");
                 })));
    server.route("PATCH", QStringLiteral("/api/scenes/:id/assets/:asset"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     if (!body) {
                         return Response::error(400, QStringLiteral("Expected a JSON object"));
                     }
                     auto updated =
                         cells.update(r.param(QStringLiteral("id")), r.param(QStringLiteral("asset")), *body);
                     return updated ? Response::json(*updated) : notFound("Cell");
                 })));
    server.route("POST", QStringLiteral("/api/scenes/:id/assets/:asset/move-owner"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     // The pointer refers into the body, so it is valid only as long as that local
                     // is.
                     const json::value* owner = body ? body->if_contains("scene_owner_id") : nullptr;
                     if (!owner || !owner->is_string()) {
                         return Response::error(400,
                                                QStringLiteral("Expected {\"scene_owner_id\": \"...\"}"));
                     }
                     // get_string does no checking of its own, so it relies on the is_string test
                     // above.
                     const auto& id = owner->get_string();
                     return cells.setOwner(r.param(QStringLiteral("id")), r.param(QStringLiteral("asset")),
                                           QString::fromUtf8(id.data(), qsizetype(id.size())))
                                ? Response::json(json::object{{"ok", true}})
                                : notFound("Cell");
                 })));
    server.route("PUT", QStringLiteral("/api/scenes/:id/assets/:asset"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     // Only the "view_config" object is taken from the body; other keys sent with
                     // it are ignored by this route.
                     const json::value* viewConfig = body ? body->if_contains("view_config") : nullptr;
                     if (!viewConfig || !viewConfig->is_object()) {
                         return Response::error(400, QStringLiteral("Expected {\"view_config\": {...}}"));
                     }
                     return cells.setViewConfig(r.param(QStringLiteral("id")),
                                                r.param(QStringLiteral("asset")), *viewConfig)
                                ? Response::json(json::object{{"ok", true}})
                                : notFound("Cell");
                 })));
    // After the route of one cell, so that it wins for "reorder".
    server.route("PUT", QStringLiteral("/api/scenes/:id/assets/reorder"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     const json::value* updates = body ? body->if_contains("updates") : nullptr;
                     if (!updates || !updates->is_array()) {
                         return Response::error(400, QStringLiteral("Expected {\"updates\": [...]}"));
                     }
                     // Only the outer array is checked here. A refusal of its contents comes back
                     // as false and becomes a 400, not the 404 used by the single-cell routes.
                     return cells.reorder(r.param(QStringLiteral("id")), updates->as_array())
                                ? Response::json(json::object{{"ok", true}})
                                : Response::error(400, QStringLiteral("Bad reorder"));
                 })));
    server.route("DELETE", QStringLiteral("/api/scenes/:id/assets/:asset"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     return cells.remove(r.param(QStringLiteral("id")), r.param(QStringLiteral("asset")))
                                ? Response::json(json::object{{"ok", true}})
                                : notFound("Cell");
                 })));

    // Layers.
    server.route(
        "POST", QStringLiteral("/api/scenes/:id/layers"), pulsing(auth.protect([&cells](const Request& r) {
            const auto body = bodyObject(r);
            // Trimming comes before the empty test, so a name of only spaces is refused and "
            // Ideas " is stored as "Ideas".
            const QString name = body ? text(*body, "name").trimmed() : QString();
            if (name.isEmpty()) {
                return Response::error(400, QStringLiteral("A layer needs a name"));
            }
            auto layers = cells.addLayer(r.param(QStringLiteral("id")), name);
            return layers ? Response::json(json::object{{"layers", std::move(*layers)}}) : notFound("Scene");
        })));
    server.route("POST", QStringLiteral("/api/scenes/:id/assets/:asset/layer"),
                 pulsing(auth.protect([&cells](const Request& r) {
                     const auto body = bodyObject(r);
                     // The key must be present even when its value is null: {} is refused, while
                     // {"layer": null} goes through.
                     if (!body || !body->contains("layer")) {
                         return Response::error(400, QStringLiteral("Expected {\"layer\": ...}"));
                     }
                     const json::value& layer = body->at("layer");
                     // Stays empty unless the value is a string: {"layer": "shared"} passes the
                     // slug "shared", and {"layer": null} passes no slug at all. A number or an
                     // object is handled like null.
                     std::optional<QString> slug;
                     if (layer.is_string()) {
                         slug = text(*body, "layer");
                     }
                     // The 404 text names both the cell and the layer because an empty result does
                     // not tell which of them was not found.
                     auto placed = cells.setLayer(r.param(QStringLiteral("id")),
                                                  r.param(QStringLiteral("asset")), slug);
                     return placed ? Response::json(*placed) : notFound("Cell or layer");
                 })));
}

} // namespace tarvik::devserver
