#pragma once

// The shared settings file and the secret store as the application keeps them, in a folder of the
// test's own, with the share program's account store reading them.

#include "share-extension/SharedDataService.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"

#include <QTemporaryDir>

#include <memory>

namespace tarvik::share::test {

struct ShareStore {
    QTemporaryDir folder;
    std::unique_ptr<model::Settings> shared;
    std::unique_ptr<model::Settings> app;
    services::MemorySecretStore secrets;
    std::unique_ptr<services::TokenStore> tokens;
    model::ManualClock clock;
    std::unique_ptr<SharedDataService> store;

    ShareStore() {
        shared = std::make_unique<model::Settings>(folder.path(), model::Settings::Kind::shared);
        app = std::make_unique<model::Settings>(folder.path(), model::Settings::Kind::app);
        tokens = std::make_unique<services::TokenStore>(secrets, *shared, *app);
        store = std::make_unique<SharedDataService>(*shared, *tokens, clock);
    }
};

} // namespace tarvik::share::test
