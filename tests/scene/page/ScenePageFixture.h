#pragma once

// A scene page over the fixture data store (real services against the fake workspace server, a
// manual clock), with a scripted scene load: every load is recorded with the sync head it found,
// may be held until the test lets it go, and then stores the scene state the test prepared.

#include "store/DataStoreFixture.h"

#include "scene/page/ScenePageModel.h"

#include "loomwork/SceneSync.h"
#include "model/async/Launch.h"
#include "model/async/Signals.h"
#include "navigation/NavigationCoordinator.h"
#include "services/jobs/JobsService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include "store/notes/NoteSaveNotices.h"

#include <QCoreApplication>
#include <QTimer>

#include <map>

namespace tarvik::scene::testing {

using namespace Qt::Literals::StringLiterals;
using store::testing::q;

inline model::Asset cell(const QString& id, const QString& name = {}) {
    model::Asset a;
    a.id = id;
    a.name = name.isEmpty() ? id : name;
    a.createdAt = model::TKDate::fromReference(700000000);
    return a;
}

inline QStringList idsOf(const std::vector<model::Asset>& cells) {
    QStringList out;
    for (const auto& c : cells)
        out << c.id;
    return out;
}

// The store holds a scene's cells without an order: the ids, sorted.
inline QStringList sortedIds(const std::vector<model::Asset>& cells) {
    auto ids = idsOf(cells);
    ids.sort();
    return ids;
}

class ScenePageTest : public store::testing::DataStoreTest {
  protected:
    struct Load {
        QString sceneId;
        std::optional<QString> headAtStart; // the sync decider's head when the load began
    };

    std::unique_ptr<services::JobsService> jobs;
    std::unique_ptr<store::ComposerDraftStore> drafts;
    std::unique_ptr<store::ComposerDraftSaver> saver;
    std::unique_ptr<navigation::NavigationCoordinator> navigation;
    store::NoteSaveNotices notes;
    std::unique_ptr<ScenePageModel> page;
    std::vector<std::pair<model::AppRoute, int>> pushed;
    std::vector<model::AppRoute> path;

    // What the scripted load stores for a scene (nothing: the scene stays as it is).
    std::map<QString, store::SceneState> serverStates;
    std::vector<Load> loads;
    // Loads of these scenes wait until release() is called for them.
    QSet<QString> held;
    std::map<QString, std::shared_ptr<QTimer>> gates; // fire to let a held load go on

    void SetUp() override {
        DataStoreTest::SetUp();
        signIn("u-1", "tok-1");
        // Signed in means an active account: no token is sent without one.
        shared.setText(services::ServerConfig::activeAccountKey, accountOf("u-1"));
        start();
        jobs = std::make_unique<services::JobsService>(*api);
        drafts = std::make_unique<store::ComposerDraftStore>(shared, clock,
                                                             [] { return std::optional<QString>(); });
        saver = std::make_unique<store::ComposerDraftSaver>(*drafts, clock);
        navigation = std::make_unique<navigation::NavigationCoordinator>(app, clock);
    }

    void TearDown() override {
        page.reset();
        for (auto& [id, gate] : gates)
            gate->start(0);
        held.clear();
        QCoreApplication::processEvents();
        DataStoreTest::TearDown();
    }

    QCoro::Task<void> scriptedLoad(QString sceneId) {
        loads.push_back({sceneId, store->sceneSync().head(sceneId)});
        if (held.contains(sceneId)) {
            auto gate = std::make_shared<QTimer>();
            gate->setSingleShot(true);
            gates[sceneId] = gate;
            auto opened = model::signalOrGone(gate.get(), &QTimer::timeout);
            co_await opened;
        }
        if (auto found = serverStates.find(sceneId); found != serverStates.end())
            store->applySceneState(sceneId, found->second, u"loadScene"_s);
    }

    void release(const QString& sceneId) {
        held.remove(sceneId);
        if (auto found = gates.find(sceneId); found != gates.end())
            found->second->start(0);
    }

    // False: the page loads through the store's own scene load, against the fake server.
    virtual bool scriptedLoads() const { return true; }

    ScenePageServices services() {
        std::function<QCoro::Task<void>(QString)> load;
        if (scriptedLoads())
            load = [this](QString id) { return scriptedLoad(std::move(id)); };
        return ScenePageServices{*store,      *api,  *jobs,   *auth,  *cache, *drafts,        *saver,
                                 *navigation, clock, nullptr, &notes, {},     std::move(load)};
    }

    ScenePageHost host(bool docks = true) {
        ScenePageHost h;
        h.docksJobs = docks;
        h.pathLength = [this] { return int(path.size()); };
        h.appendToPath = [this](const model::AppRoute& r) { path.push_back(r); };
        h.removeLastFromPath = [this] { path.pop_back(); };
        return h;
    }

    ScenePageModel& makePage(const QString& sceneId, bool docks = true) {
        page = std::make_unique<ScenePageModel>(services(), host(docks));
        page->setSceneId(sceneId);
        return *page;
    }

    // A held scene state: a scene of world w1 with the given cells.
    store::SceneState stateOf(const char* sceneId, std::vector<model::Asset> cells) {
        store::SceneState state;
        state.scene = store::testing::scene(sceneId, sceneId);
        state.scene.parentId = u"w1"_s;
        state.scene.rootSceneId = u"w1"_s;
        for (auto& c : cells) {
            const QString id = c.id;
            state.assets.insert(id, store::Cell(std::move(c)));
        }
        return state;
    }

    void hold(const char* sceneId, std::vector<model::Asset> cells) {
        store->applySceneState(q(sceneId), stateOf(sceneId, std::move(cells)), u"test"_s);
    }

    // Lets the page's tasks run until `done` holds (the fake server answers on its own threads).
    template <class Done> bool settle(Done done) {
        return tarvik::testing::waitUntil([&] { return done(); });
    }
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace tarvik::scene::testing
