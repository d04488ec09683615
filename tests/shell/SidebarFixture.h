#pragma once

// A sidebar over a data store of real services against the fake server (DataStoreTest), a
// navigation coordinator and a host that records what the sidebar writes into it.

#include "ShellFixture.h"
#include "store/DataStoreFixture.h"

#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "shell/sidebar/SidebarModel.h"
#include "shell/sidebar/SidebarServices.h"
#include "shell/sidebar/SidebarWiring.h"
#include "store/hooks/StoreReader.h"

#include <QAbstractItemModelTester>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::shell::testing {

using store::testing::q;
using store::testing::runLoop;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;

// Keeps the selection the sidebar writes and hands it back, as a host does.
struct RecordingHost final : SidebarHost {
    std::optional<QString> worldId;
    std::optional<QString> sceneId;
    bool links = false;
    std::vector<QString> detailPaths; // the scene of each path the sidebar set
    SidebarModel* sidebar = nullptr;

    void selectWorld(const QString& world) override {
        worldId = world;
        push();
    }
    void selectScene(const std::optional<QString>& scene) override {
        sceneId = scene;
        push();
    }
    bool usesNavigationLinks() const override { return links; }
    void showOnlySceneDetail(const QString& id) override { detailPaths.push_back(id); }
    void push() {
        if (sidebar) {
            sidebar->setSelection(worldId, sceneId);
        }
    }
};

inline model::TKScene worldNamed(const char* id, const char* name, qint64 sortOrder = 0) {
    model::TKScene w = store::testing::scene(id, name);
    w.description.clear();
    w.sortOrder = sortOrder;
    return w;
}

inline model::TKScene sceneUnder(const char* id, const char* name, const char* parent, const char* world,
                                 qint64 sortOrder = 0) {
    model::TKScene s = store::testing::scene(id, name);
    s.parentId = q(parent);
    s.rootSceneId = q(world);
    s.sortOrder = sortOrder;
    return s;
}

inline boost::json::object sceneBody(const model::TKScene& s) {
    auto json = store::testing::sceneJSON(s.id.toUtf8().constData(), s.name.toUtf8().constData(),
                                          s.rootSceneId.value_or(s.id).toUtf8().constData());
    json["parent_id"] = s.parentId.value_or(QString()).toStdString();
    json["is_archived"] = s.isArchived;
    json["sort_order"] = s.sortOrder;
    return json;
}

class SidebarTest : public store::testing::DataStoreTest {
  protected:
    kit::testing::KitFixture kit; // the screens draw with the kit
    NavigationFixture nav;
    SidebarNotices notices;
    std::vector<QString> copied;
    RecordingHost host;
    std::unique_ptr<store::StoreReader> reader;
    std::unique_ptr<SidebarServices> services;
    std::unique_ptr<SidebarModel> sidebar;
    int settled = 0;  // server actions of the sidebar that ended, either way
    int answered = 0; // server searches that ended, either way

    void SetUp() override {
        DataStoreTest::SetUp();
        signIn("u1", "tok");
    }
    void TearDown() override {
        host.sidebar = nullptr;
        sidebar.reset();
        services.reset();
        reader.reset();
        DataStoreTest::TearDown();
    }

    // Puts worlds and their scenes into the store (one commit), each world loaded just now unless
    // `fresh` is false.
    void hold(const std::vector<model::TKScene>& worlds, const std::vector<model::TKScene>& scenes,
              bool fresh = true) {
        store->mergeScenes(worlds, accountOf("u1"), std::nullopt, false);
        for (const auto& world : worlds) {
            std::vector<model::TKScene> inWorld;
            for (const auto& s : scenes) {
                if (s.worldId() == world.id) {
                    inWorld.push_back(s);
                }
            }
            store->mergeScenes(inWorld, accountOf("u1"), world.id, true);
            if (fresh) {
                store->setLastOrganizationRefresh(world.id, clock.now());
            }
        }
        store->bumpRevision(q("test"));
    }

    // The store (started when not yet) and a sidebar over it; nothing selected.
    SidebarModel& build() {
        if (!store) {
            start();
        }
        reader = std::make_unique<store::StoreReader>(*store);
        SidebarActions actions = storeSidebarActions(*api, *store);
        actions.copyText = [this](const QString& text) { copied.push_back(text); };
        actions.archiveScene = counted(std::move(actions.archiveScene));
        actions.unarchiveScene = counted(std::move(actions.unarchiveScene));
        actions.unarchiveWorld = counted(std::move(actions.unarchiveWorld));
        services = std::make_unique<SidebarServices>(SidebarServices{
            *store, *reader, nav.navigation, clock, serverSearch(), std::move(actions), notices, auth.get()});
        sidebar = std::make_unique<SidebarModel>(*services, host);
        host.sidebar = sidebar.get();
        return *sidebar;
    }

    // The server's search, counting the answers.
    WorkspaceSearch::ServerSearch serverSearch() {
        return [this](QString text) -> QCoro::Task<std::vector<model::WorkspaceSearchResult>> {
            auto call = api::searchWorkspace(*api, std::move(text), std::nullopt);
            try {
                auto hits = co_await std::move(call);
                ++answered;
                co_return hits;
            } catch (...) {
                ++answered;
                throw;
            }
        };
    }

    // An action that counts its ends.
    std::function<QCoro::Task<void>(model::TKScene)>
    counted(std::function<QCoro::Task<void>(model::TKScene)> inner) {
        if (!inner) {
            return {};
        }
        return [this, inner = std::move(inner)](model::TKScene scene) -> QCoro::Task<void> {
            auto call = inner(std::move(scene));
            try {
                co_await std::move(call);
            } catch (...) {
                ++settled;
                throw;
            }
            ++settled;
        };
    }

    // Lets the world-list load end: its later passes wait on the manual clock.
    void settleWorldList() {
        for (int i = 0; i < 10 && store->isLoading(); ++i) {
            clock.advance(std::chrono::seconds(5));
            waitUntil([&] { return !store->isLoading(); }, std::chrono::milliseconds(300));
        }
        EXPECT_FALSE(store->isLoading());
    }

    // Shows a world (and a scene), as the host does.
    void show(const char* worldId, std::optional<QString> sceneId = std::nullopt) {
        host.worldId = q(worldId);
        host.sceneId = std::move(sceneId);
        host.push();
    }

    // The ids of a list model's rows, in order.
    template <class Model> static QStringList ids(const Model& model) {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i) {
            out.append(model.data(model.index(i), Qt::UserRole + 1).toString());
        }
        return out;
    }

    // Serves "/api/orgs/<id>/full" with the world and its scenes.
    void serveWorld(const model::TKScene& world, std::vector<model::TKScene> scenes) {
        server.route("GET", q("/api/orgs/:id/full"), [world, scenes](const Request&) {
            auto w =
                store::testing::worldJSON(world.id.toUtf8().constData(), world.name.toUtf8().constData());
            boost::json::array list;
            for (const auto& s : scenes) {
                list.push_back(sceneBody(s));
            }
            w["scenes"] = std::move(list);
            w["members"] = boost::json::array{};
            return Response::json(w);
        });
    }
};

} // namespace tarvik::shell::testing
