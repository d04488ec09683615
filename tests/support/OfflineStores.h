#pragma once

// The data store and the services under it, over the fake server and a settings folder of its own:
// the stack a stage of tarvik-screens or a view model test builds its models from. The fake server
// is running and is the account's server; add routes to `server` before anything asks for them.

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/jobs/JobsService.h"
#include "services/secrets/MemorySecretStore.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "store/cache/CacheService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include "support/FakeServer.h"

#include <QTemporaryDir>

#include <memory>

namespace tarvik::testing {

struct OfflineStores {
    FakeServer server;
    bool serving = server.start();
    QTemporaryDir home;
    model::ManualClock clock;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    // The fake server is the account's server before anything reads the address.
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
    services::JobsService jobs{api};
    store::ComposerDraftStore drafts{shared, clock, [] { return std::optional<QString>(); }};
    store::ComposerDraftSaver saver{drafts, clock};
    navigation::NavigationCoordinator navigation{app, clock};

    OfflineStores() { relay.setTarget(&auth); }
    explicit OfflineStores(model::TKDate now)
        : clock(now) {
        relay.setTarget(&auth);
    }
    OfflineStores(const OfflineStores&) = delete;
    OfflineStores& operator=(const OfflineStores&) = delete;
};

} // namespace tarvik::testing
