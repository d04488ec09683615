#pragma once

// A data store over in-memory services for the benchmarks: settings and the disk cache in a
// temporary folder, secrets in memory, a manual clock, and a server that is never reached. Members
// are built in order, so a benchmark's own members can follow `store`.

#include "store/DataStore.h"
#include "store/cache/CacheService.h"

#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"

#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <memory>

namespace tarvik::bench {

struct MemoryStore {
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    services::ServerConfig config{shared};
    api::EnvironmentRelay relay;
    api::APIService api{relay, clock};
    services::AuthService auth{config, tokens, api, {}, clock};
    store::CacheService cache{
        std::make_shared<const store::CacheFolder>(home.path() + QStringLiteral("/cache"), clock)};
    store::DataStore store{
        store::DataStoreServices{api, cache, config, auth, tokens, clock, app, {}, {}, nullptr}};

    MemoryStore() {
        relay.setTarget(&auth);
        QCoro::waitFor(auth.start());
    }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;
};

} // namespace tarvik::bench
