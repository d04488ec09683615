#pragma once

// The job browser's models over an in-memory data store and the fake server's job board: a world
// with a few scenes and a scene full of jobs, for the pictures of tarvik-screens.

#include "jobs/browser/AllJobsSheetModel.h"
#include "jobs/browser/JobMovePickerModel.h"
#include "jobs/browser/JobPageModel.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/jobs/JobsService.h"
#include "services/secrets/MemorySecretStore.h"
#include "shell/navigation/NavigationCoordinator.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "store/cache/CacheService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include "support/FakeServer.h"
#include "support/routes/JobBoardRoutes.h"

#include <QTemporaryDir>

#include <memory>

namespace tarvik::testing {

struct BrowserStage {
    FakeServer server;
    JobBoardRoutes board;
    bool serving = (board.install(server), server.start());
    QTemporaryDir home;
    model::ManualClock clock{model::TKDate::fromReference(788000000.0)};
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
    services::JobsService jobs{api};
    store::ComposerDraftStore drafts{shared, clock, [] { return std::optional<QString>(); }};
    store::ComposerDraftSaver saver{drafts, clock};
    shell::NavigationCoordinator navigation{app, clock};
    std::vector<std::unique_ptr<QObject>> models;

    BrowserStage() { relay.setTarget(&auth); }
    ~BrowserStage() { models.clear(); }

    jobs::browser::JobPageServices services() {
        return jobs::browser::JobPageServices{store,
                                              api,
                                              jobs,
                                              auth,
                                              config,
                                              cache,
                                              drafts,
                                              saver,
                                              navigation,
                                              clock,
                                              app,
                                              [] { return true; },
                                              []() -> QCoro::Task<bool> { co_return true; },
                                              [](const QUrl&) {},
                                              [](const QString&) {}};
    }
    template <class T> T& keep(std::unique_ptr<T> model) {
        T& raw = *model;
        models.push_back(std::move(model));
        return raw;
    }
};

} // namespace tarvik::testing
