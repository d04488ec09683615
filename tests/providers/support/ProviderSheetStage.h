#pragma once

// The provider sheets over real services and the fake workspace server: settings in a temporary
// home, an in-memory keychain, a manual clock, a data store that can hold a world with members, and
// an environment whose bearer token a test sets or takes away. Tests script the server's answers
// with `server.route` / `server.respond`.

#include "providers/connections/ProviderSheets.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "services/upload/UploadService.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "store/cache/CacheService.h"
#include "store/state/SceneState.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::providers::testing {

using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;
namespace json = boost::json;

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The request's JSON body (an empty object when it has none or it is not an object).
inline json::object bodyOf(const Request& r) {
    boost::system::error_code ec;
    auto v = json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
    return !ec && v.is_object() ? v.as_object() : json::object{};
}

// The server address from the configuration, the token from the test.
struct StageEnvironment final : api::APIEnvironment {
    QString serverURL;
    std::optional<QString> token = q("tok-1");
    QString currentServerURL() const override { return serverURL; }
    std::optional<QString> currentToken() const override { return token; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

struct ProviderSheetStage {
    FakeServer server;
    bool serving = server.start();
    QTemporaryDir home;
    model::ManualClock clock;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    bool addressSet =
        (shared.setText(services::ServerConfig::serverURLKey, server.baseUrl().toString()), true);
    services::ServerConfig config{shared};
    StageEnvironment environment;
    api::APIService api{environment, clock};
    api::EnvironmentRelay relay;
    api::APIService authApi{relay, clock};
    services::AuthService auth{config, tokens, authApi, services::AuthHooks{}, clock};
    store::CacheService cache{
        std::make_shared<const store::CacheFolder>(home.path() + QStringLiteral("/cache"), clock)};
    store::DataStore store{store::DataStoreServices{api, cache, config, auth, tokens, clock, app,
                                                    [](const std::optional<QString>&) {},
                                                    QStringLiteral("desk"), nullptr}};
    services::UploadService uploads{api};
    std::vector<QString> copied;
    std::vector<QUrl> opened;
    std::vector<LocalSources> prepared;

    ProviderSheetStage() {
        environment.serverURL = server.baseUrl().toString();
        // The one-time hand-off a sign-in address carries into the browser.
        server.respond("POST", q("/auth/handoff"), Response::json(json::object{{"token", "hand-1"}}));
        relay.setTarget(&auth);
    }

    // The world "w1" with `count` joined members.
    void holdWorld(int count) {
        model::TKScene world;
        world.id = q("w1");
        world.name = q("Studio");
        world.slug = q("studio");
        store::SceneState w = store::SceneState::listed(world);
        for (int i = 0; i < count; ++i) {
            model::SceneMember m;
            m.id = q("m") + QString::number(i);
            m.sceneId = q("w1");
            m.userId = q("u") + QString::number(i);
            m.name = q("Member ") + QString::number(i);
            m.joinedAt = model::TKDate::fromReference(800000000.0);
            w.members.insert(m.id, m);
        }
        store.applySceneState(world.id, w, q("stage"));
    }

    ProviderSheetServices services() {
        ProviderSheetServices s;
        s.api = &api;
        s.store = &store;
        s.uploads = &uploads;
        s.clock = &clock;
        s.copyText = [this](const QString& text) { copied.push_back(text); };
        s.openURL = [this](const QUrl& url) { opened.push_back(url); };
        s.hostName = [] { return q("Ada's Desk.local"); };
        s.osVersion = [] { return q("Debian GNU/Linux 12 (bookworm)"); };
        s.chip = [] { return q("Test CPU @ 3.0GHz"); };
        s.prepareLocalSources = [this](LocalSources sources) -> QCoro::Task<void> {
            prepared.push_back(sources);
            co_return;
        };
        return s;
    }
};

} // namespace tarvik::providers::testing
