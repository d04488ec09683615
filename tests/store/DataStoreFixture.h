#pragma once

// A data store over real services: settings files and a cache folder in a temporary home, an
// in-memory keychain, a manual clock and the fake workspace server as the account's server.

#include "StoreFixture.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include "api/APIService.h"
#include "model/async/Launch.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/device/DeviceHeartbeatService.h"
#include "services/secrets/MemorySecretStore.h"
#include "support/AccountHome.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QAbstractItemModelTester>
#include <QEventLoop>

#include <exception>
#include <type_traits>

namespace tarvik::store::testing {

using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;

// Runs a task to its end on a nested event loop, so the main thread keeps serving timers and
// replies meanwhile.
template <class T> T runLoop(QCoro::Task<T>&& task) {
    return tarvik::testing::runTask(std::move(task));
}

inline boost::json::object worldJSON(const char* id, const char* name) {
    return {{"id", id},
            {"name", name},
            {"slug", id},
            {"is_archived", false},
            {"created_at", "2025-03-04T10:20:30.123Z"},
            {"updated_at", "2025-03-05T11:00:00.000Z"}};
}

inline boost::json::object sceneJSON(const char* id, const char* name, const char* worldId) {
    auto s = worldJSON(id, name);
    s["description"] = "";
    s["parent_id"] = worldId;
    s["root_scene_id"] = worldId;
    return s;
}

inline boost::json::object memberJSON(const char* id, const char* sceneId) {
    return {{"id", id},
            {"scene_id", sceneId},
            {"user_id", "u-1"},
            {"role", "admin"},
            {"name", "Ada"},
            {"invited_at", "2025-03-04T10:20:30.123Z"},
            {"joined_at", "2025-03-04T10:20:30.123Z"}};
}

inline model::TKScene worldRecord(const char* id, const QString& account) {
    auto w = scene(id, id);
    w.accountId = account;
    return w;
}

inline model::TKScene sceneIn(const char* id, const char* worldId) {
    auto s = scene(id, id);
    s.parentId = q(worldId);
    s.rootSceneId = q(worldId);
    return s;
}

inline bool logged(const CapturedLog& log, const QString& text) {
    return !log.matching(text).empty();
}

// The JSON body of a captured request.
inline boost::json::value bodyOf(const Request& r) {
    return boost::json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())));
}

// Runs a task to its end and gives the error it ended with (none when it succeeded).
template <class T> std::exception_ptr failureOf(QCoro::Task<T>&& task) {
    try {
        runLoop(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

class DataStoreTest : public ::testing::Test, protected tarvik::testing::AccountHome {
  protected:
    std::unique_ptr<services::ServerConfig> config;
    api::EnvironmentRelay relay; // the API client's environment: authentication, once made
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::AuthService> auth;
    std::unique_ptr<CacheService> cache;
    std::unique_ptr<services::DeviceHeartbeatService> heartbeat;
    std::unique_ptr<DataStore> store;
    std::vector<std::optional<QString>> themes;
    CacheFolder::ByteWriter cacheWriter; // how the store's cache writes its files (default when empty)

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(server.start());
        model::setLogSink(log);
        shared.setText(services::ServerConfig::serverURLKey, serverURL());
    }
    void TearDown() override {
        store.reset();
        heartbeat.reset();
        cache.reset();
        model::setLogSink(nullptr);
    }

    QString serverURL() const { return server.baseUrl().toString(); }
    QString accountOf(const char* userId) const { return serverURL() + QLatin1Char('|') + q(userId); }
    QString cacheFolder() const { return home.path() + QStringLiteral("/cache"); }

    void signIn(const char* userId, const char* token) {
        const QString id = accountOf(userId);
        secrets.put(services::authkeys::tokenKey(id), QByteArray(token));
        secrets.put(services::authkeys::tokenKey(serverURL()), QByteArray(token));
    }

    // The store over everything that is in place now (its start-up reads the cache folder).
    DataStore& start() {
        config = std::make_unique<services::ServerConfig>(shared);
        auth.reset();
        api = std::make_unique<api::APIService>(relay, clock);
        auth = std::make_unique<services::AuthService>(*config, tokens, *api, services::AuthHooks{}, clock);
        relay.setTarget(auth.get());
        QCoro::waitFor(auth->start());
        cache = std::make_unique<CacheService>(
            std::make_shared<const CacheFolder>(cacheFolder(), clock, cacheWriter));
        heartbeat = std::make_unique<services::DeviceHeartbeatService>(*api, clock);
        store = std::make_unique<DataStore>(
            DataStoreServices{*api, *cache, *config, *auth, tokens, clock, app,
                              [this](const std::optional<QString>& theme) { themes.push_back(theme); },
                              q("desk"), heartbeat.get()});
        store->loadFromCacheSync(shareCache);
        return *store;
    }
    // How start() treats the share program's lists.
    DataStore::ShareCacheRefresh shareCache = DataStore::ShareCacheRefresh::now;

    // Signed in as u1 (the active account) with world w1 cached and `scenes` listed in it.
    DataStore& startInWorld(std::vector<model::TKScene> scenes) {
        signIn("u1", "tok");
        shared.setText(services::ServerConfig::activeAccountKey, accountOf("u1"));
        auto folder = diskCache();
        folder.saveOrganizations({worldRecord("w1", accountOf("u1"))});
        DataStore& s = start();
        s.mergeScenes(std::move(scenes), accountOf("u1"), q("w1"), true);
        return s;
    }

    // The count of launched tasks once what the set-up started has ended; a step that leaves
    // nothing behind brings the count back to it.
    static std::size_t settledLaunches() {
        EXPECT_TRUE(tarvik::testing::waitUntil([] { return model::runningLaunches() == 0; }))
            << model::runningLaunches() << " tasks of the set-up still run";
        return model::runningLaunches();
    }

    // A folder of its own for writing cache files before the store starts.
    CacheFolder diskCache() const {
        CacheFolder folder(cacheFolder(), clock);
        folder.create();
        return folder;
    }
};

} // namespace tarvik::store::testing
