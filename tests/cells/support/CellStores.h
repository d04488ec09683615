#pragma once

// The data store and the API client over a running fake server, with settings in a folder of their
// own: what the cell sheets' tests and screens build their view models on (the share sheet's link
// rows go through the store). Add routes to `server` before anything asks for them.

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "store/cache/CacheService.h"
#include "support/FakeServer.h"

#include <QTemporaryDir>

#include <memory>

namespace tarvik::cells::testing {

struct CellStores {
    tarvik::testing::FakeServer server;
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
    api::EnvironmentRelay relay;
    api::APIService api{relay, clock};
    services::AuthService auth{config, tokens, api, services::AuthHooks{}, clock};
    store::CacheService cache{
        std::make_shared<const store::CacheFolder>(home.path() + QStringLiteral("/cache"), clock)};
    store::DataStore store{store::DataStoreServices{api, cache, config, auth, tokens, clock, app,
                                                    [](const std::optional<QString>&) {},
                                                    QStringLiteral("desk"), nullptr}};

    CellStores() { relay.setTarget(&auth); }
    explicit CellStores(model::TKDate now)
        : clock(now) {
        relay.setTarget(&auth);
    }
    CellStores(const CellStores&) = delete;
    CellStores& operator=(const CellStores&) = delete;
};

} // namespace tarvik::cells::testing
