/*
 * Puts the share flow together in one object, from settings and token to loader, uploader and
 * logger. The constructor wires the parts, but the server comes up only in `start()`, which also
 * writes its address to the shared settings. `signIn()` saves the token under that address and so
 * belongs after `start()`. The `serve` methods add the lists the sheet reads, each behind the
 * token check. Loader, uploader and logger use the same store, so a change to the settings or the
 * token concerns them together.
 */
#pragma once

// The share program's parts over a settings folder and an in-memory secret store of their own,
// sending to a fake workspace server that serves the sheet's reads from fixture lists. Used by the
// sheet's tests and its screen shots.

#include "ShareStoreFixture.h"

#include "share-extension/ShareLogger.h"
#include "share-extension/ShareSheetLoader.h"
#include "share-extension/ShareUploader.h"
#include "share-extension/SharedDataService.h"
#include "sheet/StoreEnvironment.h"

#include "api/APIService.h"
#include "model/core/Clock.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"
#include "services/upload/UploadService.h"
#include "support/FakeServer.h"
#include "support/StorageBucket.h"
#include "support/TokenAuth.h"
#include "support/routes/ServiceRoutes.h"

#include <QStringList>

#include <boost/json.hpp>

#include <memory>

namespace tarvik::share::test {

// Must stay where it was created: the logger's callback holds `this`, and several members are
// references into `accounts`.
class ShareSheetWorld {
  public:
    ShareSheetWorld()
        : shared(accounts.shared)
        , tokens(accounts.tokens)
        , clock(accounts.clock)
        , store(accounts.store)
        , environment(*store) {
        // Order matters: the upload service needs `api`, and the uploader needs both. The logger
        // comes last with plain pointers to objects it does not own.
        api = std::make_unique<api::APIService>(environment, clock);
        uploads = std::make_unique<services::UploadService>(*api);
        loader = std::make_unique<ShareSheetLoader>(*api, *store);
        uploader = std::make_unique<ShareUploader>(*api, *uploads, *store);
        logger = std::make_unique<ShareLogger>(ShareLogger::Options{
            store.get(), api.get(), &clock, [this](const QString& line) { lines.append(line); },
            QStringLiteral("1.0.0"), std::nullopt});
    }
    // Releases the parts in the reverse of the order they were made, so none outlives what it was
    // built on. The server stops last, when its clients are gone.
    ~ShareSheetWorld() {
        logger.reset();
        uploader.reset();
        loader.reset();
        uploads.reset();
        api.reset();
        server.stop();
    }

    // Starts the server with the upload, job and log routes and points the store at it.
    bool start() {
        // On failure nothing has been installed and the settings are untouched, so callers must
        // check the result before going on.
        if (!server.start())
            return false;
        auth.install(server);
        bucket.install(server);
        routes.install(server);
        // 201 is the answer the logger accepts silently; another status would add a line to
        // `lines`.
        server.respond("POST", QStringLiteral("/api/logs"),
                       tarvik::testing::Response::json(201, boost::json::object{}));
        shared->setText(services::ServerConfig::activeServerKey, server.baseUrl().toString());
        return true;
    }
    // Needs the server's address for the key, the same address that `start()` puts into the
    // settings.
    void signIn() {
        tokens->saveToken(QString::fromUtf8(auth.validToken()),
                          services::authkeys::tokenKey(server.baseUrl().toString()));
    }

    // The server's lists. Worlds: {id, name}; scenes by world: {id, name[, icon_name][, tint]};
    // jobs and agents by scene, in the server's own shapes.
    void serveWorlds(boost::json::array worlds) {
        // The handler keeps its own copy of the list, so the caller's array need not live on.
        server.route("GET", QStringLiteral("/api/orgs/summary"),
                     auth.protect([worlds](const tarvik::testing::Request&) {
                         return tarvik::testing::Response::json(worlds);
                     }));
    }
    // The id becomes part of the route as it stands, without encoding, so use plain ids without
    // `/`.
    void serveScenes(const QString& worldId, boost::json::array scenes) {
        server.route("GET", QStringLiteral("/api/scenes/") + worldId + QStringLiteral("/children"),
                     auth.protect([scenes](const tarvik::testing::Request&) {
                         return tarvik::testing::Response::json(scenes);
                     }));
    }
    // Every scene's jobs come from one table (scene id → jobs), read at the time of the request.
    void serveJobs(std::map<QString, boost::json::array> jobs) {
        server.route(
            "GET", QStringLiteral("/api/jobs"), auth.protect([jobs](const tarvik::testing::Request& r) {
                // A scene that is not in the table gets a 200 with an empty list, so the sheet
                // sees a scene without jobs and not a failed read. A request without `scene_id` is
                // looked up under the empty string.
                const auto it = jobs.find(r.queryValue(QStringLiteral("scene_id")).value_or(QString()));
                return tarvik::testing::Response::json(
                    boost::json::object{{"jobs", it == jobs.end() ? boost::json::array() : it->second}});
            }));
    }
    void serveAgents(const QString& sceneId, boost::json::array agents,
                     std::optional<std::string> defaultId) {
        boost::json::object reply{{"agents", std::move(agents)}};
        // Without a default the key is left out of the reply, not sent as null.
        if (defaultId)
            reply["defaultAgentId"] = *defaultId;
        server.route("GET", QStringLiteral("/api/scenes/") + sceneId + QStringLiteral("/agents"),
                     auth.protect([reply](const tarvik::testing::Request&) {
                         return tarvik::testing::Response::json(reply);
                     }));
    }

    // `id` and `agent_id` get the same value here. Only the last two arguments may be null, which
    // leaves their keys out; the others go straight into JSON strings.
    static boost::json::object agent(const char* id, const char* name, const char* icon, const char* color,
                                     const char* description = nullptr, const char* costTier = nullptr) {
        boost::json::object a{
            {"id", id}, {"agent_id", id}, {"display_name", name}, {"icon", icon}, {"color", color}};
        if (description)
            a["description"] = description;
        if (costTier)
            a["cost_tier"] = costTier;
        return a;
    }
    // A null title leaves the key out, giving a job without a title. The jobs share one creation
    // time, so it cannot tell them apart.
    static boost::json::object job(const char* id, const char* title, const char* status) {
        boost::json::object j{{"id", id}, {"status", status}, {"created_at", "2026-12-18T09:00:00Z"}};
        if (title)
            j["title"] = title;
        return j;
    }

    // Members are initialised in the order of declaration, so `accounts` must stand before the
    // references into it, and `store` before `environment`, which is built from it. The references
    // are short names for the owning pointers in `accounts`, not copies.
    ShareStore accounts;
    std::unique_ptr<model::Settings>& shared;
    std::unique_ptr<services::TokenStore>& tokens;
    model::ManualClock& clock;
    std::unique_ptr<SharedDataService>& store;
    StoreEnvironment environment;

    tarvik::testing::TokenAuth auth;
    tarvik::testing::StorageBucket bucket;
    tarvik::testing::FakeServer server;
    // Declared after `auth` and `bucket` because it is initialised from them.
    tarvik::testing::ServiceRoutes routes{auth, bucket};

    QStringList lines; // the share log's system-log lines
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::UploadService> uploads;
    std::unique_ptr<ShareSheetLoader> loader;
    std::unique_ptr<ShareUploader> uploader;
    std::unique_ptr<ShareLogger> logger;
};

} // namespace tarvik::share::test
