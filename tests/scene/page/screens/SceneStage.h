#pragma once

// A scene page over an in-memory data store with no server behind it: the stage fills the store
// with a scene, and the page's loads end at once (or never, for the loading state).

#include "scene/page/ScenePageModel.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/async/Signals.h"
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

#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace tarvik::testing {

struct SceneStage {
    FakeServer server; // the welcome suggestions and the providers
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
    shell::NavigationCoordinator navigation{app, clock};
    QTimer never; // the loads of a stage that shows loading wait on it; it never fires
    bool loadsEnd = true;
    std::unique_ptr<scene::ScenePageModel> page;

    SceneStage() {
        relay.setTarget(&auth);
        server.respond("GET", QStringLiteral("/api/scenes/:id/welcome"),
                       Response::json({{"welcome",
                                        {{"greeting", "Hello"},
                                         {"insights", boost::json::array{}},
                                         {"suggestions", boost::json::array{}}}}}));
        server.respond("GET", QStringLiteral("/api/providers"), Response::json(boost::json::array{}));
    }
    ~SceneStage() { page.reset(); }

    QCoro::Task<void> load(QString) {
        if (loadsEnd)
            co_return;
        auto opened = model::signalOrGone(&never, &QTimer::timeout);
        co_await opened;
    }

    // What every page of the stage is made from.
    scene::ScenePageServices services() {
        return scene::ScenePageServices{store,
                                        api,
                                        jobs,
                                        auth,
                                        cache,
                                        drafts,
                                        saver,
                                        navigation,
                                        clock,
                                        nullptr,
                                        nullptr,
                                        {},
                                        [this](QString id) { return load(std::move(id)); }};
    }

    scene::ScenePageModel& makePage(const QString& sceneId, bool docks = false) {
        page = std::make_unique<scene::ScenePageModel>(services(),
                                                       scene::ScenePageHost{docks, {}, {}, {}, {}, {}});
        page->setSceneId(sceneId);
        return *page;
    }
};

} // namespace tarvik::testing
