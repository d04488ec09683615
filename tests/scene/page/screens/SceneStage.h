#pragma once

// A scene page over an in-memory data store with no server behind it: the stage fills the store
// with a scene, and the page's loads end at once (or never, for the loading state).

#include "scene/page/ScenePageModel.h"

#include "model/async/Signals.h"
#include "support/OfflineStores.h"

#include <QTimer>

#include <memory>

namespace tarvik::testing {

// The fake server answers the welcome suggestions and the providers.
struct SceneStage : OfflineStores {
    QTimer never; // the loads of a stage that shows loading wait on it; it never fires
    bool loadsEnd = true;
    std::unique_ptr<scene::ScenePageModel> page;

    SceneStage() {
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
