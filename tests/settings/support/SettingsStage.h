/*
 * Builds the service stack in the order of its members, then fills it with one world, one scene
 * and default answers. The server must listen and its address must be stored before the services
 * that read it are made, so the order of declarations is part of the behaviour. After construction
 * the store doesn't yet hold the scene: a test adjusts the world, the scene or the answers, calls
 * hold() to put the records in the store, and passes services() to the model under test. Copied
 * texts and opened links are recorded in lists that the test can read.
 */
#pragma once

// The settings screens over real services and the fake workspace server: settings files in a
// temporary home, an in-memory keychain, a manual clock, a data store that holds a world with one
// scene, and the server's answers for the calls the pages make (members, usage, brand, invite
// links, join requests, share links). Tests script other answers with `server.route`.

#include "settings/SettingsServices.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "store/cache/CacheService.h"
#include "store/state/SceneState.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <boost/json.hpp>

#include <memory>
#include <vector>

namespace tarvik::settings::testing {

using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

// A null user id or email and a false joined leave their keys out altogether instead of sending
// null. An invitation, for example, is made with a null user id and joined false, and so has
// neither "user_id" nor "joined_at".
inline json::object memberJSON(const char* id, const char* sceneId, const char* userId, const char* role,
                               const char* name, bool joined = true, const char* email = nullptr) {
    json::object m{{"id", id},
                   {"scene_id", sceneId},
                   {"role", role},
                   {"name", name},
                   {"invited_at", "2026-12-01T09:00:00.000Z"}};
    if (userId)
        m["user_id"] = userId;
    if (joined)
        m["joined_at"] = "2026-12-02T09:00:00.000Z";
    if (email)
        m["email"] = email;
    return m;
}

// The same person as a model value, for tests that skip the server. Here a missing user id becomes
// a null string, and a missing email or joining time leaves the field at its default.
inline model::SceneMember member(const char* id, const char* sceneId, const char* userId,
                                 model::MemberRole role, const char* name, bool joined = true,
                                 const char* email = nullptr) {
    model::SceneMember m;
    m.id = q(id);
    m.sceneId = q(sceneId);
    m.userId = userId ? q(userId) : QString();
    m.role = role;
    m.name = q(name);
    if (joined)
        m.joinedAt = model::TKDate::fromReference(800000000.0);
    if (email)
        m.email = q(email);
    return m;
}

struct SettingsStage {
    FakeServer server;
    // Started from an initializer, because the server's address is read a few members further
    // down, before the constructor's body runs.
    bool serving = server.start();
    QTemporaryDir home;
    model::ManualClock clock;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    // The comma expression exists for its first half: it stores the server's address while the
    // members are being built, before config is made from the same settings. Its own value is just
    // true.
    bool addressSet =
        (shared.setText(services::ServerConfig::serverURLKey, server.baseUrl().toString()), true);
    services::ServerConfig config{shared};
    // The API needs an environment and the auth service needs the API, so neither could be built
    // first. The relay stands between them and gets its target in the constructor's body, once
    // both exist.
    api::EnvironmentRelay relay;
    api::APIService api{relay, clock};
    services::AuthService auth{config, tokens, api, services::AuthHooks{}, clock};
    // The cache lies inside the temporary home, which is declared earlier and so is removed only
    // after the cache and the store are gone.
    store::CacheService cache{
        std::make_shared<const store::CacheFolder>(home.path() + QStringLiteral("/cache"), clock)};
    store::DataStore store{store::DataStoreServices{api, cache, config, auth, tokens, clock, app,
                                                    [](const std::optional<QString>&) {},
                                                    QStringLiteral("desk"), nullptr}};
    std::vector<QString> copied;
    std::vector<QUrl> opened;

    model::TKScene world;
    model::TKScene scene;

    SettingsStage() {
        // Closes the circle between the API and the auth service; it has to come before the first
        // request.
        relay.setTarget(&auth);
        world.id = q("w1");
        world.name = q("Studio");
        world.slug = q("studio");
        scene.id = q("s1");
        scene.name = q("Launch plan");
        scene.slug = q("launch");
        scene.description = q("Plans for the spring launch.");
        scene.iconName = q("rocket");
        scene.parentId = q("w1");
        scene.rootSceneId = q("w1");
        scene.isVisibleToOrg = false;
        scene.approvalRules = {
            model::ApprovalRule{q("shell"), std::nullopt, q("git "), std::nullopt, std::nullopt},
            model::ApprovalRule{q("web_fetch"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
        // The lists start out empty, so a page loads without errors and a test scripts only what
        // it wants to see. Scripting the same method and path again replaces the answer, as the
        // settings screens do.
        server.respond("GET", q("/api/scenes/:id/members"), Response::json(json::array{}));
        server.respond("GET", q("/api/scenes/:id/brand"),
                       Response::json(json::object{{"options",
                                                    {{"bases", json::array{}},
                                                     {"display", json::array{}},
                                                     {"text", json::array{}},
                                                     {"radius", json::array{}}}}}));
        server.respond("GET", q("/api/usage"), Response::json(usageJSON(12.5)));
        server.respond("GET", q("/api/scenes/:id/invite-links"),
                       Response::json(json::object{{"links", json::array{}}}));
        server.respond("GET", q("/api/scenes/:id/join-requests"),
                       Response::json(json::object{{"waiting", json::array{}}}));
        server.respond(
            "GET", q("/api/scenes/:id/share"),
            Response::json(json::object{{"token", "t"},
                                        {"nonce", 1},
                                        {"url", "https://share.tarvik.test/s/launch"},
                                        {"render_url", "https://share.tarvik.test/s/launch/render"}}));
        server.route("PUT", q("/api/scenes/:id"), [](const Request& r) { return sceneAnswer(r); });
        server.route("DELETE", q("/api/scenes/:id"),
                     [](const Request&) { return Response::json(json::object{}); });
    }

    // The scene as the server keeps it after a change: the stage's record with the sent fields.
    static Response sceneAnswer(const Request& r) {
        // Built afresh for each request, so changes don't add up: after one PUT with a new name
        // and another with a new description, the second answer has the old name again. The id is
        // s1 whatever the path says.
        json::object scene{{"id", "s1"},
                           {"name", "Launch plan"},
                           {"description", "Plans for the spring launch."},
                           {"icon_name", "rocket"},
                           {"slug", "launch"},
                           {"parent_id", "w1"},
                           {"root_scene_id", "w1"},
                           {"is_visible_to_org", false},
                           {"is_archived", false},
                           {"created_at", "2026-10-01T09:00:00.000Z"},
                           {"updated_at", "2026-12-01T09:00:00.000Z"}};
        boost::system::error_code ec;
        // With the error code a body that isn't JSON doesn't throw; the answer is then the
        // unchanged record.
        const auto body =
            json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
        if (!ec && body.is_object()) {
            // The request's keys are camelCase; the answer's snake_case.
            const std::pair<const char*, const char*> keys[] = {{"name", "name"},
                                                                {"description", "description"},
                                                                {"iconName", "icon_name"},
                                                                {"tint", "tint"}};
            // Only these four fields are taken over, and other keys are ignored.
            // {"iconName":"leaf"} changes icon_name to "leaf" and leaves the name "Launch plan"; a
            // field sent as null is copied as null, which is how a tint can be cleared.
            for (const auto& [sent, kept] : keys) {
                if (const auto* v = body.as_object().if_contains(sent))
                    scene[kept] = *v;
            }
        }
        return Response::json(scene);
    }

    // Only the cost varies. The token counts agree with each other (1234567 + 2345 = 1236912), and
    // there are no breakdowns, so a test that needs them adds them to the returned object.
    static json::object usageJSON(double cost) {
        return {{"scope", "scene"},
                {"id", "s1"},
                {"period", "month"},
                {"period_start", "2026-12-01T00:00:00Z"},
                {"period_end", "2026-12-31T23:59:59Z"},
                {"totals",
                 {{"input_tokens", 1234567},
                  {"output_tokens", 2345},
                  {"total_tokens", 1236912},
                  {"estimated_cost", cost},
                  {"request_count", 12345}}}};
    }

    // Holds the world and the scene, the signed-in user with `role` in the scene (none: no role).
    void hold(std::optional<model::MemberRole> role = model::MemberRole::owner,
              std::optional<model::MemberRole> worldRole = model::MemberRole::owner) {
        // Reads the records as they are at the time of the call, so a later change to the world or
        // the scene needs another hold(). The world goes in first because the scene names it as
        // its parent.
        store::SceneState w = store::SceneState::listed(world);
        w.myRole = worldRole;
        store.applySceneState(world.id, w, q("stage"));
        store::SceneState s = store::SceneState::listed(scene);
        s.myRole = role;
        store.applySceneState(scene.id, s, q("stage"));
    }

    // The result points at the stage's members and its callbacks capture the stage itself, so the
    // stage must stay in place and outlive every model built from it.
    SettingsServices services() {
        SettingsServices s;
        s.store = &store;
        s.api = &api;
        s.clock = &clock;
        s.copyText = [this](const QString& text) { copied.push_back(text); };
        s.openURL = [this](const QUrl& url) { opened.push_back(url); };
        s.rolesGuide = QUrl(q("https://docs.tarvik.test/concepts/roles"));
        return s;
    }
};

} // namespace tarvik::settings::testing
